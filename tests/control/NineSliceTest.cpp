// NineSliceBlt on pixels: corners copied 1:1, edges stretched along their length, the centre
// both ways; no clamping when the destination is smaller than the two margins.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "control/ZestListBox.h"
#include "win32/gdi/GdiObjects.h"

namespace {

constexpr TColor kBackground = 0x00123456;

// Every source pixel has its own colour: red = 30·x, green = 30·y.
TColor SourceColor(int x, int y) {
  return static_cast<TColor>(RGB(30 * x, 30 * y, 200));
}

class NineSliceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_unique<TBitmap>();
    source_->SetSize(7, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) source_->Canvas()->SetPixels(x, y, SourceColor(x, y));
  }

  std::unique_ptr<TBitmap> Destination(int width, int height) {
    auto dest = std::make_unique<TBitmap>();
    dest->SetSize(width, height);
    dest->Canvas()->Brush()->SetColor(kBackground);
    dest->Canvas()->FillRect(Rect(0, 0, width, height));
    return dest;
  }

  void Slice(TBitmap* dest, int margin, bool centre) {
    NineSliceBlt(dest->Canvas()->Handle(), 0, 0, dest->Width(), dest->Height(),
                 source_->Canvas()->Handle(), 0, 0, 7, 7, margin, margin, centre);
  }

  std::unique_ptr<TBitmap> source_;
};

// The pieces and their order, for a destination at (10, 20) of 100 x 40 and a source at (1, 2)
// of 17 x 20 with margins 3 and 4.
TEST(NineSlicePieces, FollowTheTableInOrder) {
  const std::array<TSlicePiece, 9> expected{{
      {false, {1, 2, 3, 4}, {10, 20, 3, 4}},     // top-left corner
      {false, {15, 2, 3, 4}, {107, 20, 3, 4}},   // top-right corner
      {false, {1, 18, 3, 4}, {10, 56, 3, 4}},    // bottom-left corner
      {false, {15, 18, 3, 4}, {107, 56, 3, 4}},  // bottom-right corner
      {true, {1, 6, 3, 12}, {10, 24, 3, 32}},    // left edge
      {true, {4, 2, 11, 4}, {13, 20, 94, 4}},    // top edge
      {true, {15, 6, 3, 12}, {107, 24, 3, 32}},  // right edge
      {true, {4, 18, 11, 4}, {13, 56, 94, 4}},   // bottom edge
      {true, {4, 6, 11, 12}, {13, 24, 94, 32}},  // centre
  }};
  EXPECT_EQ(NineSlicePieces({10, 20, 100, 40}, {1, 2, 17, 20}, 3, 4), expected);
  // Too small a destination: nothing clamped, the middle pieces get negative extents.
  const auto small = NineSlicePieces({0, 0, 4, 5}, {0, 0, 17, 20}, 3, 3);
  EXPECT_EQ(small[1].Dest, (TSliceRect{1, 0, 3, 3}));
  EXPECT_EQ(small[5].Dest, (TSliceRect{3, 0, -2, 3}));
  EXPECT_EQ(small[8].Dest, (TSliceRect{3, 3, -2, -1}));
}

// Margins and extents at the ends of the int range: sums stop at the range's ends instead of
// wrapping (the sanitized build fails on any wrap), and drawing with them paints within bounds.
TEST(NineSlicePieces, SumsStopAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    TSliceRect dest;
    int margin;
    int rightX;     // the top-right corner's destination X: X + W - margin
    int edgeWidth;  // the top edge's destination width: W - 2 * margin
    int edgeX;      // the top edge's destination X: X + margin
  };
  const Case cases[] = {
      {{0, 0, 100, 20}, kMax, 100 - kMax, kMin, kMax},
      {{0, 0, 100, 20}, -kMax, kMax, kMax, -kMax},
      {{0, 0, 100, 20}, kMin, kMax, kMax, kMin},
      {{0, 0, kMax, 20}, 2, kMax - 2, kMax - 4, 2},
      {{kMax, 0, kMax, 20}, -5, kMax, kMax, kMax - 5},
      {{kMin, 0, 10, 20}, 20, kMin, -30, kMin + 20},
  };
  for (const Case& c : cases) {
    const auto pieces = NineSlicePieces(c.dest, {0, 0, 17, 20}, c.margin, c.margin);
    SCOPED_TRACE(testing::Message() << c.dest.X << " " << c.dest.Width << " " << c.margin);
    EXPECT_EQ(pieces[1].Dest.X, c.rightX);
    EXPECT_EQ(pieces[5].Dest.Width, c.edgeWidth);
    EXPECT_EQ(pieces[5].Dest.X, c.edgeX);
  }
  TBitmap dest;
  dest.SetSize(8, 8);
  TBitmap source;
  source.SetSize(7, 7);
  for (const int margin : {kMax, -kMax, kMin})
    NineSliceBlt(dest.Canvas()->Handle(), 0, 0, kMax, 8, source.Canvas()->Handle(), 0, 0, 7, 7,
                 margin, margin, true);
}

// On a denser screen the destination's corners are larger than the source's: the source corners
// stay 3 x 4 and stretch into 6 x 8, and every edge and the centre start past the larger corners.
TEST(NineSlicePieces, DestinationCornersOfTheirOwnSize) {
  const std::array<TSlicePiece, 9> expected{{
      {true, {1, 2, 3, 4}, {10, 20, 6, 8}},
      {true, {15, 2, 3, 4}, {104, 20, 6, 8}},
      {true, {1, 18, 3, 4}, {10, 52, 6, 8}},
      {true, {15, 18, 3, 4}, {104, 52, 6, 8}},
      {true, {1, 6, 3, 12}, {10, 28, 6, 24}},
      {true, {4, 2, 11, 4}, {16, 20, 88, 8}},
      {true, {15, 6, 3, 12}, {104, 28, 6, 24}},
      {true, {4, 18, 11, 4}, {16, 52, 88, 8}},
      {true, {4, 6, 11, 12}, {16, 28, 88, 24}},
  }};
  EXPECT_EQ(NineSlicePieces({10, 20, 100, 40}, {1, 2, 17, 20}, 3, 4, 6, 8), expected);
  EXPECT_EQ(NineSlicePieces({10, 20, 100, 40}, {1, 2, 17, 20}, 3, 4, 3, 4),
            NineSlicePieces({10, 20, 100, 40}, {1, 2, 17, 20}, 3, 4))
      << "corners of the same size are copied 1:1 as before";
}

TEST_F(NineSliceTest, SameSizeIsAPlainCopy) {
  auto dest = Destination(7, 7);
  Slice(dest.get(), 2, true);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      ASSERT_EQ(dest->Canvas()->Pixels(x, y), SourceColor(x, y)) << x << "," << y;
}

// Corners keep their pixels, edges stretch along their length only, the centre both ways.
TEST_F(NineSliceTest, LargerDestinationKeepsCornersAndEdgeThickness) {
  auto dest = Destination(20, 15);
  Slice(dest.get(), 2, true);
  TCanvas* c = dest->Canvas();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(c->Pixels(x, y), SourceColor(x, y));
      EXPECT_EQ(c->Pixels(18 + x, y), SourceColor(5 + x, y));
      EXPECT_EQ(c->Pixels(x, 13 + y), SourceColor(x, 5 + y));
      EXPECT_EQ(c->Pixels(18 + x, 13 + y), SourceColor(5 + x, 5 + y));
    }
  for (int y = 2; y < 13; ++y) {
    // Left and right edges: their columns unchanged, rows from the source's middle rows.
    const TColor left = c->Pixels(1, y), right = c->Pixels(19, y);
    EXPECT_EQ(GetRValue(left), 30);
    EXPECT_EQ(GetRValue(right), 180);
    EXPECT_GE(GetGValue(left), 60);
    EXPECT_LE(GetGValue(left), 120);
  }
  for (int x = 2; x < 18; ++x) {
    EXPECT_EQ(GetGValue(c->Pixels(x, 0)), 0) << "top edge keeps its row";
    EXPECT_EQ(GetGValue(c->Pixels(x, 14)), 180) << "bottom edge keeps its row";
  }
  for (int y = 2; y < 13; ++y)
    for (int x = 2; x < 18; ++x) {
      const TColor p = c->Pixels(x, y);
      ASSERT_TRUE(GetRValue(p) >= 60 && GetRValue(p) <= 120 && GetGValue(p) >= 60 &&
                  GetGValue(p) <= 120)
          << "centre from the source's centre at " << x << "," << y;
    }
}

TEST_F(NineSliceTest, ZeroMarginsStretchTheWholeSource) {
  auto sliced = Destination(21, 14);
  Slice(sliced.get(), 0, true);
  auto stretched = Destination(21, 14);
  StretchBlt(stretched->Canvas()->Handle(), 0, 0, 21, 14, source_->Canvas()->Handle(), 0, 0, 7, 7,
             SRCCOPY);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 21; ++x)
      ASSERT_EQ(sliced->Canvas()->Pixels(x, y), stretched->Canvas()->Pixels(x, y));
}

TEST_F(NineSliceTest, WithoutTheCentreTheMiddleKeepsWhatWasThere) {
  auto dest = Destination(12, 10);
  Slice(dest.get(), 2, false);
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 10; ++x) ASSERT_EQ(dest->Canvas()->Pixels(x, y), kBackground);
  EXPECT_EQ(dest->Canvas()->Pixels(0, 0), SourceColor(0, 0));
  EXPECT_NE(dest->Canvas()->Pixels(1, 5), kBackground);
}

// A destination narrower and lower than both margins: the right and bottom pieces, drawn later,
// overlap the left and top ones; pieces with negative extents draw nothing harmful.
TEST_F(NineSliceTest, SmallDestinationLetsLaterCornersCoverEarlierOnes) {
  auto dest = Destination(3, 3);
  Slice(dest.get(), 2, true);
  TCanvas* c = dest->Canvas();
  EXPECT_EQ(c->Pixels(0, 0), SourceColor(0, 0));
  EXPECT_EQ(c->Pixels(1, 0), SourceColor(5, 0)) << "top-right corner drawn over the top-left";
  EXPECT_EQ(c->Pixels(0, 1), SourceColor(0, 5)) << "bottom-left corner drawn over the top-left";
  EXPECT_EQ(c->Pixels(1, 1), SourceColor(5, 5)) << "bottom-right corner";
  EXPECT_NE(c->Pixels(2, 2), SourceColor(6, 6)) << "the edges and centre, drawn mirrored, cover it";

  // Also the extremes go to the transfers unchecked, without harm.
  NineSliceBlt(c->Handle(), -5, -5, 0, 0, source_->Canvas()->Handle(), 0, 0, 7, 7, 100, 100, true);
  const TColor before = c->Pixels(1, 1);
  NineSliceBlt(c->Handle(), 0, 0, 3, 3, nullptr, 0, 0, 7, 7, 1, 1, true);
  EXPECT_EQ(c->Pixels(1, 1), before) << "no source context: every transfer fails";
}

}  // namespace
