// Small pure geometry shared by the drawing units: clamping 64-bit coordinates into RECT range
// and the pieces of rectangular frames (FrameRect, DrawFocusRect, DrawEdge, wide-pen rectangles).
#pragma once

#include <cstdint>

#include "win32/WinDef.h"

namespace win32::gdi {

// Clamps a 64-bit coordinate into a RECT member; clipping clamps further.
LONG ClampToLong(std::int64_t v);

// Up to four non-overlapping bands that together cover the frame of the given thickness just
// inside `outer` (top and bottom span the full width; left and right fill in between). A frame
// as thick as half the rectangle is the whole rectangle. Returns how many bands were written.
int FrameBands(const RECT& outer, std::int64_t thickness, RECT bands[4]);

// `rc` moved inwards by `by` on every side (64-bit, clamped into RECT range).
RECT Deflated(const RECT& rc, std::int64_t by);

}  // namespace win32::gdi
