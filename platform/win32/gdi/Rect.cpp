// Rectangle helpers and MulDiv: pure functions on plain structures.
#include <algorithm>
#include <cmath>

#include "base/Saturate.h"
#include "win32/WinDef.h"

// Returns -1 for a zero denominator and for a result outside int, which a caller cannot tell from
// a true -1. 5 * 1 / 2 gives 3, and -5 * 1 / 2 gives -3.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const long double exact = static_cast<long double>(number) * numerator / denominator;
  const long double rounded = std::round(exact);  // halves away from zero, as documented
  // Tested before the cast, because converting an out-of-range floating value to int is undefined.
  if (rounded > 2147483647.0L || rounded < -2147483648.0L) return -1;
  return static_cast<int>(rounded);
}

BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom) {
  if (!rc) return FALSE;
  *rc = {left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rc) {
  return SetRect(rc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

// The offsets are the caller's: an edge pushed past the int range stops at its end.
BOOL OffsetRect(LPRECT rc, int dx, int dy) {
  if (!rc) return FALSE;
  rc->left = zest::SaturatedSum(rc->left, dx);
  rc->right = zest::SaturatedSum(rc->right, dx);
  rc->top = zest::SaturatedSum(rc->top, dy);
  rc->bottom = zest::SaturatedSum(rc->bottom, dy);
  return TRUE;
}

// Negative amounts shrink the rectangle and may turn it inside out: {0, 0, 10, 10} by -6 becomes
// {6, 6, 4, 4}, which IsRectEmpty reports as empty. The offsets are widened before negation
// because the lowest int has no positive counterpart.
BOOL InflateRect(LPRECT rc, int dx, int dy) {
  if (!rc) return FALSE;
  rc->left = zest::SaturatedSum(rc->left, -std::int64_t{dx});
  rc->right = zest::SaturatedSum(rc->right, dx);
  rc->top = zest::SaturatedSum(rc->top, -std::int64_t{dy});
  rc->bottom = zest::SaturatedSum(rc->bottom, dy);
  return TRUE;
}

// A null or inverted rectangle counts as empty. Right and bottom are exclusive, so equal edges
// enclose nothing.
BOOL IsRectEmpty(const RECT* rc) {
  return !rc || rc->left >= rc->right || rc->top >= rc->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local first, so `dst` may be the same rectangle as `a` or `b`. Rectangles that only
  // touch, such as 0..10 and 10..20, give equal edges and so count as not intersecting.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *dst = {0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

// An empty input is left out rather than stretching the bounds: {0, 0, 0, 0} with {5, 5, 9, 9}
// gives {5, 5, 9, 9}.
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *dst = {0, 0, 0, 0};
    return FALSE;
  }
  if (ea)
    *dst = *b;
  else if (eb)
    *dst = *a;
  else
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  return TRUE;
}

// Documented rule: the result is `a` minus `b` only when `b` covers `a` completely along one
// axis, so that the remainder is still a rectangle; otherwise the result is `a` unchanged.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  RECT r = *a;
  RECT overlap;
  if (IntersectRect(&overlap, a, b)) {
    // Full width covered: cut from the top or the bottom. {0, 0, 10, 10} minus {0, 0, 10, 4}
    // leaves {0, 4, 10, 10}, while a strip at 3..6 touches neither end and changes nothing. If `b`
    // covers all of `a`, the top moves down to the bottom and the empty check below returns FALSE.
    if (overlap.left == a->left && overlap.right == a->right) {
      if (overlap.top == a->top)
        r.top = overlap.bottom;
      else if (overlap.bottom == a->bottom)
        r.bottom = overlap.top;
    } else if (overlap.top == a->top && overlap.bottom == a->bottom) {
      if (overlap.left == a->left)
        r.left = overlap.right;
      else if (overlap.right == a->right)
        r.right = overlap.left;
    }
  }
  if (IsRectEmpty(&r)) {
    *dst = {0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}

// Compares coordinates only, so two empty rectangles at different positions are not equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// Left and top are inside, right and bottom are not: {0, 0, 10, 10} contains (9, 9) but not (10,
// 10). An empty or inverted rectangle contains no point.
BOOL PtInRect(const RECT* rc, POINT pt) {
  if (!rc) return FALSE;
  return pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}
