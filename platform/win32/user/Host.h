// The only place that talks to a display. The window layer tells the host about top-level
// windows and dirty pixels; the host turns outside events into calls of the Input functions
// (win32/user/Input.h). Implementations: host/sdl (a real window) and host/headless (memory only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win32/WinGdi.h"
#include "win32/WinUser.h"

namespace win32::gdi {
struct Surface;
}

struct pollfd;

namespace win32 {

// What a host needs to show one top-level window.
struct TopLevelView {
  HWND hwnd = nullptr;
  RECT windowRect{};  // screen coordinates, frame included
  RECT clientRect{};  // screen coordinates
  std::string title;
  bool visible = false;
  bool popup = false;      // drop-down lists, menus: borderless, owned, no task-bar entry
  bool captioned = false;  // has a title bar: the desktop's frame surrounds the client area
  HWND owner = nullptr;
  std::shared_ptr<gdi::Surface> surface;  // the whole window, frame included
  HICON icon = nullptr;
};

// A file descriptor a host waits on beside the display's: a connection of a layer beside the
// hosts (the accessibility bus) that must be served while the program waits for input, without a
// thread of its own. The host polls it with its own and calls Dispatch on the program's thread.
class WaitSource {
 public:
  // The descriptor to wait on now (-1: none) and the poll() events wanted (POLLIN, POLLOUT).
  virtual int Descriptor() = 0;
  virtual short Events() = 0;
  // The longest the host may wait before calling Dispatch anyway; negative: no limit.
  virtual int TimeoutMs() { return -1; }
  // Reads and answers what has come; never blocks. May call into the window layer.
  virtual void Dispatch() = 0;

 protected:
  ~WaitSource() = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // Waits on `source` too from now on, until it is removed; the caller keeps it alive until then.
  void AddWaitSource(WaitSource* source);
  void RemoveWaitSource(WaitSource* source);
  bool HasWaitSources() const { return !waitSources_.empty(); }

  // A top-level window appeared, changed (position, size, title, visibility, icon) or went away.
  virtual void TopLevelChanged(const TopLevelView& view) = 0;
  virtual void TopLevelDestroyed(HWND hwnd) = 0;

  // Pixels of a top-level surface changed inside `dirty` (window coordinates).
  virtual void Present(HWND hwnd, const RECT& dirty) = 0;

  // Waits up to `timeoutMs` (negative: without limit) for outside events and delivers them
  // through the Input functions. The message loop passes the time until its next timer is due.
  // Returns false when nothing came and nothing can come by waiting: no outside event can
  // arrive, and the clock does not move on its own.
  virtual bool WaitForEvents(int timeoutMs) = 0;

  // Milliseconds since an arbitrary start; message times, double clicks and timers use it.
  virtual DWORD Now() = 0;

  // The screen size.
  virtual SIZE ScreenSize() = 0;

  // The screen's density in pixels per inch (LOGPIXELSX/LOGPIXELSY). 96 is the density every
  // stored size is written for; sizes above it scale by PixelsPerInch / 96.
  virtual int PixelsPerInch() { return 96; }

  // The desktop's clipboard as UTF-8 text: what this program or another one put there last; empty
  // when it holds no text. A host tells the window layer of a change made elsewhere through
  // user::NotifyClipboardChanged (win32/user/Input.h). A host without one keeps nothing.
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string& /*utf8*/) {}

 protected:
  // For the hosts' waits: polls the host's own `fds` (count entries, revents filled in) with the
  // sources' descriptors, no longer than `timeoutMs` (negative: no limit) nor than a source's
  // TimeoutMs, then dispatches the sources that are ready or whose time came. Answers poll()'s
  // answer for the host's own entries (the number ready, 0 for none, -1 on a signal).
  int PollWithSources(pollfd* fds, int count, int timeoutMs);

 private:
  std::vector<WaitSource*> waitSources_;
};

// The host a program gets by default is chosen in one place above both hosts:
// host/DefaultHost.h (MakeDefaultHost, target zest_host).

}  // namespace win32
