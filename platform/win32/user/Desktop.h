// The desktop: every piece of window state a program has — the window tree and handle table,
// classes, the message queue, focus, activation, capture, key state — and the host that shows
// it. Nothing of it is global: a test makes a fresh Desktop and starts from nothing.
#pragma once

#include <memory>

#include "win32/user/Host.h"

namespace win32::user {

struct DesktopState;

// Whether a new desktop starts a fresh GDI handle table (tests) or keeps the handles a program
// made before its first window call (a desktop started on first use).
enum class GdiHandles : bool { Fresh, Keep };

class Desktop {
 public:
  // Becomes the current desktop and, with GdiHandles::Fresh, starts a fresh GDI handle table
  // (earlier GDI handles turn stale). One desktop at a time: the newest is current until it is
  // destroyed.
  explicit Desktop(std::unique_ptr<Host> host, GdiHandles gdi = GdiHandles::Fresh);
  // Destroys the windows still alive (with the usual messages) and makes the previous desktop
  // current again.
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Null when no desktop exists; every window function then fails as for a bad handle.
  static Desktop* Current();

  Host& GetHost();
  DesktopState& State() { return *state_; }

 private:
  std::unique_ptr<DesktopState> state_;
  Desktop* previous_ = nullptr;
};

// What makes a desktop when a program calls the window layer before making one, as programs
// written for the platform we mirror do. The start-up unit above this layer and the hosts sets
// it; it runs at most once, on the first call that finds no desktop.
using DesktopStarter = void (*)();
void SetDesktopStarter(DesktopStarter starter);  // null removes it

// The look of the non-client parts (scroll bars, captions, client edges): themed and flat when the
// program's manifest asks for common controls 6, classic 3-D otherwise (the default).
void SetVisualStyles(bool themed);
bool VisualStylesEnabled();

}  // namespace win32::user
