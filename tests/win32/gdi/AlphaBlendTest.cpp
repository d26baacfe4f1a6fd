// AlphaBlend: the documented formulas for constant, per-pixel and combined alpha, its failure
// cases, scaling, and where the resulting alpha is kept.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

// Checks AlphaBlend by writing known pixels, blending and comparing the stored results exactly.
// Sources are DIB sections made with MakeCanvas, and the destination is mostly the fixture's
// canvas, read back directly from its surface. This helper fills in a valid operation and flags,
// so the rejection cases spell out a BLENDFUNCTION themselves where one of those fields has to be
// wrong.
constexpr BLENDFUNCTION Blend(BYTE sca, BYTE format) {
  return BLENDFUNCTION{AC_SRC_OVER, 0, sca, format};
}

using AlphaBlendTest = GdiTest;

TEST_F(AlphaBlendTest, Formulas) {
  Canvas src = MakeCanvas(1, 1, 0, BitmapKind::DibSection);
  // For constant 128, red becomes 255 * 128 / 255 = 0x80 and blue keeps 255 * 127 / 255 = 0x7F.
  // With both alphas, the opaque green pixel is first scaled to alpha 128, leaving 0x7F of the red
  // below. Per-pixel colours are already premultiplied and are added unscaled.
  struct Case {
    const char* name;
    std::uint32_t source, destination;
    BLENDFUNCTION fn;
    std::uint32_t expected;
  } cases[] = {
      {"constant 0", 0xFF0000, 0x0000FF, Blend(0, 0), 0x0000FF},
      {"constant 255", 0xFF0000, 0x0000FF, Blend(255, 0), 0xFF0000},
      {"constant 128", 0xFF0000, 0x0000FF, Blend(128, 0), 0x80007F},
      {"per-pixel opaque", 0xFF00FF00, 0xFF0000, Blend(255, AC_SRC_ALPHA), 0x00FF00},
      {"per-pixel half", 0x80800000, 0x0000FF, Blend(255, AC_SRC_ALPHA), 0x80007F},
      {"per-pixel clear", 0x00000000, 0x123456, Blend(255, AC_SRC_ALPHA), 0x123456},
      {"both", 0xFF00FF00, 0xFF0000, Blend(128, AC_SRC_ALPHA), 0x7F8000},
      {"both, constant 0", 0xFF00FF00, 0xFF0000, Blend(0, AC_SRC_ALPHA), 0xFF0000},
      // Not premultiplied (colour above alpha): sums saturate instead of wrapping.
      {"saturates", 0x10FFFFFF, 0xFFFFFF, Blend(255, AC_SRC_ALPHA), 0xFFFFFF},
  };
  for (const Case& c : cases) {
    // Both pixels are set again for each case, because the blend overwrites the destination.
    src.At(0, 0) = c.source;
    canvas.At(0, 0) = c.destination;
    EXPECT_TRUE(AlphaBlend(dc(), 0, 0, 1, 1, src.dc, 0, 0, 1, 1, c.fn)) << c.name;
    EXPECT_EQ(canvas.At(0, 0), c.expected) << c.name;
  }
}

TEST_F(AlphaBlendTest, OnlyDibSectionsKeepTheBlendedAlpha) {
  Canvas src = MakeCanvas(1, 1, 0x80800000, BitmapKind::DibSection);
  Canvas dib = MakeCanvas(1, 1, 0x40000000, BitmapKind::DibSection);
  canvas.At(0, 0) = 0;
  EXPECT_TRUE(AlphaBlend(dib.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_TRUE(AlphaBlend(dc(), 0, 0, 1, 1, src.dc, 0, 0, 1, 1, Blend(255, AC_SRC_ALPHA)));
  // The division is rounded: 64 * 127 / 255 is 31.87, taken as 32, and 128 + 32 = 0xA0. Truncation
  // would give 0x9F.
  EXPECT_EQ(dib.At(0, 0), 0xA0800000u);  // 128 + 64 * 127 / 255
  // The colour is blended as in the DIB section, but the top byte stays zero.
  EXPECT_EQ(canvas.At(0, 0), 0x00800000u);
}

TEST_F(AlphaBlendTest, RejectedArguments) {
  Canvas src = MakeCanvas(4, 4, 0xFF000000, BitmapKind::DibSection);
  // The overlap case blends (0,0)-(2,2) onto (1,1)-(3,3) of one surface. In the huge case the
  // source's right edge, INT_MAX + INT_MAX, does not fit an int, so the bounds check must not
  // wrap.
  struct Case {
    const char* name;
    HDC dst;
    int xd, yd, wd, hd;
    HDC srcDc;
    int xs, ys, ws, hs;
    BLENDFUNCTION fn;
  } cases[] = {
      {"negative destination width", dc(), 4, 0, -2, 2, src.dc, 0, 0, 2, 2, Blend(255, 0)},
      {"negative destination height", dc(), 0, 4, 2, -2, src.dc, 0, 0, 2, 2, Blend(255, 0)},
      {"negative source width", dc(), 0, 0, 2, 2, src.dc, 2, 0, -2, 2, Blend(255, 0)},
      {"negative source height", dc(), 0, 0, 2, 2, src.dc, 0, 2, 2, -2, Blend(255, 0)},
      {"source right of surface", dc(), 0, 0, 2, 2, src.dc, 3, 0, 2, 2, Blend(255, 0)},
      {"source below surface", dc(), 0, 0, 2, 2, src.dc, 0, 3, 2, 2, Blend(255, 0)},
      {"source left of surface", dc(), 0, 0, 2, 2, src.dc, -1, 0, 2, 2, Blend(255, 0)},
      {"huge source", dc(), 0, 0, 2, 2, src.dc, INT_MAX, INT_MAX, INT_MAX, INT_MAX, Blend(255, 0)},
      {"overlapping same surface", src.dc, 1, 1, 2, 2, src.dc, 0, 0, 2, 2, Blend(255, 0)},
      {"blend op", dc(), 0, 0, 2, 2, src.dc, 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 0}},
      {"blend flags", dc(), 0, 0, 2, 2, src.dc, 0, 0, 2, 2, BLENDFUNCTION{0, 1, 255, 0}},
      {"alpha format", dc(), 0, 0, 2, 2, src.dc, 0, 0, 2, 2, BLENDFUNCTION{0, 0, 255, 2}},
      {"no source", dc(), 0, 0, 2, 2, nullptr, 0, 0, 2, 2, Blend(255, 0)},
      {"no destination", nullptr, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, Blend(255, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(AlphaBlend(c.dst, c.xd, c.yd, c.wd, c.hd, c.srcDc, c.xs, c.ys, c.ws, c.hs, c.fn))
        << c.name;
  }
  // A rejected call must fail before it writes anything, so both surfaces still hold their initial
  // fill after all the cases.
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
  EXPECT_EQ(src.Pixels(), std::vector<std::uint32_t>(16, 0xFF000000));
  // Same surface without overlap is fine.
  EXPECT_TRUE(AlphaBlend(src.dc, 2, 2, 2, 2, src.dc, 0, 0, 2, 2, Blend(255, 0)));
}

TEST_F(AlphaBlendTest, ZeroExtentsSucceedWithoutDrawing) {
  Canvas src = MakeCanvas(2, 2, kBlack, BitmapKind::DibSection);
  EXPECT_TRUE(AlphaBlend(dc(), 0, 0, 0, 2, src.dc, 0, 0, 2, 2, Blend(255, 0)));
  // A zero source extent with a real destination also succeeds, so the scaling must not divide by
  // it. Negative extents are errors, zero ones are not.
  EXPECT_TRUE(AlphaBlend(dc(), 0, 0, 2, 2, src.dc, 0, 0, 2, 0, Blend(255, 0)));
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(AlphaBlendTest, ScalesByNearestSampleWhateverTheStretchMode) {
  Canvas src = MakeCanvas(2, 1, 0, BitmapKind::DibSection);
  src.At(0, 0) = kRed;
  src.At(1, 0) = kBlue;
  // HALFTONE would average neighbouring pixels in a StretchBlt and could mix red and blue;
  // AlphaBlend must ignore it.
  SetStretchBltMode(dc(), HALFTONE);
  // Each source column covers two destination columns: x * 2 / 4 gives 0, 0, 1, 1. The single
  // source row fills both destination rows.
  EXPECT_TRUE(AlphaBlend(dc(), 0, 0, 4, 2, src.dc, 0, 0, 2, 1, Blend(255, 0)));
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(canvas.At(0, y), kRed);
    EXPECT_EQ(canvas.At(1, y), kRed);
    EXPECT_EQ(canvas.At(2, y), kBlue);
    EXPECT_EQ(canvas.At(3, y), kBlue);
  }
  EXPECT_EQ(canvas.At(4, 0), kWhite);
}

TEST_F(AlphaBlendTest, ClipsToTheDestination) {
  Canvas src = MakeCanvas(4, 4, kBlack, BitmapKind::DibSection);
  IntersectClipRect(dc(), 0, 0, 2, 2);
  // The scaled rectangle is vastly larger than the surface, so the work has to be limited to the 2
  // x 2 clip. The source is uniformly black, which makes the result independent of the sample
  // chosen.
  EXPECT_TRUE(AlphaBlend(dc(), -2, -2, INT_MAX, INT_MAX, src.dc, 0, 0, 4, 4, Blend(255, 0)));
  EXPECT_EQ(canvas.At(1, 1), kBlack);
  EXPECT_EQ(canvas.At(2, 1), kWhite);
  EXPECT_EQ(canvas.At(1, 2), kWhite);
}

}  // namespace
