#include "win32/gdi/Resample.h"

#include <algorithm>
#include <array>

#include "win32/gdi/PixelRows.h"

namespace win32::gdi {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

// How one axis is sampled; chosen per axis, so a picture may shrink in x and grow in y.
enum class Kind : std::uint8_t { Nearest, Span, Box, Linear };

Kind KindFor(Filter filter, std::int64_t s, std::int64_t d) {
  switch (filter) {
    case Filter::CombineAnd:
    case Filter::CombineOr:
      return s > d ? Kind::Span : Kind::Nearest;
    case Filter::Average:
      if (s > d) return Kind::Box;
      return s == d ? Kind::Nearest : Kind::Linear;
    case Filter::Nearest:
      break;
  }
  return Kind::Nearest;
}

// Builds the taps of one destination pixel. Extents are at most 2^31, so (2u + 1) * S and
// u * S stay below 2^63.
class AxisBuilder {
 public:
  AxisBuilder(Kind kind, bool weighted, std::int64_t s, std::int64_t d, std::int64_t srcStart,
              int sourceSize, AxisPlan& plan)
      : kind_(kind), weighted_(weighted), s_(s), d_(d), srcStart_(srcStart), plan_(plan) {
    validLo_ = std::max<std::int64_t>(0, -srcStart);
    validHi_ = std::min<std::int64_t>(s, std::int64_t{sourceSize} - srcStart);
  }

  bool AnyValid() const { return validLo_ < validHi_; }

  // Appends the taps of unmirrored destination index u; false when none is inside the source.
  bool Add(std::int64_t u) {
    switch (kind_) {
      case Kind::Nearest:
        return AddEqual(((2 * u + 1) * s_) / (2 * d_), 1);
      case Kind::Span: {
        const std::int64_t a = u * s_ / d_, b = (u + 1) * s_ / d_;
        return AddEqual(a, b - a);
      }
      case Kind::Box:
        return AddBox(u);
      case Kind::Linear:
        return AddLinear(u);
    }
    return false;
  }

 private:
  // Clips [a, a + count) to the valid source range; empty when nothing is left.
  bool Clip(std::int64_t& a, std::int64_t& b) const {
    a = std::max(a, validLo_);
    b = std::min(b, validHi_);
    return a < b;
  }

  void Push(std::int64_t a, std::int64_t count) {
    plan_.taps.push_back(Tap{static_cast<int>(srcStart_ + a), static_cast<int>(count),
                             static_cast<int>(plan_.weights.size())});
  }

  bool AddEqual(std::int64_t a, std::int64_t count) {
    std::int64_t b = a + count;
    if (!Clip(a, b)) return false;
    Push(a, b - a);
    if (weighted_) {
      const auto n = static_cast<std::uint32_t>(b - a);
      for (std::uint32_t k = 0; k < n; ++k)
        plan_.weights.push_back(kWeightOne / n + (k < kWeightOne % n ? 1 : 0));
    }
    return true;
  }

  // Destination pixel u covers [u*S, (u+1)*S) and source pixel j covers [j*D, (j+1)*D), both in
  // units of 1/D source pixels; each tap weighs its overlap.
  bool AddBox(std::int64_t u) {
    const std::int64_t lo = u * s_, hi = (u + 1) * s_;
    std::int64_t a = lo / d_, b = (hi + d_ - 1) / d_;
    if (!Clip(a, b)) return false;
    std::int64_t total = 0;
    for (std::int64_t j = a; j < b; ++j) total += std::min((j + 1) * d_, hi) - std::max(j * d_, lo);
    Push(a, b - a);
    std::uint32_t given = 0;
    for (std::int64_t j = a; j < b; ++j) {
      const std::int64_t overlap = std::min((j + 1) * d_, hi) - std::max(j * d_, lo);
      const auto w = j + 1 == b ? kWeightOne - given
                                : static_cast<std::uint32_t>(overlap * kWeightOne / total);
      plan_.weights.push_back(w);
      given += w;
    }
    return true;
  }

  // The pixel centre maps to c = (u + 0.5) * S / D - 0.5; in units of 1/(2D) that is
  // (2u + 1) * S - D. Neighbours beyond the run's ends are clamped to it, so pieces of one
  // picture stretched separately do not bleed into each other.
  bool AddLinear(std::int64_t u) {
    const std::int64_t c2 = (2 * u + 1) * s_ - d_;
    const std::int64_t j0 = FloorDiv(c2, 2 * d_);
    const std::int64_t frac = c2 - j0 * 2 * d_;
    const auto w1 = static_cast<std::uint32_t>(frac * kWeightOne / (2 * d_));
    const std::int64_t a = std::clamp<std::int64_t>(j0, 0, s_ - 1);
    const std::int64_t b = std::clamp<std::int64_t>(j0 + 1, 0, s_ - 1);
    const bool useA = a >= validLo_ && a < validHi_ && (a == b || w1 != kWeightOne);
    const bool useB = b != a && b >= validLo_ && b < validHi_ && w1 != 0;
    if (useA && useB) {
      Push(a, 2);
      plan_.weights.push_back(kWeightOne - w1);
      plan_.weights.push_back(w1);
    } else if (useA || useB) {
      Push(useA ? a : b, 1);
      plan_.weights.push_back(kWeightOne);
    } else {
      return false;
    }
    return true;
  }

  Kind kind_;
  bool weighted_;
  std::int64_t s_, d_, srcStart_;
  std::int64_t validLo_ = 0, validHi_ = 0;
  AxisPlan& plan_;
};

void SampleCombined(const Surface& source, const Tap* xt, const Tap& yt, bool useAnd,
                    std::uint32_t* out, int n) {
  std::fill(out, out + n, useAnd ? 0xFFFFFFFFu : 0u);
  for (int r = 0; r < yt.count; ++r) {
    const std::uint32_t* row = source.Row(yt.start + r);
    for (int k = 0; k < n; ++k) {
      const std::uint32_t* p = row + xt[k].start;
      std::uint32_t v = out[k];
      for (int q = 0; q < xt[k].count; ++q) v = useAnd ? (v & p[q]) : (v | p[q]);
      out[k] = v;
    }
  }
}

// Horizontal passes of recently used source rows, 8.8 fixed point per byte. Neighbouring
// destination rows share source rows (always, when enlarging), so each is filtered once.
class AverageRows {
 public:
  AverageRows(const Surface& source, const AxisPlan& xs, const Tap* xt, int n)
      : source_(source), xs_(xs), xt_(xt), n_(n) {}

  const std::uint16_t* Row(int y) {
    Slot* victim = &slots_[0];
    for (Slot& s : slots_) {
      if (s.y == y) {
        s.used = ++clock_;
        return s.values.data();
      }
      if (s.used < victim->used) victim = &s;
    }
    victim->y = y;
    victim->used = ++clock_;
    victim->values.resize(static_cast<std::size_t>(n_) * 4);
    const std::uint32_t* row = source_.Row(y);
    std::uint16_t* out = victim->values.data();
    for (int k = 0; k < n_; ++k) {
      std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      const std::uint32_t* p = row + xt_[k].start;
      const std::uint32_t* w = xs_.weights.data() + xt_[k].weight;
      for (int q = 0; q < xt_[k].count; ++q) {
        s0 += (p[q] & 0xFF) * w[q];
        s1 += ((p[q] >> 8) & 0xFF) * w[q];
        s2 += ((p[q] >> 16) & 0xFF) * w[q];
        s3 += (p[q] >> 24) * w[q];
      }
      out[4 * k] = static_cast<std::uint16_t>((s0 + 32) >> 6);
      out[4 * k + 1] = static_cast<std::uint16_t>((s1 + 32) >> 6);
      out[4 * k + 2] = static_cast<std::uint16_t>((s2 + 32) >> 6);
      out[4 * k + 3] = static_cast<std::uint16_t>((s3 + 32) >> 6);
    }
    return out;
  }

 private:
  struct Slot {
    int y = -1;
    std::uint64_t used = 0;
    std::vector<std::uint16_t> values;
  };
  const Surface& source_;
  const AxisPlan& xs_;
  const Tap* xt_;
  int n_;
  std::array<Slot, 4> slots_;
  std::uint64_t clock_ = 0;
};

// Weighted sums of 8.8 values with weights summing to 2^14, back to bytes.
constexpr std::uint32_t Pack(std::uint32_t b, std::uint32_t g, std::uint32_t r, std::uint32_t a) {
  constexpr std::uint32_t kHalf = 1u << 21;
  return ((b + kHalf) >> 22) | (((g + kHalf) >> 22) << 8) | (((r + kHalf) >> 22) << 16) |
         (((a + kHalf) >> 22) << 24);
}

// The column pass. Values are at most 255 << 8 and weights sum to 2^14, so 32 bits suffice.
// One or two rows (nearest, or enlarging) need no accumulator.
void SampleAverage(AverageRows& rows, const AxisPlan& ys, const Tap& yt,
                   std::vector<std::uint32_t>& acc, std::uint32_t* out, int n) {
  if (yt.count <= 2) {
    const std::uint16_t* h0 = rows.Row(yt.start);
    const std::uint16_t* h1 = yt.count == 2 ? rows.Row(yt.start + 1) : h0;
    const std::uint32_t w0 = ys.weights[yt.weight],
                        w1 = yt.count == 2 ? ys.weights[yt.weight + 1] : 0;
    for (int k = 0; k < n; ++k) {
      const std::uint16_t* a = h0 + 4 * k;
      const std::uint16_t* b = h1 + 4 * k;
      out[k] = Pack(a[0] * w0 + b[0] * w1, a[1] * w0 + b[1] * w1, a[2] * w0 + b[2] * w1,
                    a[3] * w0 + b[3] * w1);
    }
    return;
  }
  acc.assign(static_cast<std::size_t>(n) * 4, 0);
  for (int r = 0; r < yt.count; ++r) {
    const std::uint32_t wy = ys.weights[yt.weight + r];
    const std::uint16_t* h = rows.Row(yt.start + r);
    for (int i = 0; i < 4 * n; ++i) acc[i] += h[i] * wy;
  }
  for (int k = 0; k < n; ++k) {
    const std::uint32_t* a = acc.data() + 4 * k;
    out[k] = Pack(a[0], a[1], a[2], a[3]);
  }
}

// True when two taps of `plan` read the same source pixels with the same weights.
bool SameTap(const AxisPlan& plan, const Tap& a, const Tap& b) {
  if (a.start != b.start || a.count != b.count) return false;
  if (plan.weights.empty()) return true;
  return std::equal(plan.weights.begin() + a.weight, plan.weights.begin() + a.weight + a.count,
                    plan.weights.begin() + b.weight);
}

// True when every destination pixel reads exactly one source pixel.
bool SingleTaps(const AxisPlan& plan) {
  return std::all_of(plan.taps.begin(), plan.taps.end(), [](const Tap& t) { return t.count == 1; });
}

}  // namespace

Run NormalizeExtent(std::int64_t origin, std::int64_t extent) {
  if (extent >= 0) return Run{origin, extent, false};
  return Run{origin + extent + 1, -extent, true};
}

AxisPlan PlanAxis(Filter filter, const Run& dst, const Run& src, std::int64_t visibleLo,
                  std::int64_t visibleHi, int sourceSize) {
  AxisPlan plan;
  const std::int64_t d = dst.length, s = src.length;
  const std::int64_t lo = std::max(visibleLo, dst.start), hi = std::min(visibleHi, dst.start + d);
  plan.first = lo;
  if (d <= 0 || s <= 0 || lo >= hi || sourceSize <= 0) return plan;
  AxisBuilder builder(KindFor(filter, s, d), filter == Filter::Average, s, d, src.start, sourceSize,
                      plan);
  if (!builder.AnyValid()) return plan;
  const bool mirrored = dst.reversed != src.reversed;
  plan.taps.reserve(static_cast<std::size_t>(hi - lo));
  for (std::int64_t x = lo; x < hi; ++x) {
    const std::int64_t i = x - dst.start;
    if (builder.Add(mirrored ? d - 1 - i : i)) continue;
    if (!plan.taps.empty()) break;  // past the source's far edge: nothing further maps inside
    plan.first = x + 1;
  }
  return plan;
}

void Resample(const Surface& source, const AxisPlan& xs, const AxisPlan& ys, Filter filter,
              const std::vector<RECT>& parts, const RowSink& sink) {
  // One sample per pixel on both axes: every filter reduces to that sample.
  if (SingleTaps(xs) && SingleTaps(ys)) filter = Filter::Nearest;
  std::vector<std::uint32_t> row, acc;
  std::vector<std::int32_t> columns;
  const PixelRowKernels& kernels = PixelRows();
  for (const RECT& part : parts) {
    const std::int64_t x0 = std::max<std::int64_t>(part.left, xs.first);
    const std::int64_t x1 = std::min<std::int64_t>(part.right, xs.end());
    const std::int64_t y0 = std::max<std::int64_t>(part.top, ys.first);
    const std::int64_t y1 = std::min<std::int64_t>(part.bottom, ys.end());
    if (x0 >= x1 || y0 >= y1) continue;
    const int n = static_cast<int>(x1 - x0);
    row.resize(static_cast<std::size_t>(n));
    const Tap* xt = xs.taps.data() + (x0 - xs.first);
    AverageRows averaged(source, xs, xt, n);
    if (filter == Filter::Nearest) {
      columns.resize(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) columns[static_cast<std::size_t>(k)] = xt[k].start;
    }
    const Tap* previous = nullptr;
    for (std::int64_t y = y0; y < y1; ++y) {
      const Tap& yt = ys.taps[static_cast<std::size_t>(y - ys.first)];
      // Enlarged rows repeat their neighbour's taps: the row already made is the same again.
      if (previous && SameTap(ys, *previous, yt)) {
        sink(static_cast<int>(y), static_cast<int>(x0), row.data(), n);
        continue;
      }
      previous = &yt;
      switch (filter) {
        case Filter::Nearest:
          kernels.gather(row.data(), source.Row(yt.start), columns.data(),
                         static_cast<std::size_t>(n));
          break;
        case Filter::CombineAnd:
        case Filter::CombineOr:
          SampleCombined(source, xt, yt, filter == Filter::CombineAnd, row.data(), n);
          break;
        case Filter::Average:
          SampleAverage(averaged, ys, yt, acc, row.data(), n);
          break;
      }
      sink(static_cast<int>(y), static_cast<int>(x0), row.data(), n);
    }
  }
}

}  // namespace win32::gdi
