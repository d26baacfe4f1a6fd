// DrawEdge: 3-D borders in the system colours.
#include <algorithm>
#include <vector>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Geometry.h"
#include "win32/gdi/Stroke.h"

using namespace win32::gdi;

namespace {

// One ring of the border: the colour of its top and left lines, and of its bottom and right ones.
struct Ring {
  int topLeft;
  int bottomRight;
};

// Outer rings face the light with 3DLIGHT / 3DDKSHADOW when raised and 3DSHADOW / 3DHILIGHT when
// sunken; inner rings use 3DHILIGHT / 3DSHADOW and 3DDKSHADOW / 3DLIGHT. BF_SOFT swaps the
// top-left colours of the outer and inner rings. BF_FLAT draws 3DSHADOW then 3DFACE, BF_MONO
// WINDOWFRAME then WINDOW, the same on all sides.
std::vector<Ring> RingsFor(UINT edge, UINT flags) {
  std::vector<Ring> rings;
  const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  const bool soft = (flags & BF_SOFT) != 0;
  if (flags & (BF_MONO | BF_FLAT)) {
    const bool mono = (flags & BF_MONO) != 0;
    const int first = mono ? COLOR_WINDOWFRAME : COLOR_3DSHADOW;
    const int second = mono ? COLOR_WINDOW : COLOR_3DFACE;
    if (outer) rings.push_back({first, first});
    if (inner) rings.push_back({outer ? second : first, outer ? second : first});
    return rings;
  }
  if (outer & BDR_RAISEDOUTER)
    rings.push_back({soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW});
  else if (outer & BDR_SUNKENOUTER)
    rings.push_back({soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT});
  if (inner & BDR_RAISEDINNER)
    rings.push_back({soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW});
  else if (inner & BDR_SUNKENINNER)
    rings.push_back({soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT});
  return rings;
}

void Line(DCObject& dc, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, int color) {
  FillSolid(dc, RECT{ClampToLong(l), ClampToLong(t), ClampToLong(r), ClampToLong(b)},
            GetSysColor(color));
}

// BF_DIAGONAL: one line per ring, from the corner opposite the end point to the end point, which
// the side flags name (top or bottom, left or right; bottom and right when they name neither).
// A line ending at the top is lit like a left edge, one ending at the bottom like a right edge;
// each further ring runs one pixel nearer the end point's side, inside the rectangle. The end pixel
// is not drawn, as with LineTo. The rectangle has no middle to fill and BF_ADJUST leaves it as it
// is.
void DrawDiagonal(DCObject& dc, const RECT& rc, UINT edge, UINT flags) {
  const bool endTop = (flags & BF_TOP) && !(flags & BF_BOTTOM);
  const bool endLeft = (flags & BF_LEFT) && !(flags & BF_RIGHT);
  const LONG right = ClampToLong(std::int64_t{rc.right} - 1);
  const LONG bottom = ClampToLong(std::int64_t{rc.bottom} - 1);
  const POINT end{endLeft ? rc.left : right, endTop ? rc.top : bottom};
  const POINT origin{endLeft ? right : rc.left, endTop ? bottom : rc.top};
  const LONG step = endLeft ? -1 : 1;
  StrokePen pen;
  pen.visible = true;
  pen.rop = RopFromBinary(R2_COPYPEN);
  LONG shift = 0;
  for (const Ring& ring : RingsFor(edge, flags)) {
    pen.pixel = ColorToPixel(GetSysColor(endTop ? ring.topLeft : ring.bottomRight));
    std::int64_t phase = 0;
    StrokeSegment(dc, pen, {ClampToLong(std::int64_t{origin.x} + shift), origin.y},
                  {ClampToLong(std::int64_t{end.x} + shift), end.y}, phase);
    shift += step;
  }
}

}  // namespace

// Rings are drawn from the outside in on the sides BF_* asks for; the bottom and right lines go
// last, so they own the top-right and bottom-left corners. BF_MIDDLE fills what is left with
// 3DFACE (WINDOW for BF_MONO and BF_FLAT); BF_ADJUST returns that remaining rectangle.
BOOL DrawEdge(HDC dc, LPRECT rc, UINT edge, UINT flags) {
  DCObject* d = ResolveDC(dc);
  if (!d || !rc) return FALSE;
  if (flags & BF_DIAGONAL) {
    DrawDiagonal(*d, *rc, edge, flags);
    return TRUE;
  }
  std::int64_t l = rc->left, t = rc->top, r = rc->right, b = rc->bottom;
  for (const Ring& ring : RingsFor(edge, flags)) {
    if (flags & BF_TOP) Line(*d, l, t, r, t + 1, ring.topLeft);
    if (flags & BF_LEFT) Line(*d, l, t, l + 1, b, ring.topLeft);
    if (flags & BF_BOTTOM) Line(*d, l, b - 1, r, b, ring.bottomRight);
    if (flags & BF_RIGHT) Line(*d, r - 1, t, r, b, ring.bottomRight);
    if (flags & BF_LEFT) ++l;
    if (flags & BF_TOP) ++t;
    if (flags & BF_RIGHT) --r;
    if (flags & BF_BOTTOM) --b;
  }
  if (flags & BF_MIDDLE)
    Line(*d, l, t, r, b, (flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE);
  if (flags & BF_ADJUST) *rc = RECT{ClampToLong(l), ClampToLong(t), ClampToLong(r), ClampToLong(b)};
  return TRUE;
}
