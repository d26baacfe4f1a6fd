// StretchBlt on small known pictures: every stretch mode shrinking and enlarging, mirroring,
// zero extents, partial overlap with either surface, extreme arguments.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

// Fixture for the tests below. GdiTest supplies the destination, canvas and dc(); the helpers here
// build one-row sources and read back the start of the destination.
class StretchTest : public GdiTest {
 protected:
  // One row of pixels as a source canvas.
  Canvas Row(std::vector<std::uint32_t> pixels) {
    // The canvas is made as wide as the vector is long and one pixel high, so swapping in the
    // caller's vector keeps the surface's width times height equal to its pixel count.
    Canvas c = MakeCanvas(static_cast<int>(pixels.size()), 1);
    c.surface->pixels = std::move(pixels);
    return c;
  }

  // Copies the first n stored pixels, so n must not exceed the canvas width if the result is to be
  // row 0 alone.
  std::vector<std::uint32_t> FirstRow(int n) {
    return std::vector<std::uint32_t>(canvas.surface->pixels.begin(),
                                      canvas.surface->pixels.begin() + n);
  }
};

TEST_F(StretchTest, NewDcDefaultsToBlackOnWhite) {
  EXPECT_EQ(GetStretchBltMode(dc()), BLACKONWHITE);
}

// Halving maps each destination pixel to two source pixels: AND gives black and blue, OR gives
// yellow and white, and averaging red with green gives 0x808000 because 127.5 rounds up to 0x80.
// COLORONCOLOR keeps b and d because it samples at the destination pixel's centre: (0 + 0.5) * 4 /
// 2 = 1 and (1 + 0.5) * 4 / 2 = 3. Enlarging has nothing to combine, so the three modes other than
// HALFTONE agree.
TEST_F(StretchTest, ModesWhenShrinkingAndEnlargingOneRow) {
  const std::uint32_t a = kRed, b = kGreen, c = kBlue, d = kWhite;
  Canvas four = Row({a, b, c, d});
  Canvas two = Row({kBlack, kWhite});
  struct Case {
    int mode;
    const Canvas* src;
    int dstWidth;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {COLORONCOLOR, &four, 2, {b, d}},
      {BLACKONWHITE, &four, 2, {a & b, c & d}},
      {WHITEONBLACK, &four, 2, {a | b, c | d}},
      {HALFTONE, &four, 2, {0x808000, 0x8080FF}},
      {COLORONCOLOR, &two, 4, {kBlack, kBlack, kWhite, kWhite}},
      {BLACKONWHITE, &two, 4, {kBlack, kBlack, kWhite, kWhite}},
      {WHITEONBLACK, &two, 4, {kBlack, kBlack, kWhite, kWhite}},
      {HALFTONE, &two, 4, {kBlack, 0x404040, 0xBFBFBF, kWhite}},  // bilinear
  };
  for (const Case& t : cases) {
    // A colour that is in none of the expected rows, so an unwritten pixel or a write past the
    // right edge shows up.
    canvas.Fill(0x123456);
    SetStretchBltMode(dc(), t.mode);
    const int srcWidth = t.src->surface->width;
    EXPECT_TRUE(StretchBlt(dc(), 0, 0, t.dstWidth, 1, t.src->dc, 0, 0, srcWidth, 1, SRCCOPY));
    EXPECT_EQ(FirstRow(t.dstWidth), t.expected) << "mode " << t.mode << " width " << t.dstWidth;
    EXPECT_EQ(canvas.At(t.dstWidth, 0), 0x123456u) << "mode " << t.mode;
  }
}

// One destination pixel covers the whole 2 by 2 source. The centre sample is (1, 1), which is
// white; each channel is set in two of the four pixels, so AND clears it, OR sets it and the
// average is 127.5, rounded to 0x80.
TEST_F(StretchTest, ShrinkingCombinesRowsToo) {
  Canvas src = MakeCanvas(2, 2);
  src.At(0, 0) = kRed;
  src.At(1, 0) = kGreen;
  src.At(0, 1) = kBlue;
  src.At(1, 1) = kWhite;
  struct Case {
    int mode;
    std::uint32_t expected;
  } cases[] = {
      {COLORONCOLOR, kWhite}, {BLACKONWHITE, kBlack}, {WHITEONBLACK, kWhite}, {HALFTONE, 0x808080}};
  for (const Case& t : cases) {
    SetStretchBltMode(dc(), t.mode);
    canvas.At(0, 0) = 0x123456;
    EXPECT_TRUE(StretchBlt(dc(), 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), t.expected) << "mode " << t.mode;
  }
}

TEST_F(StretchTest, HalftoneDoesNotBleedAcrossPieceEdges) {
  // A nine-slice stretches one piece of a picture at a time; its neighbours must not leak in.
  Canvas src = Row({kRed, kGreen, kBlue});
  SetStretchBltMode(dc(), HALFTONE);
  // Interpolation has to clamp to the source rectangle, not to the surface. With only the green
  // pixel selected, clamping to the surface would mix red into the left pixels and blue into the
  // right ones.
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 7, 1, src.dc, 1, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(FirstRow(7), std::vector<std::uint32_t>(7, kGreen));
}

TEST_F(StretchTest, EqualSizesCopyLikeBitBlt) {
  Canvas src = MakeCanvas(5, 4);
  // A different value in each pixel, so a shift by one row or column cannot go unnoticed.
  for (std::size_t i = 0; i < src.surface->pixels.size(); ++i)
    src.surface->pixels[i] = static_cast<std::uint32_t>(i * 977);
  for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
    SetStretchBltMode(dc(), mode);
    canvas.Fill(kWhite);
    StretchBlt(dc(), 2, 1, 5, 4, src.dc, 0, 0, 5, 4, SRCCOPY);
    const std::vector<std::uint32_t> stretched = canvas.Pixels();
    // Starting again from the same white lets the whole canvases be compared, including what lies
    // outside the 5 by 4 block.
    canvas.Fill(kWhite);
    BitBlt(dc(), 2, 1, 5, 4, src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixels(), stretched) << "mode " << mode;
  }
}

// A negative extent -w at x covers x-w+1 .. x; opposite signs mirror.
TEST_F(StretchTest, OppositeSignsMirror) {
  Canvas src = MakeCanvas(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y) = static_cast<std::uint32_t>(10 * y + x + 1);
  SetStretchBltMode(dc(), COLORONCOLOR);
  // Both axes are reversed, so destination (0, 0) must hold source (2, 1). The two white checks
  // catch a rectangle that is one pixel too wide or too high.
  const auto expectMirrored = [&](const char* how) {
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(canvas.At(x, y), src.At(2 - x, 1 - y)) << how << " " << x << "," << y;
    EXPECT_EQ(canvas.At(3, 0), kWhite) << how;
    EXPECT_EQ(canvas.At(0, 2), kWhite) << how;
  };
  // Start 2 with extent -3 covers columns 0..2, and start 1 with extent -2 covers rows 0..1, so
  // the whole source is read backwards.
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 3, 2, src.dc, 2, 1, -3, -2, SRCCOPY));
  expectMirrored("source negative");
  canvas.Fill(kWhite);
  EXPECT_TRUE(StretchBlt(dc(), 2, 1, -3, -2, src.dc, 0, 0, 3, 2, SRCCOPY));
  expectMirrored("destination negative");

  canvas.Fill(kWhite);
  Canvas two = Row({kRed, kBlue});
  // Mirroring together with enlarging: start 3 with extent -4 covers columns 0..3, and the fifth
  // pixel must stay white.
  EXPECT_TRUE(StretchBlt(dc(), 3, 0, -4, 1, two.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(FirstRow(5), (std::vector<std::uint32_t>{kBlue, kBlue, kRed, kRed, kWhite}));
}

TEST_F(StretchTest, ZeroExtentsDrawNothingAndSucceed) {
  Canvas src = MakeCanvas(2, 2, kBlack);
  // Each row is destination width and height, then source width and height. A zero source extent
  // would be a division by zero if the scale were computed before this check.
  const int extents[][4] = {{0, 4, 2, 2}, {4, 0, 2, 2}, {4, 4, 0, 2}, {4, 4, 2, 0}, {0, 0, 0, 0}};
  for (const auto& e : extents) {
    EXPECT_TRUE(StretchBlt(dc(), 0, 0, e[0], e[1], src.dc, 0, 0, e[2], e[3], SRCCOPY));
    EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
  }
}

TEST_F(StretchTest, PartlyOutsideSourceSkipsThosePixels) {
  Canvas src = MakeCanvas(2, 2, kBlack);
  SetStretchBltMode(dc(), COLORONCOLOR);
  // Source (-1,-1)+(4,4) doubled: only source (0..1, 0..1) exists -> destination 2..5.
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 8, 8, src.dc, -1, -1, 4, 4, SRCCOPY));
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "............",
                           "..####......",
                           "..####......",
                           "..####......",
                           "..####......",
                           "............",
                           "............",
                       }));
}

TEST_F(StretchTest, PartlyOutsideDestinationKeepsTheMapping) {
  Canvas src = MakeCanvas(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) src.At(x, y) = static_cast<std::uint32_t>(10 * y + x + 1);
  SetStretchBltMode(dc(), COLORONCOLOR);
  // The scale comes from the full 6 to 3 ratio, before clipping. If the destination were clipped
  // first and the full source stretched into the rest, pixel (0, 0) would show source (0, 0).
  EXPECT_TRUE(StretchBlt(dc(), -3, -3, 6, 6, src.dc, 0, 0, 3, 3, SRCCOPY));
  // Destination 3..5 of the doubled picture samples source 1, 2, 2.
  EXPECT_EQ(canvas.At(0, 0), src.At(1, 1));
  EXPECT_EQ(canvas.At(1, 0), src.At(2, 1));
  EXPECT_EQ(canvas.At(2, 2), src.At(2, 2));
  EXPECT_EQ(canvas.At(3, 0), kWhite);
}

TEST_F(StretchTest, RopAppliesAfterScaling) {
  Canvas src = Row({kRed, kBlue});
  SetStretchBltMode(dc(), COLORONCOLOR);
  canvas.Fill(kGreen);
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCPAINT));
  // The scaled red and blue pixels are ORed with the green already there, giving yellow and cyan.
  EXPECT_EQ(FirstRow(4), (std::vector<std::uint32_t>{0xFFFF00, 0xFFFF00, 0x00FFFF, 0x00FFFF}));
  SelectObject(dc(), GetStockObject(BLACK_BRUSH));
  // PATCOPY uses only the brush, so a null source DC and zero source extents neither fail the call
  // nor count as an empty picture. SRCCOPY below does need a source and fails without one.
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 2, 1, nullptr, 0, 0, 0, 0, PATCOPY));
  EXPECT_EQ(canvas.At(1, 0), kBlack);
  EXPECT_FALSE(StretchBlt(dc(), 0, 0, 2, 1, nullptr, 0, 0, 2, 1, SRCCOPY));
}

TEST_F(StretchTest, OverlappingSameSurfaceStretchReadsOriginalPixels) {
  for (int x = 0; x < 4; ++x) canvas.At(x, 0) = static_cast<std::uint32_t>(x + 1);
  SetStretchBltMode(dc(), COLORONCOLOR);
  // Source and destination are the same row. Writing left to right in place would put 1 into pixel
  // 1 before pixel 2 reads it, so the source has to be read before it is overwritten.
  EXPECT_TRUE(StretchBlt(dc(), 0, 0, 8, 1, dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(FirstRow(8), (std::vector<std::uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(StretchTest, ExtremeArgumentsStayInBounds) {
  Canvas src = MakeCanvas(3, 3, kBlack);
  // The ends of int make negating an extent or adding it to a start overflow in 32 bits; the small
  // values mix signs, zero and partial overlap. The calls succeed even when nothing is visible.
  const int values[] = {INT_MIN, -5, -1, 0, 2, 7, INT_MAX};
  for (int mode : {BLACKONWHITE, COLORONCOLOR, HALFTONE}) {
    SetStretchBltMode(dc(), mode);
    for (int a : values) {
      for (int b : values) {
        canvas.Fill(kWhite);
        EXPECT_TRUE(StretchBlt(dc(), a, -1, b, a, src.dc, 0, b, a, b, SRCCOPY));
        EXPECT_TRUE(StretchBlt(dc(), 1, 1, b, a, src.dc, a, 0, INT_MAX, b, SRCCOPY));
        // Source and background hold only black and white, so another colour means that a pixel
        // outside the source was read or blended in.
        for (std::uint32_t p : canvas.Pixels())
          ASSERT_TRUE(p == kWhite || p == kBlack) << a << "," << b;
      }
    }
  }
}

}  // namespace
