// Brush creation. Only solid and hollow brushes exist.
#include "win32/gdi/GdiObjects.h"

using namespace win32::gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(Objects().Add(BrushObject{color & 0xFFFFFF, false}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  if (lb->lbStyle == BS_SOLID) return CreateSolidBrush(lb->lbColor);
  if (lb->lbStyle == BS_NULL) return static_cast<HBRUSH>(Objects().Add(BrushObject{0, true}));
  return nullptr;  // hatched and pattern brushes are not supported
}
