#include "win32/gdi/Stroke.h"

#include <algorithm>
#include <cstdlib>

namespace win32::gdi {

namespace {

__extension__ typedef __int128 Wide;

// On/off runs of the cosmetic styled pens, as a repeating bit pattern.
struct Dashes {
  std::uint32_t bits;
  int period;
};

Dashes Pattern(std::initializer_list<int> runs) {
  Dashes d{0, 0};
  bool on = true;
  for (int run : runs) {
    for (int k = 0; k < run; ++k, ++d.period)
      if (on) d.bits |= 1u << d.period;
    on = !on;
  }
  return d;
}

Dashes DashesFor(int style) {
  switch (style) {
    case PS_DASH:
      return Pattern({18, 6});
    case PS_DOT:
      return Pattern({3, 3});
    case PS_DASHDOT:
      return Pattern({9, 6, 3, 6});
    case PS_DASHDOTDOT:
      return Pattern({9, 3, 3, 3, 3, 3});
    default:
      return Dashes{1, 1};
  }
}

// The pixels of a segment in surface coordinates: pixel i (0 <= i < n) steps once along the
// major axis and rounds the minor axis to the nearest pixel.
class LineWalk {
 public:
  LineWalk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
      : x0_(x0), y0_(y0), sx_(x1 >= x0 ? 1 : -1), sy_(y1 >= y0 ? 1 : -1) {
    const std::int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    majorX_ = dx >= dy;
    major_ = majorX_ ? dx : dy;
    minor_ = majorX_ ? dy : dx;
  }

  std::int64_t Count() const { return major_; }
  std::int64_t X(std::int64_t i) const { return x0_ + sx_ * (majorX_ ? i : Minor(i)); }
  std::int64_t Y(std::int64_t i) const { return y0_ + sy_ * (majorX_ ? Minor(i) : i); }

  // The pixels whose Y lies in [lo, hi], as [first, last]; empty when first > last.
  void RowRange(std::int64_t lo, std::int64_t hi, std::int64_t& first, std::int64_t& last) const {
    // T(i) = sy * (Y(i) - y0) never decreases with i.
    const std::int64_t tlo = sy_ > 0 ? lo - y0_ : y0_ - hi, thi = sy_ > 0 ? hi - y0_ : y0_ - lo;
    first = FirstWhere([&](std::int64_t i) { return T(i) >= tlo; });
    last = FirstWhere([&](std::int64_t i) { return T(i) > thi; }) - 1;
  }

  bool MajorX() const { return majorX_; }
  int StepX() const { return static_cast<int>(sx_); }

 private:
  std::int64_t Minor(std::int64_t i) const {
    return static_cast<std::int64_t>((Wide{2} * i * minor_ + major_) / (Wide{2} * major_));
  }
  std::int64_t T(std::int64_t i) const { return majorX_ ? Minor(i) : i; }

  template <class Pred>
  std::int64_t FirstWhere(Pred pred) const {
    std::int64_t lo = 0, hi = major_;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (pred(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }

  std::int64_t x0_, y0_, sx_, sy_;
  bool majorX_ = true;
  std::int64_t major_ = 0, minor_ = 0;
};

void Paint(const StrokePen& pen, std::uint32_t pixel, std::uint32_t* at, int n) {
  ApplyRopRow(pen.rop, pixel, nullptr, at, n, kColorMask);
}

// Width 1: every pixel of the row, honouring the dash pattern.
void StrokeRowThin(Surface& target, const StrokePen& pen, const LineWalk& walk, const RECT& part,
                   std::int64_t y, std::int64_t first, std::int64_t last, std::int64_t phase) {
  if (walk.MajorX()) {
    // X(i) = x0 + sx * i: keep the i that land inside the part.
    const std::int64_t a = walk.X(0);
    const std::int64_t lo = walk.StepX() > 0 ? part.left - a : a - (part.right - 1);
    const std::int64_t hi = walk.StepX() > 0 ? part.right - 1 - a : a - part.left;
    first = std::max(first, lo);
    last = std::min(last, hi);
  }
  std::uint32_t* row = target.Row(static_cast<int>(y));
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t x = walk.X(i);
    if (x < part.left || x >= part.right) continue;
    const bool on = (pen.dashes >> ((phase + i) % pen.period)) & 1;
    if (on)
      Paint(pen, pen.pixel, row + x, 1);
    else if (pen.fillGaps)
      Paint(pen, pen.gapPixel, row + x, 1);
  }
}

}  // namespace

bool SelectedPen(DCObject& dc, StrokePen& out) {
  ObjectTable& t = Objects();
  const PenObject* pen = t.Get<PenObject>(dc.attrs.pen);
  if (!pen) return false;
  out = StrokePen{};
  out.visible = pen->style != PS_NULL;
  out.width = std::max(pen->width, 1);
  out.insideFrame = pen->style == PS_INSIDEFRAME;
  const COLORREF color = dc.attrs.pen == t.Stock(DC_PEN) ? dc.attrs.dcPenColor : pen->color;
  out.pixel = ColorToPixel(color);
  out.rop = RopFromBinary(dc.attrs.rop2);
  // Styles only apply to one-pixel pens; wider ones draw solid.
  const Dashes d = out.width == 1 ? DashesFor(pen->style) : Dashes{1, 1};
  out.dashes = d.bits;
  out.period = d.period;
  out.fillGaps = dc.attrs.bkMode == OPAQUE;
  out.gapPixel = ColorToPixel(dc.attrs.bkColor);
  return true;
}

void StrokeSegment(DCObject& dc, const StrokePen& pen, POINT a, POINT b, std::int64_t& phase) {
  const Offset o = SurfaceOffset(dc);
  const LineWalk walk(a.x + o.x, a.y + o.y, b.x + o.x, b.y + o.y);
  const std::int64_t n = walk.Count();
  if (n == 0 || !pen.visible) return;
  const std::int64_t w = pen.width, h = w / 2;
  // A pixel at (X, Y) paints [X - h, X - h + w) x [Y - h, Y - h + w).
  const RECT logical{ClampToLong(std::int64_t{std::min(a.x, b.x)} - h),
                     ClampToLong(std::int64_t{std::min(a.y, b.y)} - h),
                     ClampToLong(std::int64_t{std::max(a.x, b.x)} - h + w),
                     ClampToLong(std::int64_t{std::max(a.y, b.y)} - h + w)};
  Surface* target = TargetOf(dc);
  if (!target) return;
  for (const RECT& part : VisibleParts(dc, logical)) {
    for (std::int64_t y = part.top; y < part.bottom; ++y) {
      std::int64_t first = 0, last = -1;
      walk.RowRange(y + h - w + 1, y + h, first, last);
      if (first > last) continue;
      if (w == 1) {
        StrokeRowThin(*target, pen, walk, part, y, first, last, phase);
        continue;
      }
      const std::int64_t xa = walk.X(first), xb = walk.X(last);
      const std::int64_t x0 = std::max<std::int64_t>(std::min(xa, xb) - h, part.left);
      const std::int64_t x1 = std::min<std::int64_t>(std::max(xa, xb) - h + w, part.right);
      if (x0 < x1)
        Paint(pen, pen.pixel, target->Row(static_cast<int>(y)) + x0, static_cast<int>(x1 - x0));
    }
  }
  phase = (phase + n) % pen.period;
}

}  // namespace win32::gdi
