// TrackMouseEvent. The pointer is "over" a window when that window is the one under the point
// and the point is in its client area, so moving onto a child window leaves the parent, as on
// the platform we mirror.
#include "win32/user/MouseTracking.h"

#include "win32/user/WindowPos.h"

namespace win32::user {

namespace {

HWND ClientWindowUnder(DesktopState& d, POINT screen) {
  const HWND h = WindowAt(d, screen);
  RECT client{};
  if (!h || !GetClientRect(h, &client)) return nullptr;
  POINT p = screen;
  ScreenToClient(h, &p);
  return PtInRect(&client, p) ? h : nullptr;
}

}  // namespace

void MouseMovedForTracking(DesktopState& d, POINT screen, bool outside) {
  if (!d.leaveTracked) return;
  const HWND over = outside ? nullptr : ClientWindowUnder(d, screen);
  if (over == d.leaveTracked) return;
  const HWND left = d.leaveTracked;
  d.leaveTracked = nullptr;
  if (d.windows.Find(left)) PostMessageA(left, WM_MOUSELEAVE, 0, 0);
}

}  // namespace win32::user

using namespace win32::user;

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DesktopState* d = CurrentState();
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  if (track->dwFlags & TME_QUERY) {
    const bool tracking = d->windows.Find(d->leaveTracked) != nullptr;
    track->dwFlags = tracking ? TME_LEAVE : 0;
    track->hwndTrack = tracking ? d->leaveTracked : nullptr;
    track->dwHoverTime = 0;
    return TRUE;
  }
  if (track->dwFlags & (TME_HOVER | TME_NONCLIENT)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return FALSE;
  }
  if (!d->windows.Find(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    if (d->leaveTracked == track->hwndTrack) d->leaveTracked = nullptr;
    return TRUE;
  }
  // A window asking while the pointer is elsewhere hears at once that it has left.
  if (d->leaveTracked && d->leaveTracked != track->hwndTrack)
    PostMessageA(d->leaveTracked, WM_MOUSELEAVE, 0, 0);
  d->leaveTracked = track->hwndTrack;
  MouseMovedForTracking(*d, d->cursor, d->cursorOutside);
  return TRUE;
}
