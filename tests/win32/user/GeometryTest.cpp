// Pure geometry: regions, the non-client frame and scroll bars.
#include <gtest/gtest.h>

#include "win32/user/FrameGeometry.h"
#include "win32/user/Region.h"
#include "win32/user/ScrollBarGeometry.h"

using namespace win32::user;

namespace {

// RECT has no comparison of its own, so the tests compare the four edges here.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Adds up the pieces one by one, so a pixel covered by two pieces counts twice. ExpectPixels
// relies on that to find overlaps.
long long Area(const Region& r) {
  long long a = 0;
  for (const RECT& p : r.Rects())
    a += static_cast<long long>(p.right - p.left) * (p.bottom - p.top);
  return a;
}

// Every pixel of `box` is in the region exactly when `inside` says so; pieces never overlap.
void ExpectPixels(const Region& r, const RECT& box, bool (*inside)(POINT)) {
  long long count = 0;
  for (LONG y = box.top; y < box.bottom; ++y) {
    for (LONG x = box.left; x < box.right; ++x) {
      EXPECT_EQ(r.Contains({x, y}), inside({x, y})) << x << "," << y;
      count += inside({x, y});
    }
  }
  // Contains cannot show that two pieces share a pixel, but the areas can. Once the pixels agree,
  // a sum above the count means an overlap or a piece beyond `box`. Callers should therefore pass
  // a box a little larger than the shape, so that a wrong edge falls within the scan.
  EXPECT_EQ(Area(r), count) << "pieces overlap or reach outside";
}

}  // namespace

// The expected shape is written as a condition on single points, independent of how the region
// cuts itself into pieces. By hand the areas are 100 + 100 - 25 = 175 after the addition, 175 - 36
// = 139 after the hole and 44 after the intersection.
TEST(Region, AddSubtractIntersectArePixelExact) {
  Region r({0, 0, 10, 10});
  r.Add({5, 5, 15, 15});
  ExpectPixels(r, {-1, -1, 16, 16}, [](POINT p) {
    return (p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10) ||
           (p.x >= 5 && p.x < 15 && p.y >= 5 && p.y < 15);
  });
  r.Subtract({2, 2, 8, 8});
  ExpectPixels(r, {-1, -1, 16, 16}, [](POINT p) {
    const bool in = (p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10) ||
                    (p.x >= 5 && p.x < 15 && p.y >= 5 && p.y < 15);
    return in && !(p.x >= 2 && p.x < 8 && p.y >= 2 && p.y < 8);
  });
  // Intersection gives a new region, unlike Intersect, which narrows the one it is called on.
  const Region i = r.Intersection(Region({6, 0, 20, 9}));
  ExpectPixels(i, {-1, -1, 21, 16}, [](POINT p) {
    const bool in = (p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10) ||
                    (p.x >= 5 && p.x < 15 && p.y >= 5 && p.y < 15);
    return in && !(p.x >= 2 && p.x < 8 && p.y >= 2 && p.y < 8) && p.x >= 6 && p.y < 9;
  });
}

TEST(Region, NeighboursMergeAndTooManyPiecesBecomeTheBounds) {
  Region r;
  // The first two rectangles share a full edge and join into 20 × 5. The third is as wide as that
  // result and touches it below, so one piece of 20 × 8 remains.
  r.Add({0, 0, 10, 5});
  r.Add({10, 0, 20, 5});
  r.Add({0, 5, 20, 8});
  ASSERT_EQ(r.Rects().size(), 1u);
  EXPECT_TRUE(Same(r.Rects()[0], {0, 0, 20, 8}));

  Region dots;
  // The dots are one pixel wide with two pixels between them, so no two can merge. One more than
  // the limit makes the region fall back to its bounds, whose right edge is that of the last dot,
  // kMaxPieces * 3 + 1. From then on it also covers the gaps.
  for (LONG i = 0; i < static_cast<LONG>(Region::kMaxPieces) + 1; ++i)
    dots.Add({i * 3, 0, i * 3 + 1, 1});
  ASSERT_EQ(dots.Rects().size(), 1u);
  EXPECT_TRUE(Same(dots.Bounds(), {0, 0, static_cast<LONG>(Region::kMaxPieces) * 3 + 1, 1}));
}

TEST(Region, EmptyRectanglesChangeNothing) {
  Region r({0, 0, 4, 4});
  // No width here and in the subtraction, and right before left in the last addition: all three
  // count as empty, so the area stays 4 * 4 = 16.
  r.Add({5, 5, 5, 9});
  r.Subtract({1, 1, 1, 3});
  r.Add({3, 3, 1, 1});
  EXPECT_EQ(Area(r), 16);
  // Nothing in common leaves a region that reports itself empty, not one with empty pieces.
  r.Intersect({10, 10, 20, 20});
  EXPECT_TRUE(r.IsEmpty());
}

struct FrameCase {
  const char* name;
  DWORD style, exStyle;
  RECT client;  // for a 200 × 100 window
};

TEST(FrameGeometry, ClientRectPerStyle) {
  // The insets add up from the outside in. In the last row the sizing frame takes 4 and the edge
  // 2, so the left is 6; the caption adds 26, so the top is 32. On the right 200 - 6 leaves 194,
  // less 17 for the bar gives 177.
  const FrameCase cases[] = {
      {"bare", 0, 0, {0, 0, 200, 100}},
      {"border", WS_BORDER, 0, {1, 1, 199, 99}},
      {"client edge", 0, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
      {"static edge", 0, WS_EX_STATICEDGE, {1, 1, 199, 99}},
      {"border + edge", WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 197, 97}},
      {"edge + vscroll", WS_VSCROLL, WS_EX_CLIENTEDGE, {2, 2, 181, 98}},
      {"both bars", WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 183, 83}},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, {3, 3, 197, 97}},
      {"caption, fixed", WS_CAPTION, 0, {3, 29, 197, 97}},
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {4, 30, 196, 96}},
      {"tool window: the short caption", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, {4, 24, 196, 96}},
      {"tool window without a caption", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, {1, 1, 199, 99}},
      {"overlapped + edge + bar",
       WS_OVERLAPPEDWINDOW | WS_VSCROLL,
       WS_EX_CLIENTEDGE,
       {6, 32, 177, 94}},
  };
  for (const FrameCase& c : cases) {
    const FrameLayout f = LayoutFrame({200, 100}, c.style, c.exStyle);
    EXPECT_TRUE(Same(f.client, c.client)) << c.name << ": " << f.client.left << "," << f.client.top
                                          << "," << f.client.right << "," << f.client.bottom;
    // AdjustWindowRectEx gives the frame back (scroll bars are not part of it, as documented).
    if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
      // The client rectangle is relative to the window's corner, so growing it again must give
      // exactly {0, 0, 200, 100}. This keeps LayoutFrame and AdjustWindowRectEx in step: a change
      // to one frame width has to reach both.
      RECT r = c.client;
      AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
      EXPECT_TRUE(Same(r, {0, 0, 200, 100})) << c.name;
    }
  }
}

TEST(FrameGeometry, SizeableCaptionedWindowHasFourPixelSidesAndThirtyOnTop) {
  // The demo stores an outer size of 449 × 323 for a client area of 441 × 289.
  const FrameLayout f = LayoutFrame({449, 323}, WS_OVERLAPPEDWINDOW, 0);
  // 449 - 4 - 4 = 441 across and 323 - 30 - 4 = 289 down.
  EXPECT_TRUE(Same(f.client, {4, 30, 445, 319}));
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME), 30);
}

TEST(FrameGeometry, ScrollBarsSitBesideTheClientArea) {
  const FrameLayout f =
      LayoutFrame({100, 80}, WS_VSCROLL | WS_HSCROLL | WS_BORDER, WS_EX_CLIENTEDGE);
  // Border and edge take 1 + 2 = 3 on each side, leaving 3..97 by 3..77. The bars then take 17
  // from the right and the bottom.
  EXPECT_TRUE(Same(f.client, {3, 3, 80, 60}));
  EXPECT_TRUE(Same(f.vscroll, {80, 3, 97, 60}));
  EXPECT_TRUE(Same(f.hscroll, {3, 60, 80, 77}));
  // The corner where the two bars would meet belongs to neither of them.
  EXPECT_TRUE(Same(f.sizeBox, {80, 60, 97, 77}));
  // Around a client rectangle a window procedure chose itself.
  const FrameLayout custom = LayoutFrameAround({100, 80}, WS_VSCROLL, 0, {10, 10, 50, 40});
  // The bar starts at the right edge of the given client area and keeps its top and bottom,
  // whatever the window's own size is.
  EXPECT_TRUE(Same(custom.vscroll, {50, 10, 67, 40}));
}

TEST(FrameGeometry, WindowsSmallerThanTheirFrameNeverTurnInsideOut) {
  // The sizes cover nothing, less than the frame, room for the frame but not the bar across, and
  // negative input. Empty parts are fine, but a right edge before the left would upset code that
  // computes widths from them.
  for (SIZE s : {SIZE{0, 0}, SIZE{3, 3}, SIZE{20, 10}, SIZE{-5, -5}}) {
    const FrameLayout f =
        LayoutFrame(s, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE);
    for (const RECT& r : {f.client, f.caption, f.edge, f.vscroll, f.hscroll}) {
      EXPECT_LE(r.left, r.right) << s.cx;
      EXPECT_LE(r.top, r.bottom) << s.cx;
    }
  }
}

TEST(FrameGeometry, HitTestingPerPart) {
  // The client area is 4..279 by 30..196 and the bar 279..296, so x = 280 is just inside the bar.
  // The point (2, 190) counts as a corner although the bottom frame starts at 196: the corners
  // reach further along the side than the frame is thick. The right edge is exclusive, so x = 300
  // is outside.
  const FrameLayout f = LayoutFrame({300, 200}, WS_OVERLAPPEDWINDOW | WS_VSCROLL, 0);
  const struct {
    POINT p;
    LRESULT hit;
  } cases[] = {
      {{150, 100}, HTCLIENT},      {{280, 100}, HTVSCROLL},  {{100, 15}, HTCAPTION},
      {{280, 15}, HTCLOSE},        {{1, 100}, HTLEFT},       {{298, 100}, HTRIGHT},
      {{150, 1}, HTTOP},           {{150, 198}, HTBOTTOM},   {{1, 1}, HTTOPLEFT},
      {{298, 198}, HTBOTTOMRIGHT}, {{2, 190}, HTBOTTOMLEFT}, {{-1, 5}, HTNOWHERE},
      {{300, 5}, HTNOWHERE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HitTestFrame(f, WS_OVERLAPPEDWINDOW | WS_VSCROLL, c.p), c.hit)
        << c.p.x << "," << c.p.y;
  // A plain border cannot be dragged, so it reports HTBORDER instead of the code of a side.
  const FrameLayout thin = LayoutFrame({50, 50}, WS_BORDER, 0);
  EXPECT_EQ(HitTestFrame(thin, WS_BORDER, {0, 25}), HTBORDER);
}

TEST(FrameGeometry, SystemMetricsAtNinetySixDpi) {
  const struct {
    int index, value;
  } cases[] = {{SM_CXSCREEN, 1024},
               {SM_CYSCREEN, 768},
               {SM_CXVSCROLL, 17},
               {SM_CYHSCROLL, 17},
               {SM_CXEDGE, 2},
               {SM_CXBORDER, 1},
               {SM_CXSIZEFRAME, 4},
               {SM_CYCAPTION, 26},
               {SM_CXDOUBLECLK, 4},
               {SM_CXFIXEDFRAME, 3},
               {SM_CYVTHUMB, 17},
               {12345, 0},
               // The short caption of tool windows, the drag threshold, the smallest frame a
               // user can drag to, and the mouse: three buttons and a wheel, not swapped.
               {SM_CYSMCAPTION, 20},
               {SM_CXDRAG, 4},
               {SM_CYDRAG, 4},
               {SM_CXMINTRACK, 136},
               {SM_CYMINTRACK, 39},
               {SM_CMOUSEBUTTONS, 3},
               {SM_MOUSEWHEELPRESENT, 1},
               {SM_SWAPBUTTON, 0}};
  // The screen metrics come back from the size passed in, so the result does not depend on the
  // host's screen. An unknown index gives 0.
  for (const auto& c : cases) EXPECT_EQ(SystemMetric(c.index, {1024, 768}), c.value) << c.index;
}

TEST(FrameGeometry, SizesFollowTheDensityAndTheScreenSizeDoesNot) {
  // Sizes scale by dpi / 96 and halves round up: 17 * 1.5 = 25.5 becomes 26, and 39 * 1.5 = 58.5
  // becomes 59. The screen size and the button count are no lengths of the frame and stay as they
  // are.
  const struct {
    int index, at144, at192;
  } cases[] = {{SM_CXSCREEN, 1024, 1024}, {SM_CXVSCROLL, 26, 34}, {SM_CYCAPTION, 39, 52},
               {SM_CXSIZEFRAME, 6, 8},    {SM_CXEDGE, 3, 4},      {SM_CXMENUCHECK, 20, 26},
               {SM_CYSMCAPTION, 30, 40},  {SM_CXDRAG, 6, 8},      {SM_CYMINTRACK, 59, 78},
               {SM_CMOUSEBUTTONS, 3, 3},  {12345, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SystemMetricForDpi(c.index, {1024, 768}, 96), SystemMetric(c.index, {1024, 768}));
    EXPECT_EQ(SystemMetricForDpi(c.index, {1024, 768}, 144), c.at144) << c.index;
    EXPECT_EQ(SystemMetricForDpi(c.index, {1024, 768}, 192), c.at192) << c.index;
  }
  // A tool window's caption is the short one at every density, as the metric says.
  for (const int dpi : {96, 192})
    EXPECT_EQ(
        LayoutFrame({400, 300}, WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, dpi).client.top,
        SystemMetricForDpi(SM_CYFIXEDFRAME, {}, dpi) + SystemMetricForDpi(SM_CYSMCAPTION, {}, dpi))
        << dpi;
  // The frame of the demonstration's window: 8 wider and 34 taller than its client area at 96
  // DPI, twice that at 192.
  const DWORD style = WS_OVERLAPPEDWINDOW;
  EXPECT_TRUE(Same(LayoutFrame({449, 323}, style, 0).client, {4, 30, 445, 319}));
  // Both sides of the window are doubled, so the frame must be doubled as well: 8 at the sides and
  // 8 + 52 = 60 on top.
  EXPECT_TRUE(Same(LayoutFrame({898, 646}, style, 0, 192).client, {8, 60, 890, 638}));
  const FrameLayout dense = LayoutFrame({898, 646}, style | WS_VSCROLL, WS_EX_CLIENTEDGE, 192);
  EXPECT_EQ(dense.vscroll.right - dense.vscroll.left, 34);
  // At x = 6 the point lies beyond a frame of 4 but within one of 8, so the hit test must use the
  // same density as the layout.
  EXPECT_EQ(HitTestFrame(dense, style, {6, 300}, 192), HTLEFT) << "the sizing frame is 8 wide";
}

TEST(ScrollBarGeometry, NormalizedFollowsSetScrollInfoRules) {
  // The values are min, max, page and position. The last position is max - page + 1 when there is
  // a page: 99 - 10 + 1 = 90. In the last row the range holds 0x80000000 values, one more than a
  // 32-bit int can, so the count needs a wider type.
  const struct {
    ScrollValues in, out;
  } cases[] = {
      {{0, 99, 10, 95}, {0, 99, 10, 90}},  // position stops a page before the end
      {{0, 99, 500, 5}, {0, 99, 100, 0}},  // page at most the range
      {{10, 5, 0, 7}, {10, 10, 0, 10}},    // max not below min
      {{-50, 50, 0, -80}, {-50, 50, 0, -50}},
      {{0, 0x7FFFFFFF, 0, 0x7FFFFFFF}, {0, 0x7FFFFFFF, 0, 0x7FFFFFFF}},
  };
  for (const auto& c : cases) {
    const ScrollValues v = Normalized(c.in);
    EXPECT_EQ(v.min, c.out.min);
    EXPECT_EQ(v.max, c.out.max);
    EXPECT_EQ(v.page, c.out.page);
    EXPECT_EQ(v.pos, c.out.pos) << c.in.pos;
  }
}

TEST(ScrollBarGeometry, ThumbSizeAndPlace) {
  const RECT bar{0, 0, 17, 117};  // track 17..100, 83 long
  // The third row in full: the thumb is 83 * 50 / 100 = 41 long, which leaves 42 of travel.
  // Position 25 of at most 50 puts it 21 down the track, at 17 + 21 = 38, and it ends at 79. In
  // the last row 83 * 1 / 100 would be 0, so the minimum of 8 applies.
  const struct {
    ScrollValues v;
    bool enabled;
    RECT thumb;
  } cases[] = {
      {{0, 99, 10, 0}, true, {0, 17, 17, 25}},    // 83 * 10 / 100 = 8
      {{0, 99, 10, 90}, true, {0, 92, 17, 100}},  // at the end
      {{0, 99, 50, 25}, true, {0, 38, 17, 79}},   // half the track; halfway
      {{0, 100, 0, 50}, true, {0, 50, 17, 67}},   // no page: a fixed 17
      {{0, 9, 10, 0}, true, {0, 0, 0, 0}},        // nothing to scroll
      {{0, 99, 10, 0}, false, {0, 0, 0, 0}},      // disabled
      {{0, 99, 1, 0}, true, {0, 17, 17, 25}},     // never below the minimum
  };
  for (const auto& c : cases) {
    const ScrollBarLayout l = LayoutScrollBar(bar, true, c.v, c.enabled);
    // The arrows keep their place in all rows, also when the bar is disabled or has no thumb.
    EXPECT_TRUE(Same(l.lineUp, {0, 0, 17, 17}));
    EXPECT_TRUE(Same(l.lineDown, {0, 100, 17, 117}));
    EXPECT_TRUE(Same(l.thumb, c.thumb))
        << c.v.page << "/" << c.v.pos << ": " << l.thumb.top << ".." << l.thumb.bottom;
  }
  // Too short for two full arrows: they share the length, no track.
  const ScrollBarLayout tiny = LayoutScrollBar({0, 0, 17, 20}, true, {0, 99, 10, 0}, true);
  EXPECT_TRUE(Same(tiny.lineUp, {0, 0, 17, 10}));
  EXPECT_TRUE(Same(tiny.lineDown, {0, 10, 17, 20}));
  EXPECT_TRUE(IsEmptyRect(tiny.thumb));
}

TEST(ScrollBarGeometry, HitPartsAlongAHorizontalBar) {
  // The thumb's edges are read from the layout instead of being written out, so the checks below
  // hold whichever way its position is rounded.
  const ScrollBarLayout l = LayoutScrollBar({0, 0, 200, 17}, false, {0, 99, 20, 40}, true);
  ASSERT_FALSE(IsEmptyRect(l.thumb));
  EXPECT_EQ(HitScrollBar(l, {5, 5}), ScrollPart::LineUp);
  EXPECT_EQ(HitScrollBar(l, {195, 5}), ScrollPart::LineDown);
  // The thumb includes its left edge and excludes its right: one pixel before it pages up, and the
  // pixel at `right` already pages down.
  EXPECT_EQ(HitScrollBar(l, {l.thumb.left - 1, 5}), ScrollPart::PageUp);
  EXPECT_EQ(HitScrollBar(l, {l.thumb.left, 5}), ScrollPart::Thumb);
  EXPECT_EQ(HitScrollBar(l, {l.thumb.right, 5}), ScrollPart::PageDown);
  EXPECT_EQ(HitScrollBar(l, {100, 17}), ScrollPart::None);
}

TEST(ScrollBarGeometry, DraggedThumbMapsBackToEveryPosition) {
  for (const ScrollValues base :
       {ScrollValues{0, 99, 10, 0}, ScrollValues{-20, 20, 0, 0}, ScrollValues{0, 30, 7, 0}}) {
    // The last position that can be reached, not the maximum: 90, 20 and 30 - 7 + 1 = 24 for the
    // three ranges.
    const int top = MaxScrollPos(Normalized(base));
    for (int pos = base.min; pos <= top; ++pos) {
      ScrollValues v = base;
      v.pos = pos;
      // The bar must be long enough for neighbouring positions to get different pixels, or the way
      // back would be ambiguous. Here the track is 317 - 34 = 283; the first range has a thumb of
      // 28 and so 255 pixels for 90 steps.
      const ScrollBarLayout l = LayoutScrollBar({0, 0, 17, 317}, true, v, true);
      // Layout and inverse must round in a matching way, or a thumb that is grabbed and not moved
      // would change the position.
      EXPECT_EQ(PositionForThumb(l, v, l.thumb.top), pos);
    }
    const ScrollBarLayout l = LayoutScrollBar({0, 0, 17, 317}, true, base, true);
    EXPECT_EQ(PositionForThumb(l, base, -1000), base.min) << "dragged past the start";
    EXPECT_EQ(PositionForThumb(l, base, 100000), top) << "dragged past the end";
  }
}
