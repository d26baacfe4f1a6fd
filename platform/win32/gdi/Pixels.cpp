// Single pixels: GetPixel and SetPixel, both limited to the DC's clipping.
#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Raster.h"

using namespace win32::gdi;

namespace {

// The surface pixel under logical (x, y), or null when it is clipped away.
std::uint32_t* VisiblePixel(DCObject& dc, int x, int y) {
  const RECT one{x, y, ClampToLong(std::int64_t{x} + 1), ClampToLong(std::int64_t{y} + 1)};
  const std::vector<RECT> parts = VisibleParts(dc, one);
  if (parts.empty()) return nullptr;
  return TargetOf(dc)->Row(parts.front().top) + parts.front().left;
}

}  // namespace

COLORREF GetPixel(HDC dc, int x, int y) {
  DCObject* d = ResolveDC(dc);
  std::uint32_t* p = d ? VisiblePixel(*d, x, y) : nullptr;
  return p ? PixelToColor(*p) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DCObject* d = ResolveDC(dc);
  std::uint32_t* p = d ? VisiblePixel(*d, x, y) : nullptr;
  if (!p) return static_cast<COLORREF>(-1);
  *p = ColorToPixel(color);
  return color & 0xFFFFFF;
}
