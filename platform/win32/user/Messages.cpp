// Sending, posting, reading and dispatching messages; WM_QUIT; key translation.
//
// Reading order, as documented for PeekMessage: posted messages, then input (injected events,
// turned into messages as they are read), then WM_QUIT, then WM_PAINT for windows that need it,
// then WM_TIMER for a timer that is due. While only a timer is pending, GetMessage and
// WaitMessage wait for the host's events no longer than until it is due. A host that can never
// deliver another event (WaitForEvents returns false) makes GetMessage answer as for WM_QUIT with
// exit code 0, so a message loop ends instead of waiting forever.
#include <chrono>
#include <string>
#include <thread>

#include "win32/user/DesktopState.h"
#include "win32/user/InputQueue.h"
#include "win32/user/Paint.h"
#include "win32/user/ScrollBar.h"
#include "win32/user/Timers.h"
#include "win32/user/WinEvents.h"

using namespace win32::user;

namespace {

MSG MakeMessage(DesktopState& d, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, d.host ? d.host->Now() : 0, d.cursor};
}

bool ThreadFilterValid(DesktopState& d, HWND filter) {
  return !filter || filter == reinterpret_cast<HWND>(-1) || d.windows.Find(filter);
}

bool TakePosted(DesktopState& d, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  for (auto it = d.posted.begin(); it != d.posted.end(); ++it) {
    if (!PassesFilter(*it, filter, first, last)) continue;
    out = *it;
    if (remove) d.posted.erase(it);
    return true;
  }
  return false;
}

// The characters a key press types on a US layout; empty for keys that type nothing.
std::string CharactersFor(int vk, bool shift, bool capsLock, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return std::string(1, static_cast<char>(vk - 'A' + 1));
    const bool upper = shift != capsLock;
    return std::string(1, static_cast<char>(upper ? vk : vk - 'A' + 'a'));
  }
  if (vk >= '0' && vk <= '9')
    return std::string(1, shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk));
  if (vk >= 0x60 && vk <= 0x69) return std::string(1, static_cast<char>('0' + vk - 0x60));
  struct Oem {
    int vk;
    char plain, shifted;
  };
  static constexpr Oem kOem[] = {{0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},
                                 {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
                                 {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
                                 {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
  for (const Oem& o : kOem)
    if (o.vk == vk) return std::string(1, shift ? o.shifted : o.plain);
  switch (vk) {
    case VK_SPACE:
      return " ";
    case VK_RETURN:
      return "\r";
    case VK_BACK:
      return "\b";
    case VK_TAB:
      return "\t";
    case VK_ESCAPE:
      return "\x1b";
    default:
      return {};
  }
}

}  // namespace

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const DesktopState* d = CurrentState();
  if (!proc || (d && d->ended)) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w || !w->proc || d->ended) return 0;
  return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DesktopState* d = CurrentState();
  if (!d || d->ended || (hwnd && !d->windows.Find(hwnd))) return FALSE;
  d->posted.push_back(MakeMessage(*d, hwnd, msg, wParam, lParam));
  return TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  DesktopState* d = CurrentState();
  if (!d || d->ended || !msg || !ThreadFilterValid(*d, hwnd)) return FALSE;
  const bool removing = (remove & PM_REMOVE) != 0;
  DeliverWinEvents(*d);
  d = CurrentState();
  if (!d) return FALSE;
  for (int pass = 0; pass < 2; ++pass) {
    if (TakePosted(*d, hwnd, first, last, removing, *msg) ||
        ReadInput(*d, hwnd, first, last, removing, *msg)) {
      if (removing) d->lastMessageTime = msg->time;
      return TRUE;
    }
    // Let the host hand over what it has, without waiting.
    if (pass == 0 && d->host) d->host->WaitForEvents(0);
    d = CurrentState();
    if (!d) return FALSE;
  }
  if (d->quitPosted) {
    *msg = MakeMessage(*d, nullptr, WM_QUIT, static_cast<WPARAM>(d->quitCode), 0);
    if (removing) d->quitPosted = false;
    return TRUE;
  }
  const bool paintWanted = (first == 0 && last == 0) || (first <= WM_PAINT && WM_PAINT <= last);
  if (paintWanted && hwnd != reinterpret_cast<HWND>(-1)) {
    if (const HWND target = FindWindowToPaint(*d, hwnd)) {
      *msg = MakeMessage(*d, target, WM_PAINT, 0, 0);
      return TRUE;
    }
  }
  if (TakeDueTimer(*d, hwnd, first, last, removing, *msg)) {
    if (removing) d->lastMessageTime = msg->time;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  DesktopState* d = CurrentState();
  if (!d || !msg || !ThreadFilterValid(*d, hwnd)) return -1;
  if (d->ended) {
    *msg = MakeMessage(*d, nullptr, WM_QUIT, 0, 0);
    return FALSE;
  }
  for (;;) {
    if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE))
      return msg->message == WM_QUIT ? FALSE : TRUE;
    d = CurrentState();
    if (!d) return -1;
    PresentDirty(*d);
    if (!d->host || !d->host->WaitForEvents(TimeToNextTimer(*d, hwnd, first, last))) {
      if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE))
        return msg->message == WM_QUIT ? FALSE : TRUE;
      d = CurrentState();
      if (!d) return -1;
      *msg = MakeMessage(*d, nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
  }
}

// Without a timer one wait for the host's events; with one, waits until a message is there or
// the timer is due.
BOOL WaitMessage() {
  for (;;) {
    DesktopState* d = CurrentState();
    if (!d || d->ended) return FALSE;
    const int untilTimer = TimeToNextTimer(*d, nullptr, 0, 0);
    if (!d->posted.empty() || !d->input.empty() || d->quitPosted ||
        FindWindowToPaint(*d, nullptr) || untilTimer == 0)
      return TRUE;
    PresentDirty(*d);
    if (!d->host || !d->host->WaitForEvents(untilTimer)) return FALSE;
    if (untilTimer < 0) return TRUE;
  }
}

LRESULT DispatchMessageA(const MSG* msg) {
  DesktopState* d = CurrentState();
  if (!d || d->ended || !msg) return 0;
  // A timer's procedure runs instead of the window's, and a timer needs no window. Only the
  // procedure of a live timer is called; any other WM_TIMER that names one is dropped.
  if (msg->message == WM_TIMER && msg->lParam) {
    if (const TIMERPROC proc = LiveTimerProc(*d, *msg))
      proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!d->windows.Find(msg->hwnd)) return 0;
  if (RouteToScrollTracking(*d, *msg)) return 0;
  if (msg->message == WM_PAINT) {
    DeliverPaint(*d, msg->hwnd);
    return 0;
  }
  return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg) {
  DesktopState* d = CurrentState();
  if (!d || !msg) return FALSE;
  if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) return TRUE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  std::optional<std::string> text;
  PendingKeyText& pending = d->keyText;
  if (pending.valid && pending.hwnd == msg->hwnd && pending.vk == msg->wParam &&
      pending.lParam == msg->lParam)
    text = pending.text;
  pending = PendingKeyText{};
  const auto down = [d](int vk) { return (d->keys[static_cast<std::size_t>(vk)] & 0x80) != 0; };
  const std::string chars =
      text ? *text
           : CharactersFor(static_cast<int>(msg->wParam), down(VK_SHIFT),
                           (d->keys[VK_CAPITAL] & 0x01) != 0, down(VK_CONTROL) && !down(VK_MENU));
  const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  for (char c : chars)
    PostMessageA(msg->hwnd, charMessage, static_cast<unsigned char>(c), msg->lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  if (DesktopState* d = CurrentState()) {
    d->quitPosted = true;
    d->quitCode = exitCode;
  }
}

DWORD GetMessageTime() {
  DesktopState* d = CurrentState();
  return d ? d->lastMessageTime : 0;
}

DWORD GetTickCount() {
  DesktopState* d = CurrentState();
  return d && d->host ? d->host->Now() : 0;
}

// The thread really waits; a host whose clock only moves when told (the headless host's manual
// clock) does not see the time pass.
void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
