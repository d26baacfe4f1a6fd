// Pen creation. A width of 0 (or less) draws one pixel wide, as documented for 0.
#include <algorithm>

#include "win32/gdi/GdiObjects.h"

using namespace win32::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  return static_cast<HPEN>(Objects().Add(PenObject{style, std::max(width, 0), color & 0xFFFFFF}));
}
