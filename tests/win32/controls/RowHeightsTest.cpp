// Row heights and row tops: the lazily extended Fenwick tree against plain prefix sums.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "win32/controls/RowHeights.h"

using win32::controls::RowHeights;

namespace {

// The naive reference: the row containing y by a linear walk.
int NaiveRowAt(const std::vector<int>& h, std::int64_t y) {
  // Without this check a negative y would pass the first comparison below and be reported as a
  // row.
  if (y < 0) return -1;
  std::int64_t top = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    // Rows are half-open, so y equal to a row's bottom belongs to a later row, and a zero-height
    // row never matches.
    if (y < top + h[i]) return static_cast<int>(i);
    top += h[i];
  }
  return -1;
}

// Runs the index one past the last row, because Top(Count()) must equal the total height.
void ExpectSame(const RowHeights& rows, const std::vector<int>& h) {
  ASSERT_EQ(rows.Count(), static_cast<int>(h.size()));
  std::int64_t top = 0;
  for (std::size_t i = 0; i <= h.size(); ++i) {
    ASSERT_EQ(rows.Top(static_cast<int>(i)), top) << "row " << i;
    if (i < h.size()) {
      ASSERT_EQ(rows.Height(static_cast<int>(i)), h[i]);
      top += h[i];
    }
  }
  // The last three candidates, top to top + 2, always include one probe at this step of 3, so
  // positions before the first row and past the last are both tried.
  for (std::int64_t y = -2; y <= top + 2; y += 3) ASSERT_EQ(rows.RowAt(y), NaiveRowAt(h, y)) << y;
}

TEST(RowHeightsTest, UniformRowsShareOneHeight) {
  // With height 13, row 1 covers 13 to 25 and row 2 starts at 26; five rows end at 65, which is
  // already outside.
  RowHeights rows(RowHeights::Kind::Uniform, 13);
  for (int i = 0; i < 5; ++i) rows.Insert(i, 99);  // the height argument is ignored
  EXPECT_EQ(rows.Top(3), 39);
  EXPECT_EQ(rows.Total(), 65);
  EXPECT_EQ(rows.RowAt(25), 1);
  EXPECT_EQ(rows.RowAt(26), 2);
  EXPECT_EQ(rows.RowAt(65), -1);
  rows.SetDefaultHeight(20);
  EXPECT_EQ(rows.Height(4), 20);
  EXPECT_EQ(rows.Total(), 100);
  rows.Set(1, 50);  // no per-row heights in a uniform box
  EXPECT_EQ(rows.Height(1), 20);
  EXPECT_EQ(rows.Height(5), 0);
  // With a zero height no row contains any position, so the lookup must answer -1 rather than
  // divide by the height.
  rows.SetDefaultHeight(0);
  EXPECT_EQ(rows.RowAt(0), -1);
}

TEST(RowHeightsTest, VariableRowsMatchPrefixSumsUnderRandomEdits) {
  RowHeights rows(RowHeights::Kind::Variable, 16);
  std::vector<int> h;
  std::mt19937 rng(12345);
  for (int step = 0; step < 600; ++step) {
    const int op = static_cast<int>(rng() % 10);
    const int height = static_cast<int>(rng() % 40);  // zero-height rows included
    // An empty list forces an append, since the other branches take a remainder by h.size().
    if (op < 4 || h.empty()) {
      rows.Insert(static_cast<int>(h.size()), height);
      h.push_back(height);
    } else if (op < 6) {
      const int at = static_cast<int>(rng() % (h.size() + 1));
      rows.Insert(at, height);
      h.insert(h.begin() + at, height);
    } else if (op < 8) {
      const int at = static_cast<int>(rng() % h.size());
      rows.Set(at, height);
      h[static_cast<std::size_t>(at)] = height;
    } else {
      const int at = static_cast<int>(rng() % h.size());
      rows.Erase(at);
      h.erase(h.begin() + at);
    }
    // Query only now and then, so that several edits pile up on a stale tree.
    if (step % 7 == 0) ExpectSame(rows, h);
  }
  // The last check in the loop is at step 595, so this one covers the edits of steps 596 to 599.
  ExpectSame(rows, h);
}

TEST(RowHeightsTest, InvalidRowsAreIgnored) {
  RowHeights rows(RowHeights::Kind::Variable, 16);
  rows.Insert(0, 10);
  rows.Set(-1, 5);
  rows.Set(1, 5);
  rows.Erase(7);
  rows.Insert(50, 20);  // clamped: appended
  EXPECT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.Height(1), 20);
  // Tops are clamped at both ends: rows before the first give 0, rows past the last give the
  // total, 10 + 20.
  EXPECT_EQ(rows.Top(-3), 0);
  EXPECT_EQ(rows.Top(99), 30);
  rows.Clear();
  EXPECT_EQ(rows.Total(), 0);
  EXPECT_EQ(rows.RowAt(0), -1);
}

TEST(RowHeightsTest, HeightsAboveTheStoredRangeAreKeptAsItsTop) {
  RowHeights rows(RowHeights::Kind::Variable, 16);
  rows.Insert(0, 70000);
  rows.Insert(1, -5);
  rows.Insert(2, 3);
  EXPECT_EQ(rows.Height(0), 65535);
  EXPECT_EQ(rows.Height(1), 0);
  EXPECT_EQ(rows.Top(2), 65535);
  // Row 1 has no height and shares its top with row 2, so the lookup must skip it.
  EXPECT_EQ(rows.RowAt(65535), 2);
}

}  // namespace
