// DrawFocusRect: a dotted one-pixel frame drawn by inversion, so a second call removes it.
#include "win32/gdi/Geometry.h"
#include "win32/gdi/Raster.h"

using namespace win32::gdi;

// Every other frame pixel is inverted, counted from the rectangle's top-left corner (which is
// always inverted): pixel (x, y) when (x - left) + (y - top) is even.
BOOL DrawFocusRect(HDC dc, const RECT* rc) {
  DCObject* d = ResolveDC(dc);
  if (!d || !rc) return FALSE;
  Surface* target = TargetOf(*d);
  if (!target) return FALSE;
  const Offset o = SurfaceOffset(*d);
  // Surface (x, y) is inverted when x + y has the parity of this.
  const std::int64_t phase = o.x + rc->left + o.y + rc->top;
  RECT bands[4];
  const int n = FrameBands(*rc, 1, bands);
  for (int i = 0; i < n; ++i) {
    for (const RECT& part : VisibleParts(*d, bands[i])) {
      for (LONG y = part.top; y < part.bottom; ++y) {
        std::uint32_t* row = target->Row(y);
        LONG x = part.left + static_cast<LONG>((part.left + y - phase) & 1);
        for (; x < part.right; x += 2) row[x] ^= kColorMask;
      }
    }
  }
  return TRUE;
}
