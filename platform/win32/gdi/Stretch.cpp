// StretchBlt: destination-driven scaling in the destination DC's stretch mode.
#include "win32/gdi/Blit.h"
#include "win32/gdi/Resample.h"

using namespace win32::gdi;

namespace {

Filter FilterFor(int stretchMode) {
  switch (stretchMode) {
    case BLACKONWHITE:
      return Filter::CombineAnd;
    case WHITEONBLACK:
      return Filter::CombineOr;
    case HALFTONE:
      return Filter::Average;
    default:
      return Filter::Nearest;
  }
}

// The starts are ignored because a pure shift needs no scaling. Two reversed runs of equal length
// match as well, since their mirrorings cancel out.
bool SameShape(const Run& a, const Run& b) {
  return a.length == b.length && a.reversed == b.reversed;
}

}  // namespace

// Extents follow NormalizeExtent: -w at x covers x-w+1 .. x. A run whose sign differs from its
// partner's is mirrored. A zero extent draws nothing and succeeds.
BOOL StretchBlt(HDC dst, int xd, int yd, int wd, int hd, HDC src, int xs, int ys, int ws, int hs,
                DWORD rop) {
  BlitOperands ops;
  if (!ResolveOperands(dst, src, rop, ops)) return FALSE;
  if (!ops.draws) return TRUE;
  const Placement place = PlaceDestination(*ops.dst, xd, yd, wd, hd);
  // Tested before the source extents, so a raster operation that ignores the source still fills
  // the destination when ws or hs is 0.
  if (!ops.rop.UsesSource()) {
    FillPlacement(place, ops.rop, ops.pattern);
    return TRUE;
  }
  if (ws == 0 || hs == 0 || place.parts.empty()) return TRUE;
  const Offset so = SurfaceOffset(*ops.src);
  const Run sx = SourceRun(xs, so.x, ws), sy = SourceRun(ys, so.y, hs);
  if (SameShape(sx, place.x) && SameShape(sy, place.y)) {
    BlitBlock(ops, place, sx, sy);
    return TRUE;
  }

  // Must outlive the Resample call: `in` may refer to the copy held inside this object.
  const SourcePixels pixels(*ops.src, *ops.source, *ops.dst, place, sx, sy);
  const Surface& in = pixels.Pixels();
  // Moves the runs into the coordinates of `in`. A run starting at 10 in a copy with shift 10
  // starts at 0; one starting at -5 has shift 0 and stays at -5, so PlanAxis leaves out the part
  // that lies off the surface.
  const Run px{sx.start - pixels.ShiftX(), sx.length, sx.reversed};
  const Run py{sy.start - pixels.ShiftY(), sy.length, sy.reversed};
  const RECT visible = place.VisibleBounds();
  const Filter filter = FilterFor(ops.dst->attrs.stretchMode);
  const AxisPlan xplan = PlanAxis(filter, place.x, px, visible.left, visible.right, in.width);
  const AxisPlan yplan = PlanAxis(filter, place.y, py, visible.top, visible.bottom, in.height);
  const std::uint32_t mask = ops.rop.IsSourceCopy() ? CopyMask(*ops.dst) : kColorMask;
  Surface& target = *place.target;
  Resample(in, xplan, yplan, filter, place.parts,
           [&](int y, int x, const std::uint32_t* row, int n) {
             ApplyRopRow(ops.rop, ops.pattern, row, target.Row(y) + x, n, mask);
           });
  return TRUE;
}
