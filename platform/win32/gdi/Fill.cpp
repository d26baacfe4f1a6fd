// Brush fills: FillRect, FrameRect, InvertRect and PatBlt.
#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Geometry.h"
#include "win32/gdi/Raster.h"

using namespace win32::gdi;

// Returns 1 for a hollow brush too, although nothing is painted. Passing the DC to ResolveBrush
// lets DC_BRUSH take that DC's colour.
int FillRect(HDC dc, const RECT* rc, HBRUSH brush) {
  DCObject* d = ResolveDC(dc);
  BrushObject b;
  if (!d || !rc || !ResolveBrush(brush, d, b)) return 0;
  if (!b.hollow) FillSolid(*d, *rc, b.color);
  return 1;
}

int FrameRect(HDC dc, const RECT* rc, HBRUSH brush) {
  DCObject* d = ResolveDC(dc);
  BrushObject b;
  if (!d || !rc || !ResolveBrush(brush, d, b)) return 0;
  if (b.hollow) return 1;
  RECT bands[4];
  // Only the first n entries of `bands` are used.
  const int n = FrameBands(*rc, 1, bands);
  for (int i = 0; i < n; ++i) FillSolid(*d, bands[i], b.color);
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rc) {
  DCObject* d = ResolveDC(dc);
  if (!d || !rc) return FALSE;
  // DSTINVERT reads no pattern, hence the 0; a second call restores the pixels.
  PatternFill(*d, *rc, RopFromTernary(DSTINVERT), 0);
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  // BitBlt gets a null source below, so ROPs that need one are refused first.
  if (RopFromTernary(rop).UsesSource()) return FALSE;
  return BitBlt(dc, x, y, w, h, nullptr, 0, 0, rop);
}
