// Lines with the selected pen: end points, slopes, dashes, wide pens, ROP2 and clipping.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

using LinesTest = GdiTest;

TEST_F(LinesTest, LineToExcludesTheEndPointAndMovesThePosition) {
  // The first line paints x = 1 to 4 and the second starts at (5, 1), so the corner is painted
  // once, by the second line.
  MoveToEx(dc(), 1, 1, nullptr);
  EXPECT_TRUE(LineTo(dc(), 5, 1));
  EXPECT_TRUE(LineTo(dc(), 5, 4));
  POINT at{};
  // MoveToEx hands back the position it replaces, which is how the test reads where the last
  // LineTo ended.
  EXPECT_TRUE(MoveToEx(dc(), 0, 0, &at));
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 4);
  EXPECT_TRUE(LineTo(dc(), 3, 3));
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "#...........",
                           ".#####......",
                           "..#..#......",
                           ".....#......",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(LinesTest, SlopesRoundToTheNearestPixel) {
  // The minor coordinate is rounded at each step. From (0, 0) to (6, 2) y is x / 3: 0.33 gives 0,
  // 0.67 gives 1, 1.33 gives 1 and 1.67 gives 2. The reversed line takes the same pixels except
  // that the other end is left out. A line from a point to itself has only an excluded end, so it
  // paints nothing.
  struct Case {
    POINT from, to;
    std::vector<POINT> pixels;
  } cases[] = {
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {{6, 2}, {0, 0}, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
      {{1, 0}, {3, 6}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 5}}},
      {{4, 4}, {0, 0}, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
      {{2, 2}, {2, 2}, {}},
  };
  for (const Case& c : cases) {
    canvas.Fill(kWhite);
    MoveToEx(dc(), c.from.x, c.from.y, nullptr);
    LineTo(dc(), c.to.x, c.to.y);
    std::vector<std::uint32_t> expected(kW * kH, kWhite);
    // Pixels are stored row by row, so (x, y) sits at y * kW + x.
    for (const POINT& p : c.pixels) expected[p.y * kW + p.x] = kBlack;
    EXPECT_EQ(canvas.Pixels(), expected)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
}

TEST_F(LinesTest, DashesRunAcrossPolylineSegments) {
  SelectObject(dc(), CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  // In this mode gaps are left unpainted; the next test shows them filled with the background
  // colour.
  SetBkMode(dc(), TRANSPARENT);
  // The pattern repeats every 6 pixels and 11 % 6 = 5, so (11, 0) is the last gap pixel of a
  // repeat. Then y = 1 to 3 are on and y = 4 to 6 are off. Restarting the pattern at each segment
  // would paint (11, 0) instead.
  const POINT pts[] = {{0, 0}, {11, 0}, {11, 7}};
  EXPECT_TRUE(Polyline(dc(), pts, 3));
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "###...###...",  // 3 on, 3 off, 11 pixels: the next segment
                           "...........#",  // starts 5 pixels into the pattern
                           "...........#",
                           "...........#",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(LinesTest, OpaqueBackgroundFillsDashGaps) {
  Canvas wide = MakeCanvas(30, 1, kWhite);
  SelectObject(wide.dc, CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
  SetBkColor(wide.dc, RGB(255, 0, 0));
  MoveToEx(wide.dc, 0, 0, nullptr);
  // The background mode is left at its default, OPAQUE. The dash pattern is 18 on and 6 off, so 30
  // pixels hold one full repeat and 6 pixels of the next dash.
  EXPECT_TRUE(LineTo(wide.dc, 30, 0));
  EXPECT_EQ(Render(*wide.surface, {{kBlack, '-'}, {kRed, ' '}}),
            (std::vector<std::string>{
                "------------------      ------",
            }));
}

TEST_F(LinesTest, WidePensPaintSquaresOnce) {
  SelectObject(dc(), CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
  MoveToEx(dc(), 2, 3, nullptr);
  // A 3 by 3 square is centred on each point from x = 2 to 5, which covers x = 1 to 6 and y = 2 to
  // 4.
  LineTo(dc(), 6, 3);
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "............",
                           ".######.....",
                           ".######.....",
                           ".######.....",
                           "............",
                           "............",
                           "............",
                       }));
  // Drawn twice with R2_NOT, every covered pixel flips back: no pixel is hit twice per segment.
  canvas.Fill(kWhite);
  SetROP2(dc(), R2_NOT);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(dc(), 1, 0, nullptr);
    LineTo(dc(), 9, 6);
  }
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(LinesTest, XorPenTwiceRestores) {
  // Gives each pixel a value of its own, so a pixel restored from the wrong place or with a wrong
  // bit shows up.
  for (std::size_t i = 0; i < canvas.surface->pixels.size(); ++i)
    canvas.surface->pixels[i] = static_cast<std::uint32_t>(i * 0x030507);
  const std::vector<std::uint32_t> before = canvas.Pixels();
  SelectObject(dc(), CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56)));
  SetROP2(dc(), R2_XORPEN);
  const POINT pts[] = {{0, 7}, {11, 0}, {0, 0}, {11, 7}};
  // The segments cross, and XOR undoes itself even there: a pixel hit twice per pass is hit four
  // times in the end.
  Polyline(dc(), pts, 4);
  // Without this check, a Polyline that painted nothing would pass the comparison below.
  EXPECT_NE(canvas.Pixels(), before);
  Polyline(dc(), pts, 4);
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(LinesTest, NullPenDrawsNothingButStillMoves) {
  SelectObject(dc(), GetStockObject(NULL_PEN));
  MoveToEx(dc(), 0, 0, nullptr);
  // The call still succeeds and still moves the position, so later lines start in the same place
  // whatever pen is selected.
  EXPECT_TRUE(LineTo(dc(), 8, 5));
  POINT at{};
  MoveToEx(dc(), 0, 0, &at);
  EXPECT_EQ(at.x, 8);
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

TEST_F(LinesTest, DcPenUsesTheDcColour) {
  SelectObject(dc(), GetStockObject(DC_PEN));
  // The colour is set after the pen is selected, so it has to be looked up when drawing, not at
  // selection.
  SetDCPenColor(dc(), RGB(0, 255, 0));
  MoveToEx(dc(), 0, 0, nullptr);
  LineTo(dc(), 2, 0);
  EXPECT_EQ(canvas.At(1, 0), kGreen);
}

TEST_F(LinesTest, ClipsAndHandlesExtremeCoordinates) {
  IntersectClipRect(dc(), 0, 0, 6, kH);
  // The two ends are 2^32 - 1 apart on each axis, which does not fit in 32 bits. The visible part
  // must still be the exact diagonal.
  MoveToEx(dc(), INT_MIN, INT_MIN, nullptr);
  EXPECT_TRUE(LineTo(dc(), INT_MAX, INT_MAX));  // the main diagonal, clipped at x = 6
  std::vector<std::uint32_t> expected(kW * kH, kWhite);
  for (int k = 0; k < 6; ++k) expected[k * kW + k] = kBlack;
  EXPECT_EQ(canvas.Pixels(), expected);

  // Removes the clip rectangle; otherwise the columns from x = 6 on would stay white below.
  SelectClipRgn(dc(), nullptr);
  // The pen is so wide that a line passing near the canvas covers all of it.
  SelectObject(dc(), CreatePen(PS_SOLID, INT_MAX, RGB(0, 0, 0)));
  MoveToEx(dc(), INT_MAX, INT_MIN, nullptr);
  EXPECT_TRUE(LineTo(dc(), INT_MIN, INT_MAX));
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kBlack));

  // The origin is added to each point, so INT_MAX + INT_MAX and INT_MIN + INT_MIN arise. Only the
  // return value is checked, as no particular picture is expected.
  SetViewportOrgEx(dc(), INT_MAX, INT_MIN, nullptr);
  const POINT far[] = {{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {0, 0}, {INT_MIN, INT_MIN}};
  EXPECT_TRUE(Polyline(dc(), far, 4));
}

TEST_F(LinesTest, BadArgumentsFail) {
  const POINT pts[] = {{0, 0}, {3, 3}};
  // One point makes no segment, so at least two are required.
  EXPECT_FALSE(Polyline(dc(), pts, 1));
  EXPECT_FALSE(Polyline(dc(), nullptr, 2));
  EXPECT_FALSE(Polyline(nullptr, pts, 2));
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_FALSE(MoveToEx(nullptr, 1, 1, nullptr));
  // Unaccepted styles give a null handle, whether too large or negative.
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
  EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
  // The calls that failed on a valid DC must not have painted anything either.
  EXPECT_EQ(canvas.Pixels(), std::vector<std::uint32_t>(kW * kH, kWhite));
}

}  // namespace
