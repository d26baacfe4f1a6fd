// The desktop: every piece of state a running program has — the window tree and handle table,
// classes, the message queue, focus, activation, capture, key state, the look, the GDI objects —
// and the host that shows it, plus what the layers above keep per program (Desktop::Local).
// Nothing of it is global: a test makes a fresh Desktop and starts from nothing. What stays
// process-wide is listed in ARCHITECTURE.md.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "win32/user/Host.h"

namespace win32::user {

struct DesktopState;

// Whether a new desktop starts a fresh GDI handle table (tests) or keeps the handles a program
// made before its first window call (a desktop started on first use).
enum class GdiHandles : bool { Fresh, Keep };

class Desktop {
 public:
  // Becomes the current desktop with its own GDI objects: a fresh table with GdiHandles::Fresh,
  // the handles made before any desktop existed with GdiHandles::Keep. One desktop at a time:
  // the newest is current until it is destroyed, then the previous one is current again with its
  // windows and GDI objects as they were.
  explicit Desktop(std::unique_ptr<Host> host, GdiHandles handles = GdiHandles::Fresh);
  // Destroys the local states of the layers above, then the windows still alive (with the usual
  // messages), and makes the previous desktop current again.
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Null when no desktop exists; every window function then fails as for a bad handle.
  static Desktop* Current();
  // The current desktop, made by the desktop starter first when there is none and one is set
  // (as any window function would); null when there is still none.
  static Desktop* CurrentOrStarted();

  // The program has ended (returned from main, or called exit): from now on no window procedure
  // is called and nothing is painted or shown. Windows still alive go without messages when they
  // are destroyed, and SendMessage, CallWindowProc and DispatchMessage answer 0. What the layers
  // above keep is still destroyed with the desktop, so that their resources are released.
  void EndProgram();

  Host& GetHost();
  DesktopState& State() { return *state_; }

  // What a layer above this one keeps per program (the message-box hook, the class library's
  // Application): one T per desktop, made on first use and destroyed when the desktop goes,
  // newest first and before its windows, while the desktop is still whole and current.
  class Local {
   public:
    virtual ~Local() = default;
  };
  template <class T>
  T& LocalState() {
    if (Local* found = FindLocal(typeid(T))) return static_cast<T&>(*found);
    auto made = std::make_unique<T>();
    T& result = *made;
    locals_.emplace_back(typeid(T), std::move(made));
    return result;
  }
  // Null when this desktop has no T yet.
  template <class T>
  T* FindLocalState() {
    return static_cast<T*>(FindLocal(typeid(T)));
  }

 private:
  Local* FindLocal(std::type_index type) const;

  std::unique_ptr<DesktopState> state_;
  Desktop* previous_ = nullptr;
  std::vector<std::pair<std::type_index, std::unique_ptr<Local>>> locals_;
};

// What makes a desktop when a program calls the window layer before making one, as programs
// written for the platform we mirror do. The start-up unit above this layer and the hosts sets
// it; it runs at most once, on the first call that finds no desktop.
using DesktopStarter = void (*)();
void SetDesktopStarter(DesktopStarter starter);  // null removes it

// The look of the non-client parts (scroll bars, captions, client edges): themed and flat when the
// program's manifest asks for common controls 6, classic 3-D otherwise (the default). A property
// of the current desktop: a new desktop starts classic; false without a desktop.
void SetVisualStyles(bool themed);
bool VisualStylesEnabled();

}  // namespace win32::user
