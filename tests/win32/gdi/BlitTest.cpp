// BitBlt: raster operations, clipping on both sides, overlapping copies, colour conversions.
#include <climits>

#include "GdiFixture.h"

using namespace gditest;

namespace {

using BlitTest = GdiTest;

// Fills the canvas with distinct pixels so that any misplaced copy shows.
void Number(Canvas& c) {
  // Numbering starts at 1, so no pixel is zero and each value names its position: pixel (x, y) of
  // the canvas holds y * kW + x + 1.
  for (std::size_t i = 0; i < c.surface->pixels.size(); ++i)
    c.surface->pixels[i] = static_cast<std::uint32_t>(i + 1);
}

TEST_F(BlitTest, RopTable) {
  Canvas src = MakeCanvas(2, 2);
  SelectObject(dc(), CreateSolidBrush(RGB(0x33, 0x0F, 0xF0)));  // pixel 0x330FF0
  // The mask m clears the top byte that ~ would set. For SRCERASE, s & ~d is 0x5A3CC3 & 0x996655 =
  // 0x182441.
  const std::uint32_t s = 0x5A3CC3, d = 0x6699AA, p = 0x330FF0, m = 0xFFFFFF;
  struct Case {
    DWORD rop;
    std::uint32_t expected;
  } cases[] = {
      {SRCCOPY, s},
      {SRCPAINT, s | d},
      {SRCAND, s & d},
      {SRCINVERT, s ^ d},
      {SRCERASE, s & ~d & m},
      {NOTSRCCOPY, ~s & m},
      {NOTSRCERASE, ~(s | d) & m},
      {MERGEPAINT, (~s | d) & m},
      {DSTINVERT, ~d & m},
      {PATCOPY, p},
      {PATINVERT, p ^ d},
      {BLACKNESS, 0},
      {WHITENESS, m},
      {0x00C000CA, p & s},                   // MERGECOPY
      {0x00B8074A, (s & d) | (~s & p & m)},  // source selects destination or pattern
  };
  for (const Case& c : cases) {
    // Both pixels are written again before each operation, since the result of the last one is
    // still in the destination.
    src.At(1, 1) = s;
    canvas.At(3, 2) = d;
    EXPECT_TRUE(BitBlt(dc(), 3, 2, 1, 1, src.dc, 1, 1, c.rop)) << std::hex << c.rop;
    EXPECT_EQ(canvas.At(3, 2), c.expected) << std::hex << c.rop;
  }
}

TEST_F(BlitTest, RopsWithoutSourceTakeNullSource) {
  EXPECT_TRUE(BitBlt(dc(), 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(canvas.At(1, 1), kBlack);
  // SRCCOPY and SRCPAINT read the source, so a null DC makes them fail, while BLACKNESS never
  // looks at it.
  EXPECT_FALSE(BitBlt(dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCPAINT));
}

// Scrolling within one surface must read every source pixel before it is overwritten.
TEST_F(BlitTest, OverlappingCopiesBehaveAsMemmove) {
  // Copying in one fixed direction would spoil some of these: top-down order overwrites unread
  // rows when moving down, and left-to-right order does so when moving right. The zero shift must
  // change nothing.
  const POINT shifts[] = {{0, -2}, {0, 2}, {-3, 0}, {3, 0}, {2, 1}, {-1, -1}, {0, 0}};
  for (const POINT& shift : shifts) {
    Number(canvas);
    const std::vector<std::uint32_t> before = canvas.Pixels();
    const RECT area{2, 2, 9, 6};  // source rectangle
    ASSERT_TRUE(BitBlt(dc(), area.left + shift.x, area.top + shift.y, area.right - area.left,
                       area.bottom - area.top, dc(), area.left, area.top, SRCCOPY));
    // The expected picture is built from the snapshot, so no pixel in it can depend on one already
    // moved.
    std::vector<std::uint32_t> expected = before;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const int tx = x + shift.x, ty = y + shift.y;
        // Some targets fall off the canvas: column 2 shifted by -3 is -1, and those pixels are
        // dropped.
        if (tx >= 0 && tx < kW && ty >= 0 && ty < kH) expected[ty * kW + tx] = before[y * kW + x];
      }
    }
    EXPECT_EQ(canvas.Pixels(), expected) << shift.x << "," << shift.y;
  }
}

TEST_F(BlitTest, SourceOutsideItsSurfaceLeavesDestinationAlone) {
  Canvas src = MakeCanvas(3, 2, kBlack);
  // Destination (1,1)+(6,4) reads source (-2,-1)..(3,2): only (0..2, 0..1) exist.
  EXPECT_TRUE(BitBlt(dc(), 1, 1, 6, 4, src.dc, -2, -1, SRCCOPY));
  // Source (0,0) lands at 1 + 2 = 3 across and 1 + 1 = 2 down, so the 3 x 2 source covers columns
  // 3 to 5 of rows 2 and 3.
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           "............",
                           "............",
                           "...###......",
                           "...###......",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(BlitTest, SourceClipIsIgnoredDestinationClipIsNot) {
  Canvas src = MakeCanvas(4, 4, kBlack);
  // If this clip counted, a single pixel at most would be copied.
  IntersectClipRect(src.dc, 0, 0, 1, 1);
  IntersectClipRect(dc(), 1, 0, 3, 3);
  SetViewportOrgEx(src.dc, -1, -1, nullptr);  // source logical (1,1) is surface (0,0)
  EXPECT_TRUE(BitBlt(dc(), 0, 0, 4, 4, src.dc, 1, 1, SRCCOPY));
  // The copy covers columns and rows 0 to 3, and the destination clip leaves columns 1 and 2 of
  // rows 0 to 2.
  EXPECT_EQ(Picture(), (std::vector<std::string>{
                           ".##.........",
                           ".##.........",
                           ".##.........",
                           "............",
                           "............",
                           "............",
                           "............",
                           "............",
                       }));
}

TEST_F(BlitTest, WindowDcWithSeveralClipRectangles) {
  // A window at (2,1) of the surface, visible in two pieces.
  auto surface = std::make_shared<win32::gdi::Surface>(kW, kH, kWhite);
  // The rectangles are in surface coordinates, not relative to the window origin: the first one
  // starts exactly at that origin.
  HDC window = win32::gdi::CreateSurfaceDC(surface, {2, 1}, {RECT{2, 1, 5, 3}, RECT{7, 1, 9, 7}});
  Canvas src = MakeCanvas(8, 8, kBlack);
  EXPECT_TRUE(BitBlt(window, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY));
  // The blit covers surface columns 2 to 9, yet columns 5 and 6 between the two pieces must stay
  // white.
  EXPECT_EQ(Render(*surface, {{kWhite, '.'}, {kBlack, '#'}}), (std::vector<std::string>{
                                                                  "............",
                                                                  "..###..##...",
                                                                  "..###..##...",
                                                                  ".......##...",
                                                                  ".......##...",
                                                                  ".......##...",
                                                                  ".......##...",
                                                                  "............",
                                                              }));
  EXPECT_TRUE(DeleteDC(window));
}

// One extent serves both rectangles: a negative one moves both and mirrors nothing.
TEST_F(BlitTest, NegativeExtentsNormaliseWithoutMirroring) {
  Canvas src = MakeCanvas(6, 6);
  Number(src);
  // The starting pixel counts as part of the area: x = 5 with extent -3 covers 5, 4 and 3, so the
  // left edge is 5 - 3 + 1 = 3. In the same way the top is 4 - 2 + 1 = 3 and the source corner
  // becomes (0,0), which is what the positive call below uses.
  BitBlt(dc(), 5, 4, -3, -2, src.dc, 2, 1, SRCCOPY);
  const std::vector<std::uint32_t> negative = canvas.Pixels();
  canvas.Fill(kWhite);
  BitBlt(dc(), 3, 3, 3, 2, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Pixels(), negative);
  EXPECT_EQ(canvas.At(3, 3), src.At(0, 0));
}

TEST_F(BlitTest, MonochromeSourceTakesDestinationTextAndBackgroundColours) {
  const BYTE bits[] = {0xA0, 0x00};  // one row, word aligned: 1 0 1 0
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, mono);
  // The colours are set on the destination DC, which supplies them when the source is monochrome.
  SetTextColor(dc(), RGB(255, 0, 0));
  SetBkColor(dc(), RGB(0, 0, 255));
  EXPECT_TRUE(BitBlt(dc(), 0, 0, 4, 1, src, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.At(0, 0), kBlue);  // set bits: background colour
  EXPECT_EQ(canvas.At(1, 0), kRed);   // clear bits: text colour
  EXPECT_EQ(canvas.At(2, 0), kBlue);
  EXPECT_EQ(canvas.At(3, 0), kRed);
}

TEST_F(BlitTest, ColourToMonochromeMatchesSourceBackground) {
  Canvas mono = MakeCanvas(3, 1, kBlack, BitmapKind::Monochrome);
  canvas.At(0, 0) = kGreen;
  canvas.At(1, 0) = kRed;
  canvas.At(2, 0) = kGreen;
  // Here dc() is the source, and its background colour decides which pixels become white. Green
  // matches and red does not.
  SetBkColor(dc(), RGB(0, 255, 0));
  EXPECT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(mono.Pixels(), (std::vector<std::uint32_t>{kWhite, kBlack, kWhite}));
}

// The top byte is alpha only in DIB sections, and only copies carry it.
TEST_F(BlitTest, AlphaByteSurvivesOnlyCopiesIntoDibSections) {
  Canvas src = MakeCanvas(1, 1, 0x80112233, BitmapKind::DibSection);
  Canvas dib = MakeCanvas(1, 1, 0, BitmapKind::DibSection);
  // The destination is cleared first, so SRCPAINT leaves the colour 0x112233 as it is and the
  // cases differ only in the top byte.
  struct Case {
    HDC dst;
    DWORD rop;
    std::uint32_t expected;
  } cases[] = {
      {dib.dc, SRCCOPY, 0x80112233},
      {dib.dc, SRCPAINT, 0x00112233},
      {dc(), SRCCOPY, 0x00112233},
  };
  for (const Case& c : cases) {
    // Finds the canvas behind the DC, so the pixel that is cleared and checked belongs to the
    // surface drawn on.
    Canvas& target = c.dst == dib.dc ? dib : canvas;
    target.At(0, 0) = 0;
    EXPECT_TRUE(BitBlt(c.dst, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
    EXPECT_EQ(target.At(0, 0), c.expected) << std::hex << c.rop;
  }
}

TEST_F(BlitTest, ExtremeArgumentsStayInBounds) {
  Canvas src = MakeCanvas(5, 5, kBlack);
  // INT_MIN cannot be negated in an int, and a position near INT_MAX plus a positive extent
  // overflows, so clipping must cope with both. Each pair is also used swapped, as position and as
  // extent.
  const int values[] = {INT_MIN, INT_MIN + 1, -7, -1, 0, 1, 3, INT_MAX - 1, INT_MAX};
  for (int a : values) {
    for (int b : values) {
      canvas.Fill(kWhite);
      EXPECT_TRUE(BitBlt(dc(), a, b, b, a, src.dc, b, a, SRCCOPY));
      // XOR with a black source changes nothing, so together with the copy above only white and
      // black can occur. Another colour would mean that pixels were read from outside the source.
      EXPECT_TRUE(BitBlt(dc(), -2, -2, a, b, src.dc, a, b, SRCINVERT));
      for (std::uint32_t p : canvas.Pixels())
        ASSERT_TRUE(p == kWhite || p == kBlack) << a << "," << b;
    }
  }
}

}  // namespace
