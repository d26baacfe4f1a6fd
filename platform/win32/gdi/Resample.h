// Scaling geometry and the scaling loop shared by StretchBlt, AlphaBlend and DrawIconEx.
// Mapping is destination-driven: every destination pixel finds the source pixels it samples, and
// the tables are built once per call for the visible destination columns and rows only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "win32/gdi/GdiObjects.h"

namespace win32::gdi {

// Pixels [start, start + length) along one axis; `reversed` when they came from a negative extent.
struct Run {
  std::int64_t start = 0;
  std::int64_t length = 0;
  bool reversed = false;
};

// A negative extent e at origin o covers o + e + 1 .. o, both included, walked from o backwards:
// the same pixels as the positive extent -e at o + e + 1, mirrored.
Run NormalizeExtent(std::int64_t origin, std::int64_t extent);

enum class Filter : std::uint8_t {
  Nearest,     // one sample, the source pixel under the destination pixel's centre
  CombineAnd,  // shrinking: AND of every source pixel the destination pixel covers
  CombineOr,   // shrinking: OR of them
  Average,     // shrinking: area-weighted box average; enlarging: bilinear, clamped to the run
};

// Sum of the weights of one destination pixel's taps.
constexpr std::uint32_t kWeightOne = 1u << 14;

// The source pixels [start, start + count) feeding one destination pixel; for Filter::Average,
// their weights are weights[weight .. weight + count).
struct Tap {
  int start = 0;
  int count = 0;
  int weight = 0;
};

// Taps for destination pixels first .. first + taps.size() - 1 (destination coordinates). Pixels
// whose source lies wholly outside the source surface are left out; by monotony that only trims
// the ends.
struct AxisPlan {
  std::int64_t first = 0;
  std::vector<Tap> taps;
  std::vector<std::uint32_t> weights;

  std::int64_t end() const { return first + static_cast<std::int64_t>(taps.size()); }
};

// Maps the destination run onto the source run for destination pixels in [visibleLo, visibleHi).
// Source pixels are valid in [0, sourceSize). Mirrors when exactly one of the runs is reversed;
// a mirrored result is the exact flip of the unmirrored one.
AxisPlan PlanAxis(Filter filter, const Run& dst, const Run& src, std::int64_t visibleLo,
                  std::int64_t visibleHi, int sourceSize);

// Receives one resampled row piece: destination pixels (x .. x + count - 1, y).
using RowSink = std::function<void(int y, int x, const std::uint32_t* pixels, int count)>;

// Resamples `source` through the two plans for every destination pixel inside `parts` (surface
// rectangles) and hands the rows to `sink`. All four bytes of a pixel are filtered.
void Resample(const Surface& source, const AxisPlan& xs, const AxisPlan& ys, Filter filter,
              const std::vector<RECT>& parts, const RowSink& sink);

}  // namespace win32::gdi
