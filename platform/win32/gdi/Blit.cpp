// BitBlt and the unscaled transfer core.
#include "win32/gdi/Blit.h"

#include <algorithm>

namespace win32::gdi {

// Handles are resolved in order and the first failure returns at once, so `out` may be partly
// filled after false. When the ROP reads no source, `src` is never looked at, which is what lets
// PatBlt pass a null one.
bool ResolveOperands(HDC dst, HDC src, DWORD rop, BlitOperands& out) {
  out.dst = ResolveDC(dst);
  if (!out.dst) return false;
  out.rop = RopFromTernary(rop);
  if (out.rop.UsesSource()) {
    out.src = ResolveDC(src);
    if (!out.src) return false;
    out.source = TargetOf(*out.src);
    if (!out.source) return false;
  }
  if (out.rop.UsesPattern()) {
    bool hollow = false;
    if (!SelectedPattern(*out.dst, out.pattern, hollow)) return false;
    out.draws = !hollow;
  }
  return true;
}

void FillPlacement(const Placement& place, Rop rop, std::uint32_t pattern) {
  for (const RECT& r : place.parts) {
    for (LONG y = r.top; y < r.bottom; ++y)
      ApplyRopRow(rop, pattern, nullptr, place.target->Row(y) + r.left, r.right - r.left,
                  kColorMask);
  }
}

void BlitBlock(const BlitOperands& ops, const Placement& place, const Run& sx, const Run& sy) {
  const SourcePixels pixels(*ops.src, *ops.source, *ops.dst, place, sx, sy);
  const Surface& in = pixels.Pixels();
  // Destination surface coordinate + these = coordinate in `in`.
  const std::int64_t toSrcX = sx.start - place.x.start - pixels.ShiftX();
  const std::int64_t toSrcY = sy.start - place.y.start - pixels.ShiftY();
  const std::uint32_t mask = ops.rop.IsSourceCopy() ? CopyMask(*ops.dst) : kColorMask;
  for (const RECT& part : place.parts) {
    // Trims the part to the columns and rows that have a source pixel; the rest of the destination
    // stays untouched. With toSrcX -7 and a source 20 wide, columns 7 up to 27 remain.
    const std::int64_t x0 = std::max<std::int64_t>(part.left, -toSrcX);
    const std::int64_t x1 = std::min<std::int64_t>(part.right, in.width - toSrcX);
    const std::int64_t y0 = std::max<std::int64_t>(part.top, -toSrcY);
    const std::int64_t y1 = std::min<std::int64_t>(part.bottom, in.height - toSrcY);
    // An empty row range simply ends the loop below, but an empty column range would pass
    // ApplyRopRow a zero or negative count.
    if (x0 >= x1) continue;
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint32_t* from = in.Row(static_cast<int>(y + toSrcY)) + (x0 + toSrcX);
      ApplyRopRow(ops.rop, ops.pattern, from, place.target->Row(static_cast<int>(y)) + x0,
                  static_cast<int>(x1 - x0), mask);
    }
  }
}

}  // namespace win32::gdi

using namespace win32::gdi;

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  BlitOperands ops;
  if (!ResolveOperands(dst, src, rop, ops)) return FALSE;
  // Tested after the handles are resolved, so a bad handle still fails even when a hollow brush
  // would paint nothing.
  if (!ops.draws) return TRUE;
  const Placement place = PlaceDestination(*ops.dst, x, y, w, h);
  if (!ops.rop.UsesSource()) {
    FillPlacement(place, ops.rop, ops.pattern);
    return TRUE;
  }
  // One extent serves both rectangles, so a negative one moves both and mirrors neither.
  const Offset so = SurfaceOffset(*ops.src);
  BlitBlock(ops, place, SourceRun(xs, so.x, w), SourceRun(ys, so.y, h));
  return TRUE;
}
