// Lines with the selected pen: MoveToEx, LineTo, Polyline.
#include "win32/gdi/Stroke.h"

using namespace win32::gdi;

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  DCObject* d = ResolveDC(dc);
  if (!d) return FALSE;
  if (old) *old = d->attrs.currentPos;
  d->attrs.currentPos = {x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  DCObject* d = ResolveDC(dc);
  StrokePen pen;
  if (!d || !SelectedPen(*d, pen)) return FALSE;
  std::int64_t phase = 0;
  StrokeSegment(*d, pen, d->attrs.currentPos, {x, y}, phase);
  d->attrs.currentPos = {x, y};
  return TRUE;
}

// Dashes continue from one segment to the next; the current position is neither used nor moved.
BOOL Polyline(HDC dc, const POINT* pts, int count) {
  DCObject* d = ResolveDC(dc);
  StrokePen pen;
  if (!d || !pts || count < 2 || !SelectedPen(*d, pen)) return FALSE;
  std::int64_t phase = 0;
  for (int i = 0; i + 1 < count; ++i) StrokeSegment(*d, pen, pts[i], pts[i + 1], phase);
  return TRUE;
}
