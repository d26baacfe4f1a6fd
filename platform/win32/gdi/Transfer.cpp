/*
 * Prepares both ends of a block transfer. The destination is normalised, moved to surface
 * coordinates and clipped into parts; the resulting placement is then needed to decide whether the
 * source can be read in place. A copy is made when source and destination share a surface and
 * overlap, or when just one of them is monochrome, and its shifts tell the caller how to translate
 * source coordinates.
 */
#include "win32/gdi/Transfer.h"

#include <algorithm>

#include "win32/gdi/Raster.h"

namespace win32::gdi {

namespace {

enum class Conversion : std::uint8_t { None, MonoToColor, ColorToMono };

struct Span64 {
  std::int64_t lo, hi;
};

// Cuts a run to the surface. Start -3 and length 10 on size 5 give [0, 5); start 8 and length 4
// give lo 8 and hi 5, so callers must treat lo >= hi as empty.
Span64 Within(const Run& run, std::int64_t size) {
  return {std::max<std::int64_t>(run.start, 0),
          std::min<std::int64_t>(run.start + run.length, size)};
}

}  // namespace

RECT Placement::Bounds() const {
  return {ClampToLong(x.start), ClampToLong(y.start), ClampToLong(x.start + x.length),
          ClampToLong(y.start + y.length)};
}

RECT Placement::VisibleBounds() const {
  // UnionRect ignores empty rectangles, so this initial value does not pull the origin into the
  // result; without parts it stays all zero.
  RECT u{0, 0, 0, 0};
  for (const RECT& p : parts) UnionRect(&u, &u, &p);
  return u;
}

Placement PlaceDestination(DCObject& dc, std::int64_t x, std::int64_t y, std::int64_t w,
                           std::int64_t h) {
  Placement place;
  place.target = TargetOf(dc);
  const Run lx = NormalizeExtent(x, w), ly = NormalizeExtent(y, h);
  const Offset o = SurfaceOffset(dc);
  place.x = Run{lx.start + o.x, lx.length, lx.reversed};
  place.y = Run{ly.start + o.y, ly.length, ly.reversed};
  if (place.target && lx.length > 0 && ly.length > 0) {
    // Clipping takes logical coordinates, unlike the runs stored above, which already include the
    // surface offset.
    const RECT logical{ClampToLong(lx.start), ClampToLong(ly.start),
                       ClampToLong(lx.start + lx.length), ClampToLong(ly.start + ly.length)};
    place.parts = VisibleParts(dc, logical);
  }
  return place;
}

SourcePixels::SourcePixels(DCObject& src, Surface& source, DCObject& dst, const Placement& place,
                           const Run& sx, const Run& sy)
    : source_(&source) {
  const bool srcMono = IsMonochrome(src), dstMono = IsMonochrome(dst);
  const Conversion conversion = srcMono == dstMono
                                    ? Conversion::None
                                    : (srcMono ? Conversion::MonoToColor : Conversion::ColorToMono);
  const Span64 cols = Within(sx, source.width), rows = Within(sy, source.height);
  // With no source pixel on the surface there is nothing to copy, and Pixels() stays the source
  // itself with zero shifts.
  if (cols.lo >= cols.hi || rows.lo >= rows.hi) return;
  bool overlap = false;
  if (&source == place.target) {
    // Tests the whole destination, not just its visible parts. The ranges are half-open: source
    // columns [0, 10) and a destination starting at 10 do not overlap.
    const RECT d = place.Bounds();
    overlap = cols.lo < d.right && d.left < cols.hi && rows.lo < d.bottom && d.top < rows.hi;
  }
  if (conversion == Conversion::None && !overlap) return;

  const int w = static_cast<int>(cols.hi - cols.lo), h = static_cast<int>(rows.hi - rows.lo);
  copy_.Resize(w, h);
  const std::uint32_t set = ColorToPixel(dst.attrs.bkColor),
                      clear = ColorToPixel(dst.attrs.textColor);
  const std::uint32_t background = ColorToPixel(src.attrs.bkColor);
  for (int r = 0; r < h; ++r) {
    const std::uint32_t* in = source.Row(static_cast<int>(rows.lo) + r) + cols.lo;
    std::uint32_t* out = copy_.Row(r);
    switch (conversion) {
      case Conversion::None:
        std::copy(in, in + w, out);
        break;
      case Conversion::MonoToColor:
        for (int c = 0; c < w; ++c) out[c] = IsLightPixel(in[c]) ? set : clear;
        break;
      case Conversion::ColorToMono:
        for (int c = 0; c < w; ++c) out[c] = (in[c] & kColorMask) == background ? kColorMask : 0u;
        break;
    }
  }
  copied_ = true;
  // The shift is the clamped start: a run from 7 puts source column 7 in copy column 0, while a
  // run from -3 has shift 0.
  shiftX_ = cols.lo;
  shiftY_ = rows.lo;
}

}  // namespace win32::gdi
