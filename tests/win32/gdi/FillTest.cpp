// Brush fills, frames, PatBlt and the clipping every one of them goes through.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

using FillTest = GdiTest;

// GDI rectangles are half-open: {2,1,6,4} covers columns 2..5 and rows 1..3, which is 4 by 3
// pixels. Column 6 and row 4 must stay white.
TEST_F(FillTest, FillRectExcludesRightColumnAndBottomRow) {
  const RECT rc{2, 1, 6, 4};
  EXPECT_NE(FillRect(dc(), &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "..####......",
                           "..####......",
                           "..####......",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

// A brush argument may be a real handle or a system colour index plus one cast to a handle; the
// plus one keeps index 0 apart from a null handle. Expected values are in the surface's 0xRRGGBB
// order, while RGB() puts red in the low byte, so RGB(1, 2, 3) is COLORREF 0x030201 but pixel
// 0x010203.
TEST_F(FillTest, FillRectBrushKinds) {
  const RECT rc{0, 0, 1, 1};
  HBRUSH solid = CreateSolidBrush(RGB(1, 2, 3));
  // DC_BRUSH has no colour of its own. The fill takes it from the DC, so this has to be set before
  // the last case runs.
  SetDCBrushColor(dc(), RGB(9, 8, 7));
  struct Case {
    HBRUSH brush;
    std::uint32_t expected;
  } cases[] = {
      {solid, 0x010203},
      {reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1), 0x0078D7},
      {reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0xFFFFFF},
      {GetSysColorBrush(COLOR_3DFACE), 0xF0F0F0},
      {static_cast<HBRUSH>(GetStockObject(DC_BRUSH)), 0x090807},
  };
  for (const Case& c : cases) {
    // None of the expected colours is black, so a fill that reports success without painting is
    // caught. On a white canvas the COLOR_WINDOW case would pass without painting.
    canvas.Fill(kBlack);
    EXPECT_NE(FillRect(dc(), &rc, c.brush), 0);
    EXPECT_EQ(canvas.At(0, 0), c.expected);
  }
}

// A hollow brush is a valid brush that paints nothing, so both calls must return nonzero with all
// 96 pixels still white. Compare the null handle in InvalidArgumentsFail, which is an error.
TEST_F(FillTest, HollowBrushFillsNothingAndSucceeds) {
  const RECT rc{0, 0, kW, kH};
  EXPECT_NE(FillRect(dc(), &rc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_NE(FrameRect(dc(), &rc, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH))), 0);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(FillTest, InvalidArgumentsFail) {
  const RECT rc{0, 0, 4, 4};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(FillRect(dc(), nullptr, black), 0);
  EXPECT_EQ(FillRect(nullptr, &rc, black), 0);
  EXPECT_EQ(FillRect(dc(), &rc, nullptr), 0);
  // Just past the last system colour: neither an index nor a handle.
  EXPECT_EQ(FillRect(dc(), &rc, reinterpret_cast<HBRUSH>(COLOR_MENUBAR + 2)), 0);
  EXPECT_EQ(FrameRect(dc(), &rc, nullptr), 0);
  EXPECT_FALSE(InvertRect(dc(), nullptr));
  // One check after all the calls is enough: nothing resets the canvas in between, so a pixel
  // painted by any rejected call would still show here.
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(FillTest, ClipAndViewportApplyToFills) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT all{0, 0, kW, kH};
  const int saved = SaveDC(dc());
  // The origin is set before the clip because IntersectClipRect takes logical coordinates and
  // converts them with the origin in force at that moment. In the other order the clip would land
  // at device (0,0)-(3,2).
  SetViewportOrgEx(dc(), 2, 1, nullptr);
  IntersectClipRect(dc(), 0, 0, 3, 2);  // logical; device (2,1)-(5,3)
  // With the origin at (2,1) the rectangle maps to device (2,1)-(14,9), past the surface on two
  // sides. The clip cuts it to columns 2..4 and rows 1..2.
  FillRect(dc(), &all, black);
  RestoreDC(dc(), saved);
  const RECT dot{10, 6, 11, 7};
  FillRect(dc(), &dot, black);  // restored: no origin, no clip
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "..###.......",
                           "..###.......",
                           "............",
                           "............",
                           "............",
                           "..........#.",
                           "............",
                       }));
}

TEST_F(FillTest, HugeAndInvertedRectanglesStayInBounds) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT inverted{6, 6, 2, 2};
  // Right and bottom lie before left and top, so the rectangle counts as empty. FillRect does not
  // swap the edges as Rectangle does; it succeeds and paints nothing.
  EXPECT_NE(FillRect(dc(), &inverted, black), 0);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));

  const RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  // The extreme origin pushes logical-to-device sums out of 32-bit range: the right edge becomes
  // INT_MAX + INT_MAX = 4294967294 and the top INT_MIN + INT_MIN = -4294967296. The mapped bottom
  // edge is INT_MAX + INT_MIN = -1, so the huge rectangle ends above row 0.
  SetViewportOrgEx(dc(), INT_MAX, INT_MIN, nullptr);
  EXPECT_NE(FillRect(dc(), &huge, black), 0);
  EXPECT_NE(FrameRect(dc(), &huge, black), 0);
  EXPECT_TRUE(InvertRect(dc(), &huge));
  EXPECT_TRUE(PatBlt(dc(), INT_MAX, INT_MAX, INT_MAX, INT_MAX, DSTINVERT));
  // INT_MIN as an extent is the hardest negative case, since its magnitude 2147483648 does not fit
  // in an int and plain negation would overflow.
  EXPECT_TRUE(PatBlt(dc(), INT_MIN, INT_MIN, INT_MIN, INT_MIN, DSTINVERT));
  SetViewportOrgEx(dc(), 0, 0, nullptr);
  // With the origin back at zero the same rectangle does cover the surface, so clipping has to
  // reduce it to exactly the 12 by 8 pixels.
  EXPECT_NE(FillRect(dc(), &huge, black), 0);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kBlack));
}

// The frame is drawn with the brush and lies inside the rectangle: {1,1,7,5} gives columns 1 and 6
// and rows 1 and 4. The DC's pen plays no part.
TEST_F(FillTest, FrameRectDrawsOnePixelFrame) {
  const RECT rc{1, 1, 7, 5};
  FrameRect(dc(), &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const RECT thin{9, 1, 10, 4};  // one column wide: a filled column
  FrameRect(dc(), &thin, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           ".######..#..",
                           ".#....#..#..",
                           ".#....#..#..",
                           ".######.....",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(FillTest, InvertRectTwiceRestores) {
  canvas.At(3, 3) = 0x123456;
  const RECT rc{2, 2, 5, 5};
  InvertRect(dc(), &rc);
  // Each colour bit is flipped: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes 0xA9. The
  // next two checks pin the edges, with (2,2) inside the rectangle and (5,5) just outside it.
  EXPECT_EQ(canvas.At(3, 3), 0xEDCBA9u);
  EXPECT_EQ(canvas.At(2, 2), kBlack);
  EXPECT_EQ(canvas.At(5, 5), kWhite);
  InvertRect(dc(), &rc);
  EXPECT_EQ(canvas.At(3, 3), 0x123456u);
  EXPECT_EQ(canvas.At(2, 2), kWhite);
}

TEST_F(FillTest, PatBltRops) {
  HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xF0, 0x33));  // pixel 0x0FF033
  SelectObject(dc(), brush);
  // The destination value has mixed bits, so each raster operation gives a different result.
  // PATINVERT yields 0x0FF033 ^ 0x5555AA = 0x5AA599 and DSTINVERT yields 0xAAAA55; the mask there
  // drops the top byte that ~ sets.
  const std::uint32_t d = 0x5555AA;
  struct Case {
    DWORD rop;
    std::uint32_t expected;
  } cases[] = {
      {PATCOPY, 0x0FF033}, {PATINVERT, 0x0FF033 ^ d}, {DSTINVERT, ~d & 0xFFFFFF},
      {BLACKNESS, 0},      {WHITENESS, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    // The pixel is set again for each case because PATINVERT and DSTINVERT read the destination,
    // and the previous case has overwritten it.
    canvas.At(1, 1) = d;
    EXPECT_TRUE(PatBlt(dc(), 1, 1, 1, 1, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(canvas.At(1, 1), c.expected) << std::hex << c.rop;
  }
  EXPECT_FALSE(PatBlt(dc(), 0, 0, 2, 2, SRCCOPY));  // reads a source PatBlt does not have
}

// A negative extent counts back from the origin and includes the origin pixel. The first column is
// 4 - 3 + 1 = 2 and the first row is 3 - 2 + 1 = 2, so the half-open area is (2,2)-(5,4).
TEST_F(FillTest, PatBltNegativeExtentCoversOriginBackwards) {
  SelectObject(dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(PatBlt(dc(), 4, 3, -3, -2, PATCOPY));  // columns 2..4, rows 2..3
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "............",
                           "..###.......",
                           "..###.......",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(FillTest, PatBltWithHollowBrushPaintsNothing) {
  SelectObject(dc(), GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(dc(), 0, 0, kW, kH, PATCOPY));
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(FillTest, RectanglePenOutlineAndBrushInterior) {
  SelectObject(dc(), GetStockObject(GRAY_BRUSH));
  EXPECT_TRUE(Rectangle(dc(), 1, 1, 7, 5));
  SelectObject(dc(), GetStockObject(NULL_PEN));
  // The right and bottom edges pull in by one more pixel than with a pen: (8,1)-(11,5) fills
  // columns 8..9 and rows 1..3.
  EXPECT_TRUE(Rectangle(dc(), 8, 1, 11, 5));  // no pen: interior only, one smaller
  EXPECT_EQ(Picture({{kWhite, '.'}, {kBlack, '#'}, {0x808080, 'o'}}), (std::vector<std::string>{
                                                                          "............",
                                                                          ".######.oo..",
                                                                          ".#oooo#.oo..",
                                                                          ".#oooo#.oo..",
                                                                          ".######.....",
                                                                          "............",
                                                                          "............",
                                                                          "............",
                                                                      }));
}

TEST_F(FillTest, RectangleWidePens) {
  SelectObject(dc(), GetStockObject(NULL_BRUSH));
  SelectObject(dc(), CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
  // A pen 3 wide reaches one pixel to each side of the outline, so the ink spans columns 1..9 and
  // rows 1..7. Only columns 4..6 of row 4 stay open, and the hollow brush leaves them white.
  EXPECT_TRUE(Rectangle(dc(), 2, 2, 9, 7));  // centred on the outline 2..8 x 2..6
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           ".#########..",
                           ".#########..",
                           ".#########..",
                           ".###...###..",
                           ".#########..",
                           ".#########..",
                           ".#########..",
                       }));
  canvas.Fill(kWhite);
  // SelectObject returns the pen it replaces, here the 3-wide one. It can be deleted only now,
  // because a selected object refuses deletion.
  HGDIOBJ wide = SelectObject(dc(), CreatePen(PS_INSIDEFRAME, 2, RGB(0, 0, 0)));
  DeleteObject(wide);
  // PS_INSIDEFRAME thickens inwards only: the ink stays within columns and rows 1..6, and the
  // 2-wide border leaves a 2 by 2 hole at 3..4.
  EXPECT_TRUE(Rectangle(dc(), 1, 1, 7, 7));
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           ".######.....",
                           ".######.....",
                           ".##..##.....",
                           ".##..##.....",
                           ".######.....",
                           ".######.....",
                           "............",
                       }));
}

// R2_NOT inverts the destination whatever the pen or brush colour. If outline and interior
// overlapped, or two sides shared a corner, those pixels would flip twice and come out white.
TEST_F(FillTest, RectangleWithXorRopTouchesEachPixelOnce) {
  SetROP2(dc(), R2_NOT);
  SelectObject(dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(dc(), 1, 1, 8, 6);
  for (int y = 1; y < 6; ++y)
    for (int x = 1; x < 8; ++x) ASSERT_EQ(canvas.At(x, y), kBlack) << x << "," << y;
  Rectangle(dc(), 1, 1, 8, 6);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

// The corners must be sorted before the right and bottom edges are excluded. Either order then
// covers columns 1..4 and rows 1..3, not an area shifted by one pixel.
TEST_F(FillTest, RectangleNormalisesSwappedCorners) {
  SelectObject(dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(dc(), 5, 4, 1, 1);
  const std::vector<std::uint32_t> swapped = canvas.Pixels();
  canvas.Fill(kWhite);
  Rectangle(dc(), 1, 1, 5, 4);
  EXPECT_EQ(canvas.Pixels(), swapped);
}

}  // namespace

namespace {

// A gradient painted in pieces (clipped, offset by the viewport, cut by the surface) gives each
// column the colour the whole span gives it there.
TEST_F(FillTest, HorizontalGradientColumnsFollowTheWholeSpan) {
  const COLORREF from = RGB(0, 84, 227), to = RGB(61, 149, 255);
  struct Case {
    const char* name;
    // The fill is the area painted and the span is the range the colours are spread over; both are
    // logical. They differ in the last case, whose span has zero width while its fill is one
    // column wide.
    RECT fill, span;
    POINT viewport;
    RECT clip;  // logical
  } cases[] = {
      {"whole", {0, 0, 12, 8}, {0, 0, 12, 8}, {0, 0}, {0, 0, 12, 8}},
      {"clipped", {0, 1, 12, 5}, {0, 1, 12, 5}, {0, 0}, {3, 0, 7, 8}},
      {"span wider than the surface", {-50, 2, 90, 4}, {-50, 2, 90, 4}, {0, 0}, {0, 0, 12, 8}},
      {"moved by the viewport", {0, 0, 12, 3}, {0, 0, 12, 3}, {-5, 2}, {-100, -100, 100, 100}},
      {"span of one column", {4, 0, 5, 8}, {4, 0, 4, 8}, {0, 0}, {0, 0, 12, 8}},
  };
  for (const Case& c : cases) {
    canvas.Fill(kWhite);
    SetViewportOrgEx(dc(), c.viewport.x, c.viewport.y, nullptr);
    IntersectClipRect(dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    win32::gdi::FillHorizontalGradient(*win32::gdi::ResolveDC(dc()), c.fill, c.span, from, to);
    // IntersectClipRect can only shrink the clip, so without this reset each case would be
    // confined to the clips of the earlier ones.
    SelectClipRgn(dc(), nullptr);
    SetViewportOrgEx(dc(), 0, 0, nullptr);
    // A zero-width span counts as one column, which avoids dividing by zero. There t is 0 and the
    // colour is exactly the start colour.
    const std::int64_t width = std::max<std::int64_t>(1, c.span.right - c.span.left);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        // The surface is read in device coordinates, so the origin is subtracted to get back to
        // logical ones: with the viewport at x = -5, device column 0 is logical column 5.
        const int lx = x - c.viewport.x, ly = y - c.viewport.y;
        const bool inside = lx >= c.fill.left && lx < c.fill.right && ly >= c.fill.top &&
                            ly < c.fill.bottom && lx >= c.clip.left && lx < c.clip.right &&
                            ly >= c.clip.top && ly < c.clip.bottom;
        const std::int64_t t = lx - c.span.left;
        // Linear interpolation, rounded down, for one COLORREF byte. Halfway through the 12-wide
        // span (t = 6), red is 61 * 6 / 12 = 30 and green is (84 * 6 + 149 * 6) / 12 = 116. As t
        // stops at width - 1, the end colour itself is not reached. Outside the fill the result
        // goes unused.
        auto channel = [&](int shift) {
          return static_cast<BYTE>(
              (((from >> shift) & 0xFF) * (width - t) + ((to >> shift) & 0xFF) * t) / width);
        };
        const std::uint32_t expected =
            inside ? win32::gdi::ColorToPixel(RGB(channel(0), channel(8), channel(16))) : kWhite;
        ASSERT_EQ(canvas.At(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
