// Rectangle: outline with the pen, interior with the brush, both through the DC's ROP2.
#include <algorithm>
#include <utility>

#include "win32/gdi/Geometry.h"
#include "win32/gdi/Stroke.h"

using namespace win32::gdi;

namespace {

void FillBands(DCObject& dc, const RECT* bands, int n, Rop rop, std::uint32_t pixel) {
  for (int i = 0; i < n; ++i) PatternFill(dc, bands[i], rop, pixel);
}

// Styled one-pixel pens walk the outline so the dashes run round the corners.
void StrokeOutline(DCObject& dc, const StrokePen& pen, const RECT& rc) {
  const POINT corners[5] = {{rc.left, rc.top},
                            {rc.right - 1, rc.top},
                            {rc.right - 1, rc.bottom - 1},
                            {rc.left, rc.bottom - 1},
                            {rc.left, rc.top}};
  std::int64_t phase = 0;
  for (int i = 0; i < 4; ++i) StrokeSegment(dc, pen, corners[i], corners[i + 1], phase);
}

}  // namespace

// The outline covers left..right-1 and top..bottom-1. Without a pen the interior alone is
// painted, one pixel smaller: left..right-2, top..bottom-2. Wide pens centre on the outline
// (PS_INSIDEFRAME keeps them inside the rectangle).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DCObject* d = ResolveDC(dc);
  if (!d) return FALSE;
  StrokePen pen;
  BrushObject brush;
  if (!SelectedPen(*d, pen) || !ResolveBrush(static_cast<HBRUSH>(d->attrs.brush), d, brush))
    return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const RECT rc{left, top, right, bottom};
  RECT interior{left, top, ClampToLong(std::int64_t{right} - 1),
                ClampToLong(std::int64_t{bottom} - 1)};
  if (pen.visible && pen.width == 1) {
    if (pen.period == 1) {
      RECT bands[4];
      FillBands(*d, bands, FrameBands(rc, 1, bands), pen.rop, pen.pixel);
    } else {
      StrokeOutline(*d, pen, rc);
    }
    interior = Deflated(rc, 1);
  } else if (pen.visible) {
    const std::int64_t w = pen.width, h = w / 2;
    const RECT outer = pen.insideFrame ? rc
                                       : RECT{ClampToLong(left - h), ClampToLong(top - h),
                                              ClampToLong(std::int64_t{right} - 1 - h + w),
                                              ClampToLong(std::int64_t{bottom} - 1 - h + w)};
    RECT bands[4];
    FillBands(*d, bands, FrameBands(outer, w, bands), pen.rop, pen.pixel);
    interior = Deflated(outer, w);
  }
  if (!brush.hollow) PatternFill(*d, interior, pen.rop, ColorToPixel(brush.color));
  return TRUE;
}
