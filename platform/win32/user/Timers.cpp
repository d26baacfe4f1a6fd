// SetTimer and KillTimer, and the timers' side of reading the message queue.
//
// Times are DWORDs on the host's clock and wrap after 49.7 days; a timer is due when the signed
// difference from its due time is not negative, which holds across the wrap for any period up to
// USER_TIMER_MAXIMUM.
#include "win32/user/Timers.h"

#include <algorithm>
#include <cstdint>

#include "win32/user/InputQueue.h"

namespace win32::user {

namespace {

DWORD Clock(const DesktopState& d) {
  return d.host ? d.host->Now() : 0;
}

// How long ago `t` came due; negative while it is still ahead.
std::int32_t Overdue(const Timer& t, DWORD now) {
  return static_cast<std::int32_t>(now - t.due);
}

bool Passes(const Timer& t, HWND filter, UINT first, UINT last) {
  MSG m{};
  m.hwnd = t.hwnd;
  m.message = WM_TIMER;
  return PassesFilter(m, filter, first, last);
}

Timer* Find(DesktopState& d, HWND hwnd, UINT_PTR id) {
  const auto it = std::find_if(d.timers.begin(), d.timers.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  return it == d.timers.end() ? nullptr : &*it;
}

// Ids for timers without a window count up from 1, past the ones still in use.
UINT_PTR NewThreadTimerId(DesktopState& d) {
  do {
    if (++d.lastThreadTimerId == 0) d.lastThreadTimerId = 1;
  } while (Find(d, nullptr, d.lastThreadTimerId));
  return d.lastThreadTimerId;
}

}  // namespace

bool TakeDueTimer(DesktopState& d, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  const DWORD now = Clock(d);
  Timer* due = nullptr;
  for (Timer& t : d.timers) {
    if (Overdue(t, now) < 0 || !Passes(t, filter, first, last)) continue;
    if (!due || Overdue(t, now) > Overdue(*due, now)) due = &t;
  }
  if (!due) return false;
  out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), now, d.cursor};
  if (remove) due->due = now + due->elapse;
  return true;
}

int TimeToNextTimer(DesktopState& d, HWND filter, UINT first, UINT last) {
  const DWORD now = Clock(d);
  int wait = -1;
  for (const Timer& t : d.timers) {
    if (!Passes(t, filter, first, last)) continue;
    const int ahead = std::max(0, -Overdue(t, now));
    if (wait < 0 || ahead < wait) wait = ahead;
  }
  return wait;
}

TIMERPROC LiveTimerProc(const DesktopState& d, const MSG& msg) {
  if (msg.message != WM_TIMER || !msg.lParam) return nullptr;
  for (const Timer& t : d.timers)
    if (t.hwnd == msg.hwnd && t.id == msg.wParam && t.proc &&
        reinterpret_cast<LPARAM>(t.proc) == msg.lParam)
      return t.proc;
  return nullptr;
}

void KillTimersOf(DesktopState& d, HWND hwnd) {
  std::erase_if(d.timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace win32::user

using namespace win32::user;

// A window's timer is known by the window and its id; a timer without a window by the id
// SetTimer returned, which a later call may pass to start it over. Periods are clamped to
// USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM, as documented.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  DesktopState* d = CurrentState();
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return 0;
  }
  const Window* w = hwnd ? d->windows.Find(hwnd) : nullptr;
  if (hwnd && (!w || w->destroyed)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  Timer* t = hwnd || id ? Find(*d, hwnd, id) : nullptr;
  if (!t) {
    d->timers.push_back(Timer{hwnd, hwnd ? id : NewThreadTimerId(*d)});
    t = &d->timers.back();
  }
  t->elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  t->due = (d->host ? d->host->Now() : 0) + t->elapse;
  t->proc = proc;
  // A window's timer answers nonzero even for id 0, which KillTimer takes as given.
  return hwnd && t->id == 0 ? 1 : t->id;
}

// An unknown timer on a live window (or none) fails with ERROR_INVALID_PARAMETER; a window that
// is gone fails as every window call does, and took its timers with it.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  DesktopState* d = CurrentState();
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  if (hwnd && !d->windows.Find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const auto removed =
      std::erase_if(d->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
