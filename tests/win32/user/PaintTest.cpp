// The paint cycle: when WM_PAINT comes, erasing, what a paint DC may touch, window DCs, the
// pixels DefWindowProc draws, scrolling and presenting.
#include "UserTestSupport.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/Desktop.h"
#include "win32/user/ThemePalette.h"

using usertest::UserTest;
using Seq = std::vector<std::string>;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
// Also stands for "not painted over" in the pixel checks, as it is the background the test windows
// start with.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Compares the edges one by one, so two empty rectangles at different places count as different.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// FillRect leaves out the right and bottom edges: {0, 0, 10, 10} colours pixels 0 to 9 each way.
// Callers may pass more than the window holds, because the DC's clipping decides what really
// changes.
void Fill(HDC dc, RECT r, COLORREF c) {
  const HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace

TEST_F(UserTest, PaintComesAfterPostedMessagesAndParentsBeforeChildren) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {10, 10, 60, 60});
  RunUntilIdle();
  ClearLog();
  InvalidateRect(top, nullptr, FALSE);  // no WS_CLIPCHILDREN: the child is invalidated too
  // Both posts are made after the invalidation and must still be read before any WM_PAINT. They go
  // child first, so the peek below also shows that they keep their order.
  PostMessageA(child, WM_USER, 0, 0);
  PostMessageA(top, WM_USER, 0, 0);
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so RunUntilIdle still delivers it and the log shows two
  // WM_USER.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_EQ(msg.hwnd, child);
  RunUntilIdle();
  const std::vector<UINT> ignore = {WM_ERASEBKGND, WM_NCPAINT, WM_SETCURSOR};
  EXPECT_EQ(Names(nullptr, ignore), (Seq{"WM_USER", "WM_USER", "WM_PAINT", "WM_PAINT"}));
  const std::vector<usertest::Received> paints = {Of(top, WM_PAINT)[0], Of(child, WM_PAINT)[0]};
  EXPECT_EQ(paints.size(), 2u);
  // WS_CLIPCHILDREN keeps the child out of its parent's invalidation.
  SetWindowLongPtrA(top, GWL_STYLE, GetWindowLongPtrA(top, GWL_STYLE) | WS_CLIPCHILDREN);
  ClearLog();
  InvalidateRect(top, nullptr, FALSE);
  RunUntilIdle();
  EXPECT_TRUE(Of(child, WM_PAINT).empty());
  EXPECT_EQ(Of(top, WM_PAINT).size(), 1u);
}

// The erase flags of all invalidations before a paint are combined with OR: FALSE, TRUE, FALSE
// erases once. An answer of 0 to WM_ERASEBKGND leaves fErase TRUE, so the painter knows the
// background is still to be done. With no erase asked for, nothing is sent and fErase is FALSE,
// whatever the answer would have been.
TEST_F(UserTest, EraseFlagAccumulatesAndTheEraseAnswerDecidesFErase) {
  struct Case {
    std::vector<BOOL> invalidations;
    LRESULT eraseAnswer;
    size_t erases;
    BOOL fErase;
  };
  const Case cases[] = {
      {{FALSE}, 1, 0, FALSE},        {{TRUE}, 1, 1, FALSE},
      {{TRUE}, 0, 1, TRUE},          {{FALSE, TRUE, FALSE}, 1, 1, FALSE},
      {{FALSE, FALSE}, 0, 0, FALSE},
  };
  const HWND top = CreateTop();
  RunUntilIdle();
  for (const Case& c : cases) {
    LRESULT answer = c.eraseAnswer;
    // Neither TRUE nor FALSE, so a case in which WM_PAINT never arrives fails instead of passing
    // by chance.
    BOOL fErase = -1;
    RECT rcPaint{};
    // Holds this pass's locals by reference, so it has to be set anew for each case.
    hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h != top) return std::nullopt;
      if (msg == WM_ERASEBKGND) return answer;
      if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // The erase message is sent from inside this call, so fErase is settled only once it
        // returns. The call also validates the window; otherwise WM_PAINT would keep coming.
        BeginPaint(h, &ps);
        fErase = ps.fErase;
        rcPaint = ps.rcPaint;
        EndPaint(h, &ps);
        return 0;
      }
      return std::nullopt;
    };
    ClearLog();
    // The parts do not overlap, so their bounding box differs from each single part. All three
    // together give {0, 0, 40, 25}, the first two {0, 0, 40, 15}.
    const RECT parts[] = {{0, 0, 10, 10}, {30, 5, 40, 15}, {5, 20, 8, 25}};
    for (size_t i = 0; i < c.invalidations.size(); ++i)
      InvalidateRect(top, &parts[i], c.invalidations[i]);
    RunUntilIdle();
    EXPECT_EQ(Of(top, WM_ERASEBKGND).size(), c.erases);
    EXPECT_EQ(fErase, c.fErase);
    RECT bounds{};
    // UnionRect ignores an empty rectangle, so starting from zeros does not pull the bounds
    // towards the origin.
    for (size_t i = 0; i < c.invalidations.size(); ++i) UnionRect(&bounds, &bounds, &parts[i]);
    EXPECT_TRUE(Same(rcPaint, bounds));
  }
}

TEST_F(UserTest, ValidationAndRedrawFlags) {
  const HWND top = CreateTop();
  RunUntilIdle();
  ClearLog();
  InvalidateRect(top, nullptr, TRUE);
  ValidateRect(top, nullptr);
  RunUntilIdle();
  EXPECT_TRUE(Of(top, WM_PAINT).empty()) << "validated before it was painted";

  RECT left{0, 0, 50, 50};
  InvalidateRect(top, nullptr, FALSE);
  ValidateRect(top, &left);
  RECT update;
  GetUpdateRect(top, &update, FALSE);
  EXPECT_GE(update.left, 0);
  // Clears what is left of the update region, so the redraw steps below start with nothing
  // pending.
  ValidateRect(top, nullptr);

  ClearLog();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  EXPECT_EQ(Names(top), (Seq{"WM_ERASEBKGND"})) << "erased now, painted later";
  RunUntilIdle();
  // The log was not cleared in between, so a single WM_ERASEBKGND shows that the later paint does
  // not erase a second time.
  EXPECT_EQ(Names(top), (Seq{"WM_ERASEBKGND", "WM_PAINT"}));

  ClearLog();
  // RDW_UPDATENOW paints before the call returns, so the log is checked without running the queue.
  // RDW_ERASE is not given, hence no WM_ERASEBKGND.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(Names(top), (Seq{"WM_PAINT", "WM_NCPAINT"}));

  ClearLog();
  // Asks for a WM_PAINT although no part of the window is invalid, so no erase goes with it.
  RedrawWindow(top, nullptr, nullptr, RDW_INTERNALPAINT);
  RunUntilIdle();
  EXPECT_EQ(Names(top), (Seq{"WM_PAINT"}));
}

TEST_F(UserTest, UpdateWindowPaintsAtOnceWithEraseInsideBeginPaint) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {10, 10, 60, 60});
  RunUntilIdle();
  ClearLog();
  // The parent does not clip its children, so the child is invalidated with it and each window
  // paints and erases once.
  InvalidateRect(top, nullptr, TRUE);
  EXPECT_TRUE(UpdateWindow(top));
  // The child has no frame of its own, so no WM_NCPAINT.
  EXPECT_EQ(Names(), (Seq{"WM_PAINT", "WM_ERASEBKGND", "WM_PAINT", "WM_ERASEBKGND"}));
  EXPECT_EQ(Of(top, WM_PAINT).size(), 1u);
  EXPECT_EQ(Of(child, WM_PAINT).size(), 1u);
  ClearLog();
  UpdateWindow(top);
  RunUntilIdle();
  EXPECT_TRUE(Names().empty()) << "nothing left to paint";
}

TEST_F(UserTest, BeginPaintClipsToTheUpdateRegionExactly) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  RunUntilIdle();
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h != top || msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    Fill(dc, {0, 0, 100, 100}, kRed);
    EndPaint(h, &ps);
    return 0;
  };
  // The bounding box of the two is {0, 0, 60, 60}. A DC clipped to that box instead of to the
  // region would also redden {30, 30}.
  const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
  InvalidateRect(top, &a, FALSE);
  InvalidateRect(top, &b, FALSE);
  RunUntilIdle();
  EXPECT_EQ(Host().ClientPixel(top, {5, 5}), kRed);
  EXPECT_EQ(Host().ClientPixel(top, {55, 55}), kRed);
  EXPECT_EQ(Host().ClientPixel(top, {30, 30}), kWhite) << "between the two rectangles";
  // Column 10 is the first one past a, and column 60 the first one past b, as right edges are
  // exclusive.
  EXPECT_EQ(Host().ClientPixel(top, {10, 5}), kWhite);
  EXPECT_EQ(Host().ClientPixel(top, {60, 59}), kWhite);
}

TEST_F(UserTest, WindowDcStartsAtTheFrameAndClientDcInsideIt) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // The one-pixel border puts the client origin at {1, 1} of the child's window. Client point {-1,
  // -1} is therefore window point {0, 0}, which has to keep the red set through the window DC.
  const HWND child = CreateChild(top, {10, 10, 50, 50}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  RunUntilIdle();
  HDC dc = GetWindowDC(child);
  SetPixel(dc, 0, 0, kRed);
  EXPECT_EQ(ReleaseDC(child, dc), 1);
  EXPECT_EQ(Host().WindowPixel(child, {0, 0}), kRed);
  EXPECT_EQ(Host().WindowPixel(top, {10, 10}), kRed);
  dc = GetDC(child);
  SetPixel(dc, 0, 0, RGB(0, 0, 255));
  SetPixel(dc, -1, -1, RGB(0, 255, 0));  // the border is outside a client DC
  ReleaseDC(child, dc);
  EXPECT_EQ(Host().WindowPixel(child, {1, 1}), RGB(0, 0, 255));
  EXPECT_EQ(Host().WindowPixel(child, {0, 0}), kRed);
  EXPECT_EQ(ReleaseDC(child, dc), 0) << "released twice";
}

TEST_F(UserTest, DcsAreClippedByParentsSiblingsAndChildren) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
  // The child created first stays above later siblings, so front covers back where they overlap,
  // from {20, 20} to {40, 40}. back also reaches 20 rows below the parent's bottom edge at 100.
  const HWND front = CreateChild(top, {0, 0, 40, 40});
  const HWND back = CreateChild(top, {20, 20, 80, 120}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  RunUntilIdle();
  HDC dc = GetDC(top);
  Fill(dc, {0, 0, 100, 100}, kRed);
  ReleaseDC(top, dc);
  EXPECT_EQ(Host().ClientPixel(top, {90, 90}), kRed);
  EXPECT_EQ(Host().ClientPixel(top, {5, 5}), kWhite) << "WS_CLIPCHILDREN";
  dc = GetDC(back);
  Fill(dc, {0, 0, 200, 200}, RGB(0, 0, 255));
  ReleaseDC(back, dc);
  EXPECT_EQ(Host().ClientPixel(top, {30, 30}), kWhite) << "the sibling above is excluded";
  EXPECT_EQ(Host().ClientPixel(top, {50, 50}), RGB(0, 0, 255));
  EXPECT_EQ(Host().ClientPixel(top, {50, 99}), RGB(0, 0, 255));
  EXPECT_EQ(Host().WindowPixel(top, {50, 100}), CLR_INVALID) << "outside the parent";
  // front keeps its own WS_VISIBLE style; hiding its parent is enough to stop its DC from drawing.
  ShowWindow(top, SW_HIDE);
  dc = GetDC(front);
  Fill(dc, {0, 0, 40, 40}, kRed);
  ReleaseDC(front, dc);
  EXPECT_EQ(Host().ClientPixel(front, {5, 5}), kWhite) << "a hidden window's DC draws nothing";
}

TEST_F(UserTest, DefaultPaintingFillsTheClassBrushAndDrawsTheFrame) {
  for (bool themed : {false, true}) {
    win32::user::SetVisualStyles(themed);
    const HWND top = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    // The outer size is 100 by 100. The sunken edge takes 2 pixels on each side and the scroll bar
    // 17, which leaves 79 for the client, so the bar starts at x = 2 + 79. Adding 8 reaches the
    // middle of its arrow button.
    const HWND list = CreateChild(top, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 1,
                                  WS_EX_CLIENTEDGE);
    // Position 0 puts the thumb right under the 17-pixel arrow button, so y = 2 + 17 + 4 lies on
    // it.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    RunUntilIdle();
    auto& h = Host();
    EXPECT_EQ(h.ClientPixel(list, {40, 40}), kWhite) << "COLOR_WINDOW + 1";
    if (themed) {
      EXPECT_EQ(h.WindowPixel(list, {0, 0}), win32::theme::kEdgeLine);
      EXPECT_EQ(h.WindowPixel(list, {1, 1}), kWhite);
      EXPECT_EQ(h.WindowPixel(list, {2 + 79 + 8, 2 + 8}), win32::theme::kGlyph) << "up arrow glyph";
      EXPECT_EQ(h.WindowPixel(list, {2 + 79 + 8, 2 + 17 + 4}), win32::theme::kScrollThumb)
          << "thumb";
      EXPECT_EQ(h.WindowPixel(top, {10, 15}), kWhite) << "flat caption";
    } else {
      // The sunken edge has a shadow outside and a darker line inside at the top left, and a
      // highlight at the bottom right.
      EXPECT_EQ(h.WindowPixel(list, {0, 0}), GetSysColor(COLOR_3DSHADOW));
      EXPECT_EQ(h.WindowPixel(list, {1, 1}), GetSysColor(COLOR_3DDKSHADOW));
      EXPECT_EQ(h.WindowPixel(list, {99, 99}), GetSysColor(COLOR_3DHILIGHT));
      EXPECT_EQ(h.WindowPixel(list, {2 + 79 + 8, 2 + 8}), GetSysColor(COLOR_BTNTEXT))
          << "up arrow glyph";
      EXPECT_EQ(h.WindowPixel(list, {2 + 79 + 8, 2 + 17 + 4}), GetSysColor(COLOR_3DFACE))
          << "thumb";
      EXPECT_EQ(h.WindowPixel(top, {4, 10}), GetSysColor(COLOR_ACTIVECAPTION))
          << "caption gradient start";
    }
    DestroyWindow(top);
  }
}

TEST_F(UserTest, ShowingAScrollBarRepaintsTheFrame) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND list = CreateChild(top, {0, 0, 100, 100});
  RunUntilIdle();
  // The child has no border, so a 17-pixel bar will cover columns 83 to 99. {91, 8} is the middle
  // of its future arrow button and still plain background here.
  EXPECT_EQ(Host().WindowPixel(list, {91, 8}), kWhite);
  ClearLog();
  // The queue is not run after this call, so the checks below see only what the call did itself.
  EXPECT_TRUE(ShowScrollBar(list, SB_VERT, TRUE));
  RECT client;
  GetClientRect(list, &client);
  EXPECT_EQ(client.right, 83);
  EXPECT_EQ(Of(list, WM_NCCALCSIZE).size(), 1u);
  EXPECT_EQ(Of(list, WM_NCCALCSIZE)[0].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(Host().WindowPixel(list, {91, 8}), GetSysColor(COLOR_BTNTEXT))
      << "the arrow is drawn at once";
}

TEST_F(UserTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 50, 40});
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h != top || msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(h, &ps);
    // Gives each row its own red value, so a pixel's colour tells which row it came from. The last
    // row gives 39 * 5 = 195, which still fits a byte.
    for (int y = 0; y < 40; ++y) Fill(dc, {0, y, 50, y + 1}, RGB(y * 5, 0, 0));
    EndPaint(h, &ps);
    return 0;
  };
  RunUntilIdle();
  hook = nullptr;
  ScrollWindow(top, 0, -10, nullptr, nullptr);
  // Row 0 now shows what was row 10 (10 * 5 = 50), and row 29 what was row 39. The ten rows below
  // have no source and become the update region.
  EXPECT_EQ(Host().ClientPixel(top, {3, 0}), RGB(50, 0, 0));
  EXPECT_EQ(Host().ClientPixel(top, {3, 29}), RGB(195, 0, 0));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_TRUE(Same(update, {0, 30, 50, 40}));
}

TEST_F(UserTest, PaintedPixelsArePresentedToTheHost) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 50, 40});
  RunUntilIdle();
  // Throws away what the first paint presented, so only the small rectangle invalidated next can
  // show up.
  Host().TakePresented();
  const RECT part{5, 5, 10, 10};
  InvalidateRect(top, &part, TRUE);
  RunUntilIdle();
  const auto presented = Host().TakePresented();
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].first, top);
  EXPECT_TRUE(Same(presented[0].second, part));
}

TEST_F(UserTest, SetRedrawFalseStopsPaintingUntilTurnedBackOn) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 50, 50});
  RunUntilIdle();
  ClearLog();
  SendMessageA(child, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(child, nullptr, TRUE);
  RunUntilIdle();
  EXPECT_TRUE(Of(child, WM_PAINT).empty());
  // Switching redraw back on is followed by an explicit RedrawWindow, the usual pairing. Exactly
  // one paint is expected, although the child was also invalidated while redraw was off.
  SendMessageA(child, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(child, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  RunUntilIdle();
  EXPECT_EQ(Of(child, WM_PAINT).size(), 1u);
}
