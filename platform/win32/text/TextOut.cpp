// TextOut and ExtTextOut: one run at a point, its top-left the reference point.
#include <limits>

#include "win32/text/TextRun.h"

using namespace win32;
using namespace win32::text;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// ETO_OPAQUE fills `rc` even without text, the usual quick fill; ETO_CLIPPED keeps the text in it.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                 const INT* dx) {
  gdi::DCObject* dc = gdi::ResolveDC(hdc);
  if (!dc || (!text && count > 0) || count > static_cast<UINT>(std::numeric_limits<int>::max()))
    return FALSE;
  const TextFont font = FontOf(*dc);
  if (!font.font) return FALSE;
  if ((options & ETO_OPAQUE) && rc) gdi::FillSolid(*dc, *rc, dc->attrs.bkColor);
  if (count == 0) return TRUE;
  RunStyle style;
  style.dx = dx;
  style.background = dc->attrs.bkMode == OPAQUE;
  DrawRun(*dc, font, x, y, std::string_view(text, count), style,
          (options & ETO_CLIPPED) ? rc : nullptr);
  return TRUE;
}
