// Scaling geometry without pixels: extent normalisation and the per-axis sample tables.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "win32/gdi/Resample.h"

using namespace win32::gdi;

namespace {

// Inside a test body "Run" names the test's own method.
using PixelRun = win32::gdi::Run;

// Flattens the table into one source index per destination pixel built, so a single comparison
// checks both the values and how many entries there are.
std::vector<int> Starts(const AxisPlan& plan) {
  std::vector<int> v;
  for (const Tap& t : plan.taps) v.push_back(t.start);
  return v;
}

// The number of source pixels each destination pixel reads, in the same order as Starts.
std::vector<int> Counts(const AxisPlan& plan) {
  std::vector<int> v;
  for (const Tap& t : plan.taps) v.push_back(t.count);
  return v;
}

TEST(NormalizeExtentTest, NegativeExtentEndsAtOrigin) {
  // A negative extent runs backwards and includes its origin, so start is origin + extent + 1: 4 -
  // 3 + 1 = 2. The INT_MIN row gives a start of 2 * INT_MIN + 1 and a length of 2^31, neither of
  // which fits an int.
  struct Case {
    std::int64_t origin, extent;
    PixelRun expected;
  } cases[] = {
      {4, 3, {4, 3, false}},
      {4, -3, {2, 3, true}},  // covers 2, 3, 4
      {0, 0, {0, 0, false}},
      {0, -1, {0, 1, true}},
      {INT_MIN, INT_MIN, {std::int64_t{INT_MIN} * 2 + 1, std::int64_t{1} << 31, true}},
  };
  for (const Case& c : cases) {
    const PixelRun r = NormalizeExtent(c.origin, c.extent);
    EXPECT_EQ(r.start, c.expected.start) << c.origin << " " << c.extent;
    EXPECT_EQ(r.length, c.expected.length) << c.origin << " " << c.extent;
    EXPECT_EQ(r.reversed, c.expected.reversed) << c.origin << " " << c.extent;
  }
}

TEST(PlanAxisTest, NearestSamplesUnderPixelCentres) {
  // The source index is the destination pixel's centre, scaled and rounded down. Shrinking 3 to 2
  // gives 0.5 * 1.5 = 0.75 and 1.5 * 1.5 = 2.25, hence 0 and 2. Mirroring reverses the list, and
  // reversing both runs cancels out.
  struct Case {
    const char* name;
    PixelRun dst, src;
    std::vector<int> expected;
  } cases[] = {
      {"enlarge 2 to 4", {0, 4}, {0, 2}, {0, 0, 1, 1}},
      {"shrink 4 to 2", {0, 2}, {0, 4}, {1, 3}},
      {"shrink 3 to 2", {0, 2}, {0, 3}, {0, 2}},
      {"identity", {5, 3}, {1, 3}, {1, 2, 3}},
      {"mirrored enlarge", {0, 4, true}, {0, 2}, {1, 1, 0, 0}},
      {"mirrored shrink", {0, 2}, {0, 4, true}, {3, 1}},
      {"both reversed: no mirror", {0, 4, true}, {0, 2, true}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    // The window from -100 to 100 and the source size of 10 are wide enough that no entry is cut
    // off here.
    const AxisPlan plan = PlanAxis(Filter::Nearest, c.dst, c.src, -100, 100, 10);
    EXPECT_EQ(plan.first, c.dst.start) << c.name;
    EXPECT_EQ(Starts(plan), c.expected) << c.name;
  }
}

TEST(PlanAxisTest, OnlyVisibleAndInsideSourceEntriesAreBuilt) {
  // A run far wider than any surface: only the visible window gets a table.
  const AxisPlan window = PlanAxis(Filter::Nearest, {-1000000000, 2000000000}, {0, 10}, 50, 53, 10);
  // The window is half open, 50 to 53, so three entries remain. Pixel 50 lies just past the middle
  // of the run, at 5.0000003 in the source.
  EXPECT_EQ(window.first, 50);
  EXPECT_EQ(Starts(window), (std::vector<int>{5, 5, 5}));

  // Source run starts one pixel before its surface and ends one past it: ends are trimmed.
  const AxisPlan trimmed = PlanAxis(Filter::Nearest, {0, 4}, {-1, 4}, 0, 4, 2);
  // The four pixels map to source -1, 0, 1 and 2, of which a surface of size 2 has only 0 and 1.
  // The first entry therefore belongs to destination pixel 1, and first has to move with it.
  EXPECT_EQ(trimmed.first, 1);
  EXPECT_EQ(Starts(trimmed), (std::vector<int>{0, 1}));

  // Source 5 to 8 lies wholly outside a surface of size 2, so the plan is empty.
  const AxisPlan none = PlanAxis(Filter::Nearest, {0, 4}, {5, 4}, 0, 4, 2);
  EXPECT_TRUE(none.taps.empty());
}

TEST(PlanAxisTest, CombineSpansPartitionTheSourceWhenShrinking) {
  const AxisPlan six = PlanAxis(Filter::CombineAnd, {0, 2}, {0, 6}, 0, 2, 6);
  EXPECT_EQ(Starts(six), (std::vector<int>{0, 3}));
  EXPECT_EQ(Counts(six), (std::vector<int>{3, 3}));
  const AxisPlan five = PlanAxis(Filter::CombineOr, {0, 2}, {0, 5}, 0, 2, 5);
  // The border between the spans is 5 / 2 rounded down, giving 0 to 1 and 2 to 4. Each source
  // pixel belongs to one span, so a thin line is neither lost nor combined twice.
  EXPECT_EQ(Starts(five), (std::vector<int>{0, 2}));
  EXPECT_EQ(Counts(five), (std::vector<int>{2, 3}));
  // Enlarging replicates.
  const AxisPlan grow = PlanAxis(Filter::CombineAnd, {0, 4}, {0, 2}, 0, 4, 2);
  EXPECT_EQ(Starts(grow), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(Counts(grow), (std::vector<int>{1, 1, 1, 1}));
}

TEST(PlanAxisTest, AverageWeightsCoverAreaOrInterpolate) {
  // Shrinking 3 to 2: the first pixel covers source [0, 1.5).
  const AxisPlan box = PlanAxis(Filter::Average, {0, 2}, {0, 3}, 0, 2, 3);
  ASSERT_EQ(box.taps.size(), 2u);
  EXPECT_EQ(box.taps[0].start, 0);
  EXPECT_EQ(box.taps[0].count, 2);
  // The pixel takes all of source 0 and half of source 1, so the weights are two thirds and one
  // third. The first is rounded down and the second receives the rest, so nothing is lost.
  EXPECT_EQ(box.weights[box.taps[0].weight], 10922u);
  EXPECT_EQ(box.weights[box.taps[0].weight + 1], kWeightOne - 10922u);

  // Enlarging 2 to 4: centres at -0.25, 0.25, 0.75, 1.25, clamped at the run's ends.
  const AxisPlan linear = PlanAxis(Filter::Average, {0, 4}, {0, 2}, 0, 4, 2);
  // The outer centres fall outside the run and read one end pixel only. The centre at 0.25 reads
  // both pixels with a quarter on the second, and the one at 0.75 has three quarters there.
  EXPECT_EQ(Starts(linear), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(Counts(linear), (std::vector<int>{1, 2, 2, 1}));
  EXPECT_EQ(linear.weights[linear.taps[1].weight + 1], kWeightOne / 4);
  EXPECT_EQ(linear.weights[linear.taps[2].weight + 1], kWeightOne * 3 / 4);

  for (const AxisPlan* plan : {&box, &linear}) {
    for (const Tap& t : plan->taps) {
      // The weights of each pixel must add up exactly, or an area of one colour would change shade
      // when scaled.
      std::uint32_t sum = 0;
      for (int k = 0; k < t.count; ++k) sum += plan->weights[t.weight + k];
      EXPECT_EQ(sum, kWeightOne);
    }
  }
}

TEST(PlanAxisTest, BilinearStaysInsideTheSourceRun) {
  // Stretching the middle pixel of a wider source must not pull in its neighbours.
  const AxisPlan plan = PlanAxis(Filter::Average, {0, 5}, {1, 1}, 0, 5, 3);
  // Samples are clamped to the run, which is just pixel 1, not to the surface, which also has
  // pixels 0 and 2.
  EXPECT_EQ(Starts(plan), (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Counts(plan), (std::vector<int>{1, 1, 1, 1, 1}));
}

TEST(PlanAxisTest, ExtremeExtentsDoNotOverflow) {
  // One more than INT_MAX, so lengths of this size need 64-bit arithmetic.
  const std::int64_t big = std::int64_t{1} << 31;
  const AxisPlan shrink = PlanAxis(Filter::Average, {0, 3}, {0, big}, 0, 3, 4);
  ASSERT_EQ(shrink.taps.size(), 1u);  // only the first destination pixel reaches the surface
  // The first pixel covers some 716 million source positions, of which only the 4 on the surface
  // are read.
  EXPECT_EQ(shrink.taps[0].count, 4);
  const AxisPlan grow = PlanAxis(Filter::Average, {8 - big, big}, {0, 3}, 0, 8, 3);  // its last 8
  // The run ends at 8, so the window shows its far right end, where each centre lies past the last
  // source centre and clamps to index 2.
  EXPECT_EQ(Starts(grow), std::vector<int>(8, 2));
  const AxisPlan nearest = PlanAxis(Filter::Nearest, {0, big}, {INT_MIN, big, true}, 0, 4, 4);
  // The source run covers INT_MIN to -1 and stops just short of the surface, so mirroring it must
  // not bring any entry in.
  EXPECT_TRUE(nearest.taps.empty());
}

}  // namespace
