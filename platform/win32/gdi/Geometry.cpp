/*
 * Integer-only frame geometry: edges are widened to 64 bits before any sum, then narrowed by
 * saturation, so extreme coordinates stick at the LONG limits instead of wrapping.
 */
#include "win32/gdi/Geometry.h"

#include <algorithm>

namespace win32::gdi {

LONG ClampToLong(std::int64_t v) {
  return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int FrameBands(const RECT& outer, std::int64_t thickness, RECT bands[4]) {
  const std::int64_t l = outer.left, t = outer.top, r = outer.right, b = outer.bottom;
  if (l >= r || t >= b || thickness <= 0) return 0;
  // Past this test the top and bottom bands cannot meet: height 10 with thickness 3 gives inner
  // edges 3 and 7.
  if (2 * thickness >= r - l || 2 * thickness >= b - t) {
    bands[0] = outer;
    return 1;
  }
  const LONG it = ClampToLong(t + thickness), ib = ClampToLong(b - thickness);
  bands[0] = {outer.left, outer.top, outer.right, it};
  bands[1] = {outer.left, ib, outer.right, outer.bottom};
  bands[2] = {outer.left, it, ClampToLong(l + thickness), ib};
  bands[3] = {ClampToLong(r - thickness), it, outer.right, ib};
  return 4;
}

RECT Deflated(const RECT& rc, std::int64_t by) {
  return {ClampToLong(rc.left + by), ClampToLong(rc.top + by), ClampToLong(rc.right - by),
          ClampToLong(rc.bottom - by)};
}

}  // namespace win32::gdi
