// Geometry shared by the units of the window layer. Internal.
#pragma once

#include "win32/user/DesktopState.h"

namespace win32::user {

// WM_SIZE and WM_MOVE for whatever changed since they were last sent (both the first time).
void ReportSizeAndMove(HWND hwnd);

// Largest side of a top-level surface: a window may be larger, the rest is never drawn.
constexpr int kMaxSurfaceSide = 4096;

// Gives a top-level window a surface of its size, keeping the pixels that still fit.
void FitSurface(Window& top);

// The client rectangle (parent coordinates in, window-relative out) made sane: inside the window,
// never inverted.
RECT ClampClientRect(const RECT& clientInParent, const RECT& windowRect);

// The deepest visible window under a screen point: top-level windows front to back, then
// children; a disabled child leaves the point to its parent. Null over empty screen.
HWND WindowAt(DesktopState& d, POINT screen);

// Moves a window to the top of its siblings (behind topmost windows unless topmost itself);
// a top-level window takes the windows it owns along, in front of it.
void BringToFront(DesktopState& d, Window& w);

}  // namespace win32::user
