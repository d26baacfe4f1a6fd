// Drawing the non-client area: border, caption, client edge, scroll bars and the size box, in the
// look SetVisualStyles chose. Geometry comes from FrameGeometry and ScrollBarGeometry.
#pragma once

#include "win32/user/DesktopState.h"
#include "win32/user/ScrollBarGeometry.h"

namespace win32::user {

// DefWindowProc's WM_NCPAINT: the whole frame of `w`, clipped to its visible non-client part.
void PaintNonClient(DesktopState& d, Window& w);

// Paints one scroll bar of a window now, straight into its frame (SetScrollInfo with redraw,
// tracking with the mouse).
void RedrawScrollBar(DesktopState& d, Window& w, int bar);

// One scroll bar drawn into `dc` at `bar` (DC coordinates), `pressed` shown held down.
void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollValues& values,
                    bool enabled, ScrollPart pressed);

}  // namespace win32::user
