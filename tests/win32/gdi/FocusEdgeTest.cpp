// DrawFocusRect's dotted inverted frame and DrawEdge's 3-D borders, with the frame geometry
// they share.
#include <climits>

#include "GdiFixture.h"
#include "win32/gdi/Geometry.h"

using namespace gditest;

namespace {

using FocusRectTest = GdiTest;
using DrawEdgeTest = GdiTest;

// The bands come in the order top, bottom, left, right. The side bands leave out the corner rows,
// so no pixel is covered twice; an inverting caller would otherwise cancel its own corners. For 6
// by 5 that is 6 + 6 + 3 + 3 = 18 pixels, the 30 of the rectangle less the 4 by 3 inside.
TEST(FrameBandsTest, BandsCoverTheFrameOnce) {
  RECT bands[4];
  ASSERT_EQ(win32::gdi::FrameBands({0, 0, 6, 5}, 1, bands), 4);
  const RECT expected[4] = {{0, 0, 6, 1}, {0, 4, 6, 5}, {0, 1, 1, 4}, {5, 1, 6, 4}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(EqualRect(&bands[i], &expected[i])) << i;
  // As thick as half the rectangle: one band, the whole rectangle.
  ASSERT_EQ(win32::gdi::FrameBands({0, 0, 6, 2}, 1, bands), 1);
  // Either dimension alone can collapse the frame: the width of 4 is used up by two sides of 2,
  // although the height of 9 is not.
  ASSERT_EQ(win32::gdi::FrameBands({0, 0, 4, 9}, 2, bands), 1);
  EXPECT_EQ(win32::gdi::FrameBands({0, 0, 0, 5}, 1, bands), 0);
  EXPECT_EQ(win32::gdi::FrameBands({5, 0, 0, 5}, 1, bands), 0);
  // The width here is 4294967295, which does not fit in an int, so the half-thickness comparison
  // must not be done in 32 bits.
  ASSERT_EQ(win32::gdi::FrameBands({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1, bands), 4);
  EXPECT_EQ(bands[1].top, INT_MAX - 1);
}

// A frame pixel is inverted when its distance from the left edge plus its distance from the top
// edge is even. Row 1 therefore shows columns 1, 3 and 5, while row 4, three rows down, shows
// columns 2, 4 and 6.
TEST_F(FocusRectTest, AlternatePixelsFromTheTopLeftCorner) {
  const RECT rc{1, 1, 7, 5};
  EXPECT_TRUE(DrawFocusRect(dc(), &rc));
  const std::vector<std::string> expected = {
      "............", ".#.#.#......", "......#.....", ".#..........",
      "..#.#.#.....", "............", "............", "............",
  };
  EXPECT_EQ(Picture(), expected);

  // The phase follows the rectangle, not the surface.
  canvas.Fill(kWhite);
  SetViewportOrgEx(dc(), 1, 0, nullptr);
  // With the origin at x = 1 this rectangle starts at device column 0, one to the left of the
  // first. The expected picture is the earlier one moved by a column; a phase tied to the surface
  // would swap the dots and the gaps.
  const RECT shifted{-1, 1, 5, 5};
  EXPECT_TRUE(DrawFocusRect(dc(), &shifted));
  std::vector<std::string> moved = expected;
  for (std::string& row : moved) row = row.substr(1) + ".";
  EXPECT_EQ(Picture(), moved);
}

TEST_F(FocusRectTest, DrawingTwiceRestoresThePixels) {
  // Each pixel gets its own value, the largest being 95 * 0x010305, which still fits in 24 bits. A
  // pixel restored wrongly or from a neighbour would show up.
  for (std::size_t i = 0; i < canvas.surface->pixels.size(); ++i)
    canvas.surface->pixels[i] = static_cast<std::uint32_t>(i * 0x010305);
  const std::vector<std::uint32_t> before = canvas.Pixels();
  const RECT rects[] = {{1, 1, 7, 5},
                        {2, 2, 3, 6},
                        {0, 0, kW, kH},
                        {-3, -3, 4, 4},
                        {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
  for (const RECT& rc : rects) {
    EXPECT_TRUE(DrawFocusRect(dc(), &rc));
    EXPECT_TRUE(DrawFocusRect(dc(), &rc));
    EXPECT_EQ(canvas.Pixels(), before)
        << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
  }
  EXPECT_FALSE(DrawFocusRect(dc(), nullptr));
}

class DrawEdgeColours : public DrawEdgeTest {
 protected:
  std::vector<std::string> Edges() const {
    // Red is not one of the edge colours, so '.' marks pixels DrawEdge left alone. On the
    // fixture's white canvas they would look like the highlight. A colour outside this legend
    // prints as '?'.
    return Picture({{kRed, '.'},
                    {0xA0A0A0, 's'},    // 3DSHADOW
                    {0xFFFFFF, 'h'},    // 3DHILIGHT
                    {0x696969, 'd'},    // 3DDKSHADOW
                    {0xE3E3E3, 'l'},    // 3DLIGHT
                    {0xF0F0F0, 'f'},    // 3DFACE
                    {0x646464, 'w'}});  // WINDOWFRAME
  }
  void SetUp() override {
    // The base SetUp creates the canvas, so it has to run before the red fill.
    DrawEdgeTest::SetUp();
    canvas.Fill(kRed);
  }
};

// The outer ring is shadow over highlight and the inner ring dark shadow over light. In both, the
// bottom and right sides own the shared corners, which is why row 0 ends in 'h'.
TEST_F(DrawEdgeColours, SunkenClientEdgeIsTwoPixels) {
  RECT rc{0, 0, 6, 5};
  EXPECT_TRUE(DrawEdge(dc(), &rc, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(Edges(), (std::vector<std::string>{
                         "sssssh......",
                         "sdddlh......",
                         "sd..lh......",
                         "sllllh......",
                         "hhhhhh......",
                         "............",
                         "............",
                         "............",
                     }));
  // BF_ADJUST moves each side in by the two rings drawn, leaving (2,2)-(4,3): the two untouched
  // pixels in row 2.
  EXPECT_EQ(rc.left, 2);
  EXPECT_EQ(rc.top, 2);
  EXPECT_EQ(rc.right, 4);
  EXPECT_EQ(rc.bottom, 3);
}

TEST_F(DrawEdgeColours, RaisedSoftAndMiddle) {
  RECT rc{0, 0, 5, 5};
  EXPECT_TRUE(DrawEdge(dc(), &rc, EDGE_RAISED, BF_RECT | BF_MIDDLE));
  RECT soft{6, 0, 11, 5};
  // BF_SOFT swaps the two top-left colours, so the highlight moves to the outer ring and the light
  // colour to the inner one. The bottom and right sides stay the same. Without BF_MIDDLE the
  // centre pixel keeps its red.
  EXPECT_TRUE(DrawEdge(dc(), &soft, EDGE_RAISED, BF_RECT | BF_SOFT));
  EXPECT_EQ(Edges(), (std::vector<std::string>{
                         "lllld.hhhhd.",
                         "lhhsd.hllsd.",
                         "lhfsd.hl.sd.",
                         "lsssd.hsssd.",
                         "ddddd.ddddd.",
                         "............",
                         "............",
                         "............",
                     }));
  EXPECT_EQ(rc.right, 5);  // no BF_ADJUST: unchanged
}

TEST_F(DrawEdgeColours, SidesFlatAndMono) {
  RECT corner{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(dc(), &corner, BDR_SUNKENOUTER, BF_BOTTOMRIGHT | BF_ADJUST));
  // Only the sides that were drawn are adjusted: right and bottom each move in by one ring, while
  // left stays at 0.
  EXPECT_EQ(corner.right, 3);
  EXPECT_EQ(corner.bottom, 3);
  EXPECT_EQ(corner.left, 0);
  RECT flat{5, 0, 9, 4};
  // BF_FLAT drops the light and dark sides: the outer ring is all shadow and the inner ring all
  // face colour. Two rings use up the whole 4 by 4 rectangle, so the 'f' pixels are the inner ring
  // and not a filled middle.
  EXPECT_TRUE(DrawEdge(dc(), &flat, EDGE_SUNKEN, BF_RECT | BF_FLAT));
  RECT mono{9, 4, 12, 8};
  // BF_MONO draws the ring in the window frame colour and fills the middle white, which the legend
  // prints as 'h', not in the face colour.
  EXPECT_TRUE(DrawEdge(dc(), &mono, BDR_RAISEDOUTER, BF_RECT | BF_MONO | BF_MIDDLE));
  EXPECT_EQ(Edges(), (std::vector<std::string>{
                         "...h.ssss...",
                         "...h.sffs...",
                         "...h.sffs...",
                         "hhhh.ssss...",
                         ".........www",
                         ".........whw",
                         ".........whw",
                         ".........www",
                     }));
}

// BF_DIAGONAL draws the diagonal towards the end point the side flags name, and none of the
// sides those flags would otherwise draw.
TEST_F(DrawEdgeColours, DiagonalInsteadOfTheSides) {
  RECT down{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(dc(), &down, BDR_RAISEDOUTER, BF_DIAGONAL_ENDBOTTOMRIGHT | BF_ADJUST));
  EXPECT_EQ(down.right, 4) << "BF_ADJUST leaves a diagonal's rectangle alone";
  // This line starts at the bottom-left pixel (5,3) and climbs towards (8,0), which is left out.
  RECT up{5, 0, 9, 4};
  EXPECT_TRUE(DrawEdge(dc(), &up, BDR_SUNKENOUTER, BF_DIAGONAL_ENDTOPRIGHT));
  RECT two{0, 4, 4, 8};
  // An edge with two rings gives two parallel lines. The outer one runs from (3,7) to (1,5) in the
  // light colour, and the inner one lies a column to its left in the highlight colour.
  EXPECT_TRUE(DrawEdge(dc(), &two, EDGE_RAISED, BF_DIAGONAL_ENDTOPLEFT));
  EXPECT_EQ(Edges(), (std::vector<std::string>{
                         "d...........",  // the end pixel is left out, as by LineTo
                         ".d.....s....",
                         "..d...s.....",
                         ".....s......",
                         "............",
                         "hl..........",
                         ".hl.........",
                         "..hl........",
                     }));
}

TEST_F(DrawEdgeTest, BadArgumentsAndHugeRectangles) {
  RECT rc{0, 0, 4, 4};
  EXPECT_FALSE(DrawEdge(dc(), nullptr, EDGE_SUNKEN, BF_RECT));
  EXPECT_FALSE(DrawEdge(nullptr, &rc, EDGE_SUNKEN, BF_RECT));
  RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  RECT hugeDiagonal = huge;
  EXPECT_TRUE(DrawEdge(dc(), &hugeDiagonal, EDGE_SUNKEN, BF_DIAGONAL_ENDTOPRIGHT));
  // All four borders lie far off the surface, so the visible pixels come from BF_MIDDLE alone. The
  // adjustment must still move each side by two without wrapping.
  EXPECT_TRUE(DrawEdge(dc(), &huge, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST));
  EXPECT_EQ(huge.left, INT_MIN + 2);
  EXPECT_EQ(huge.bottom, INT_MAX - 2);
  EXPECT_EQ(canvas.At(5, 5), 0xF0F0F0u);
}

}  // namespace
