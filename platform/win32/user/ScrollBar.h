// Scroll bars of windows (WS_VSCROLL / WS_HSCROLL): their values, their look in the frame and
// their mouse handling. Internal entry points for DefWindowProc and the message loop; the public
// API is SetScrollInfo and its relatives.
#pragma once

#include "win32/user/DesktopState.h"
#include "win32/user/ScrollBarGeometry.h"

namespace win32::user {

ScrollValues ValuesOf(const ScrollBarState& s);

// WM_NCLBUTTONDOWN (or DBLCLK) on HTVSCROLL / HTHSCROLL at a screen point: starts tracking.
void BeginScrollTracking(DesktopState& d, HWND hwnd, int bar, POINT screen);
// A mouse message read while tracking goes here instead of to the window. True if consumed.
bool RouteToScrollTracking(DesktopState& d, const MSG& msg);
// Capture went elsewhere (or the window is leaving): tracking stops without further messages.
void CancelScrollTracking(DesktopState& d);

}  // namespace win32::user
