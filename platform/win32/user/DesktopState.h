// The inside of a Desktop, shared by the units of the window layer.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/WinAccess.h"
#include "win32/gdi/GdiContext.h"
#include "win32/user/Clipboard.h"
#include "win32/user/Desktop.h"
#include "win32/user/Input.h"
#include "win32/user/WindowTable.h"

namespace win32::user {

// An injected event, turned into a message only when the queue reaches it.
struct RawInput {
  enum class Kind : std::uint8_t {
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,
    KeyDown,
    KeyUp,
    Char,
    Close,
    MouseOutside,  // the pointer left every window of the desktop
  };
  Kind kind = Kind::MouseMove;
  POINT pt{};  // screen
  DWORD time = 0;
  MouseButton button = MouseButton::Left;
  int delta = 0;
  int vk = 0;
  std::optional<std::string> text;
  unsigned char ch = 0;
  HWND hwnd = nullptr;
};

// The previous button press, for telling double clicks.
struct ClickRecord {
  bool valid = false;
  HWND hwnd = nullptr;
  UINT message = 0;  // the press message it produced
  DWORD time = 0;
  POINT pt{};
};

// A scroll bar being pressed (arrow, page area) or dragged (thumb) with the mouse.
struct ScrollTracking {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  int part = 0;        // ScrollPart
  int grabOffset = 0;  // mouse position within the thumb along the bar
  int trackPos = 0;
};

// The text of the key press last read from the queue, for TranslateMessage.
struct PendingKeyText {
  bool valid = false;
  HWND hwnd = nullptr;
  WPARAM vk = 0;
  LPARAM lParam = 0;
  std::optional<std::string> text;
};

// A SetTimer timer; `due` is a time on the host's clock.
struct Timer {
  HWND hwnd = nullptr;  // null for a timer of the thread
  UINT_PTR id = 0;
  DWORD elapse = 0;
  DWORD due = 0;
  TIMERPROC proc = nullptr;
};

// A SetWinEventHook hook, and an event waiting for an out-of-context hook.
struct WinEventHook {
  HWINEVENTHOOK handle = nullptr;
  DWORD eventMin = 0;
  DWORD eventMax = 0;
  WINEVENTPROC proc = nullptr;
  bool inContext = false;
};
struct QueuedWinEvent {
  HWINEVENTHOOK hook = nullptr;
  DWORD event = 0;
  HWND hwnd = nullptr;
  LONG object = 0;
  LONG child = 0;
  DWORD time = 0;
};

enum class DCKind : std::uint8_t { Client, Window, Paint };

struct IssuedDC {
  HDC dc = nullptr;
  HWND hwnd = nullptr;
  HWND topLevel = nullptr;
  DCKind kind = DCKind::Client;
};

struct DesktopState {
  DesktopState(std::unique_ptr<Host> h, gdi::GdiContext::Objects objects)
      : gdi(objects), host(std::move(h)) {}

  // First, so that it outlives everything below that holds GDI handles.
  gdi::GdiContext gdi;
  std::unique_ptr<Host> host;
  bool themed = false;  // SetVisualStyles
  // The program has ended (Desktop::EndProgram): no window procedure runs and nothing paints any
  // more, as on the platform we mirror once the program's thread is gone.
  bool ended = false;
  WindowTable windows;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  ATOM nextAtom = 0xC000;
  bool systemClassesAsked = false;
  std::vector<HWND> topLevels;  // z-order, front first

  std::deque<MSG> posted;
  std::deque<RawInput> input;
  bool quitPosted = false;
  // Bumped whenever a list of children or a control identifier may change (see GetDlgItem).
  std::uint64_t treeVersion = 1;
  int quitCode = 0;
  DWORD lastMessageTime = 0;
  PendingKeyText keyText;
  std::vector<Timer> timers;
  UINT_PTR lastThreadTimerId = 0;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  std::array<BYTE, 256> keys{};       // as of the input read so far (GetKeyState)
  std::array<BYTE, 256> asyncKeys{};  // as injected (GetAsyncKeyState)
  POINT cursor{};
  bool cursorOutside = false;  // the pointer left every window (InjectMouseOutside)
  HCURSOR cursorShape = nullptr;
  ClickRecord lastClick;
  ScrollTracking tracking;
  // TrackMouseEvent(TME_LEAVE): the window told when the pointer leaves its client area.
  HWND leaveTracked = nullptr;

  ClipboardState clipboard;

  std::vector<WinEventHook> winEventHooks;
  std::vector<QueuedWinEvent> winEvents;  // for out-of-context hooks, delivered by PeekMessage
  std::uintptr_t lastWinEventHook = 0;

  std::vector<IssuedDC> dcs;
  std::vector<std::pair<HWND, RECT>> dirty;  // top-level window, surface rectangle to present
};

namespace detail {
// The desktop made last and not yet ended; null before the first and after the last.
extern Desktop* currentDesktop;
// Runs the desktop starter, when one is set and no desktop is current; then as CurrentState.
DesktopState* StartedState();
}  // namespace detail

// The current desktop's state, or null when there is none. Every window call asks, so the
// common case (a desktop is current) is inline.
inline DesktopState* CurrentState() {
  if (Desktop* desktop = detail::currentDesktop) return &desktop->State();
  return detail::StartedState();
}

}  // namespace win32::user
