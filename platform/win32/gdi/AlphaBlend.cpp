// AlphaBlend: source over destination with per-pixel (premultiplied) and/or constant alpha.
#include <algorithm>

#include "win32/gdi/Raster.h"
#include "win32/gdi/Resample.h"
#include "win32/gdi/Transfer.h"

using namespace win32::gdi;

namespace {

// Rounded x / 255 for x in 0 .. 255 * 255.
constexpr std::uint32_t Div255(std::uint32_t x) {
  return ((x + 128) * 257) >> 16;
}

std::uint32_t Channel(std::uint32_t p, int c) {
  return (p >> (8 * c)) & 0xFF;
}

// One pixel by the documented formulas; alpha is the top byte and is blended like a colour.
std::uint32_t Blend(std::uint32_t s, std::uint32_t d, std::uint32_t sca, bool perPixel) {
  std::uint32_t out = 0;
  if (perPixel && sca == 255 && (s >> 24) == 255) return s;  // opaque
  if (perPixel && sca == 255 && s == 0) return d;            // clear
  if (perPixel) {
    const std::uint32_t sa = sca == 255 ? Channel(s, 3) : Div255(Channel(s, 3) * sca);
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t sc = sca == 255 ? Channel(s, c) : Div255(Channel(s, c) * sca);
      out |= std::min<std::uint32_t>(255, sc + Div255(Channel(d, c) * (255 - sa))) << (8 * c);
    }
  } else {
    for (int c = 0; c < 4; ++c)
      out |= Div255(Channel(s, c) * sca + Channel(d, c) * (255 - sca)) << (8 * c);
  }
  return out;
}

bool Overlaps(const RECT& a, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return a.left < x + w && x < a.right && a.top < y + h && y < a.bottom;
}

}  // namespace

// Fails on negative extents, a source rectangle not wholly inside the source surface, a
// same-surface overlap and an unknown blend function. Zero extents succeed and draw nothing.
// Sizes that differ are sampled like COLORONCOLOR. Only DIB sections keep the resulting alpha.
BOOL AlphaBlend(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION fn) {
  DCObject* d = ResolveDC(dst);
  DCObject* s = ResolveDC(src);
  if (!d || !s) return FALSE;
  Surface* source = TargetOf(*s);
  if (!source || !TargetOf(*d)) return FALSE;
  if (fn.BlendOp != AC_SRC_OVER || fn.BlendFlags != 0 || (fn.AlphaFormat & ~AC_SRC_ALPHA) != 0)
    return FALSE;
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0) return FALSE;
  const Offset so = SurfaceOffset(*s);
  const std::int64_t sx = xs + so.x, sy = ys + so.y;
  if (sx < 0 || sy < 0 || sx + ws > source->width || sy + hs > source->height) return FALSE;
  const Placement place = PlaceDestination(*d, xd, yd, wd, hd);
  if (source == place.target && wd > 0 && hd > 0 && Overlaps(place.Bounds(), sx, sy, ws, hs))
    return FALSE;
  if (ws == 0 || hs == 0 || place.parts.empty()) return TRUE;

  const RECT visible = place.VisibleBounds();
  const AxisPlan xplan = PlanAxis(Filter::Nearest, place.x, Run{sx, ws, false}, visible.left,
                                  visible.right, source->width);
  const AxisPlan yplan = PlanAxis(Filter::Nearest, place.y, Run{sy, hs, false}, visible.top,
                                  visible.bottom, source->height);
  const std::uint32_t mask = KeepsAlpha(*d) ? 0xFFFFFFFFu : kColorMask;
  const std::uint32_t sca = fn.SourceConstantAlpha;
  const bool perPixel = (fn.AlphaFormat & AC_SRC_ALPHA) != 0;
  Surface& target = *place.target;
  Resample(*source, xplan, yplan, Filter::Nearest, place.parts,
           [&](int y, int x, const std::uint32_t* row, int n) {
             std::uint32_t* out = target.Row(y) + x;
             for (int k = 0; k < n; ++k) out[k] = Blend(row[k], out[k], sca, perPixel) & mask;
           });
  return TRUE;
}
