// Drawing with the selected pen: the pen as it paints, and one line segment of it.
#pragma once

#include <cstdint>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Raster.h"

namespace win32::gdi {

struct StrokePen {
  bool visible = false;  // false for PS_NULL
  int width = 1;
  bool insideFrame = false;
  std::uint32_t pixel = 0;
  Rop rop;
  // Dashes, one pixel per bit: pixel k of a stroke is on when bit (k % period) of `dashes` is set.
  std::uint32_t dashes = 1;
  int period = 1;
  bool fillGaps = false;  // OPAQUE background mode: gaps take the background colour
  std::uint32_t gapPixel = 0;
};

// The DC's pen, ROP2 and background as they apply to strokes; false for an invalid pen.
bool SelectedPen(DCObject& dc, StrokePen& out);

// Strokes a → b (logical), the end point excluded, as by LineTo. Pens wider than one pixel paint
// a square of the pen's width centred on every pixel, each pixel once per segment. `phase`
// carries the dash position from one segment to the next.
void StrokeSegment(DCObject& dc, const StrokePen& pen, POINT a, POINT b, std::int64_t& phase);

}  // namespace win32::gdi
