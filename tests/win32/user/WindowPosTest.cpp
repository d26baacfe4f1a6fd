// SetWindowPos and friends: message order, frame changes, visibility, coordinates.
#include <climits>

#include "UserTestSupport.h"
#include "win32/gdi/GdiObjects.h"

using usertest::UserTest;
using Seq = std::vector<std::string>;

namespace {

// Checks how moving, sizing, showing and hiding windows turn into messages, update regions and
// pixels. The usual pattern is to let the loop run idle so that creation's paints are gone, clear
// the log, make a call and compare the names recorded for the window with an exact sequence. Hooks
// look into structures behind lParam, alter them, or paint. Expected numbers follow from the
// frame: 4 pixels at the sides and 30 on top for a sizeable captioned window, 2 for a client edge,
// 1 for a border.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ClientOf(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return r;
}

}  // namespace

TEST_F(UserTest, FrameChangeRecalculatesAndRepaintsTheFrame) {
  const HWND top = CreateTop();
  const HWND child =
      CreateChild(top, {10, 10, 110, 110}, WS_CHILD | WS_VISIBLE, 1, WS_EX_CLIENTEDGE);
  RunUntilIdle();
  NCCALCSIZE_PARAMS seen{};
  hook = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    // Only a nonzero wParam means that lParam points to NCCALCSIZE_PARAMS; otherwise it is a
    // single RECT. The structure is copied because it belongs to the sender and is valid only
    // during the call.
    if (h == child && msg == WM_NCCALCSIZE && wp) seen = *reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
    return std::nullopt;
  };
  ClearLog();
  SetWindowLongPtrA(child, GWL_STYLE, GetWindowLongPtrA(child, GWL_STYLE) | WS_VSCROLL);
  EXPECT_TRUE(Same(ClientOf(child), {0, 0, 96, 96})) << "a style change alone keeps the frame";
  SetWindowPos(child, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_EQ(Names(child), (Seq{"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_NCPAINT",
                               "WM_WINDOWPOSCHANGED", "WM_SIZE"}));
  EXPECT_TRUE(Same(seen.rgrc[1], {10, 10, 110, 110})) << "old window rectangle, parent coordinates";
  EXPECT_TRUE(Same(seen.rgrc[2], {12, 12, 108, 108})) << "old client rectangle";
  // The vertical scroll bar takes 17 of the 96 pixels. The client shrank although the window did
  // not, hence WM_SIZE; the repeat below leaves the client alone and sends none.
  EXPECT_TRUE(Same(ClientOf(child), {0, 0, 79, 96}));
  EXPECT_EQ(Of(child, WM_SIZE)[0].lParam, MAKELPARAM(79, 96));
  // The same call again: nothing changed, but the frame is still recalculated and repainted.
  ClearLog();
  SetWindowPos(child, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_EQ(Names(child),
            (Seq{"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_NCPAINT", "WM_WINDOWPOSCHANGED"}));
}

TEST_F(UserTest, GrowingRepaintsOnlyTheNewStripsUnlessTheClassRedrawsEverything) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 100, 50});
  RunUntilIdle();
  ClearLog();
  SetWindowPos(child, nullptr, 0, 0, 120, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Names(child), (Seq{"WM_WINDOWPOSCHANGING", "WM_NCCALCSIZE", "WM_NCPAINT",
                               "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", "WM_SIZE"}));
  RECT update;
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  // The strips are x 100 to 120 and y 50 to 60; GetUpdateRect reports one box around both, which
  // here equals the whole client.
  EXPECT_TRUE(Same(update, {0, 0, 120, 60})) << "bounds of the right and bottom strips";
  PAINTSTRUCT ps;
  // Validates the child, so the next GetUpdateRect on it can only report what shrinking adds.
  BeginPaint(child, &ps);
  EndPaint(child, &ps);
  // Shrinking exposes nothing of the child's own.
  ClearLog();
  SetWindowPos(child, nullptr, 0, 0, 80, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
  // The parent repaints what the child uncovered.
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  // Uncovered are x 80 to 120 and y 40 to 60, and the box around that L reaches back to (0, 0).
  EXPECT_TRUE(Same(update, {0, 0, 120, 60}));
}

TEST_F(UserTest, MovingAChildRepaintsItAndReportsOnlyTheMove) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 100, 50});
  RunUntilIdle();
  ClearLog();
  MoveWindow(child, 5, 7, 100, 50, TRUE);
  EXPECT_EQ(Names(child), (Seq{"WM_WINDOWPOSCHANGING", "WM_NCPAINT", "WM_ERASEBKGND",
                               "WM_WINDOWPOSCHANGED", "WM_MOVE"}));
  EXPECT_EQ(Of(child, WM_MOVE)[0].lParam, MAKELPARAM(5, 7));
  ClearLog();
  UINT flags = 0;
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == child && msg == WM_WINDOWPOSCHANGED) flags = reinterpret_cast<WINDOWPOS*>(lp)->flags;
    return std::nullopt;
  };
  SetWindowPos(child, nullptr, 5, 7, 100, 50, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Names(child), (Seq{"WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}))
      << "nothing changed";
  // The caller passed neither flag; they were added on the way because the position and size asked
  // for were the current ones.
  EXPECT_EQ(flags & (SWP_NOMOVE | SWP_NOSIZE), SWP_NOMOVE | SWP_NOSIZE);
}

TEST_F(UserTest, WindowPosChangingCanAlterTheRequest) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 100, 50});
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    // lParam points to the request itself, so the width written here replaces the 200 asked for,
    // while the height of 60 goes through.
    if (h == child && msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 33;
    return std::nullopt;
  };
  SetWindowPos(child, nullptr, 0, 0, 200, 60, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(Same(ClientOf(child), {0, 0, 33, 60}));
}

TEST_F(UserTest, ShowAndHideSendShowWindowOnlyOnChange) {
  const HWND top = CreateTop();
  const HWND child = CreateChild(top, {0, 0, 100, 50}, WS_CHILD);
  RunUntilIdle();
  ClearLog();
  // ShowWindow returns whether the window was visible before, not whether it succeeded: hidden
  // gives FALSE here, and the second SW_SHOW gives TRUE and adds nothing to the log.
  EXPECT_FALSE(ShowWindow(child, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(child, SW_SHOW));
  EXPECT_TRUE(ShowWindow(child, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_EQ(Names(child), (Seq{"WM_SHOWWINDOW", "WM_WINDOWPOSCHANGING", "WM_NCPAINT",
                               "WM_ERASEBKGND", "WM_WINDOWPOSCHANGED", "WM_SHOWWINDOW",
                               "WM_WINDOWPOSCHANGING", "WM_WINDOWPOSCHANGED"}));
  EXPECT_EQ(Of(child, WM_SHOWWINDOW)[1].wParam, static_cast<WPARAM>(FALSE));
  // A visible child of a hidden parent is not visible.
  ShowWindow(child, SW_SHOW);
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_TRUE(GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(UserTest, DemoFormSizeLeavesItsClientArea) {
  // A sizeable captioned window's frame is 4 pixels on three sides and 30 on top.
  const HWND form = CreateTop(WS_OVERLAPPEDWINDOW, {0, 0, 449, 323});
  RECT client;
  GetClientRect(form, &client);
  // 449 - 4 - 4 = 441 across, 323 - 30 - 4 = 289 down.
  EXPECT_EQ(client.right, 441);
  EXPECT_EQ(client.bottom, 289);
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  EXPECT_EQ(origin.x, 4);
  EXPECT_EQ(origin.y, 30);
}

TEST_F(UserTest, CoordinatesMapThroughFramesAndParents) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 50, 500, 450});
  const HWND child =
      CreateChild(top, {10, 20, 210, 220}, WS_CHILD | WS_VISIBLE | WS_BORDER, 1, WS_EX_CLIENTEDGE);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_TRUE(Same(r, {114, 100, 314, 300})) << "top-level client origin (104, 80) plus (10, 20)";
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // Border 1 plus client edge 2 puts the child's client 3 pixels inside its window: 114 + 3 = 117,
  // 100 + 3 = 103. Less the parent's client origin (104, 80) that is (13, 23), the offset
  // MapWindowPoints packs into its result below.
  EXPECT_EQ(p.x, 117);
  EXPECT_EQ(p.y, 103);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 13);
  EXPECT_EQ(p.y, 23);
  POINT pts[2] = {{0, 0}, {5, 5}};
  const int delta = MapWindowPoints(child, top, pts, 2);
  EXPECT_EQ(pts[1].x, 18);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(delta)), 13);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(delta)), 23);
  POINT s{1, 1};
  MapWindowPoints(child, nullptr, &s, 1);
  EXPECT_EQ(s.x, 118);
}

TEST_F(UserTest, WindowFromPointSkipsHiddenAndDisabledChildren) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  const HWND a = CreateChild(top, {0, 0, 100, 100});
  const HWND hidden = CreateChild(top, {100, 0, 200, 100}, WS_CHILD);
  const HWND disabled = CreateChild(top, {200, 0, 300, 100}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  const HWND inner = CreateChild(a, {10, 10, 20, 20});
  EXPECT_EQ(WindowFromPoint({15, 15}), inner);
  EXPECT_EQ(WindowFromPoint({50, 50}), a);
  // The hidden and the disabled child are looked through, so the point falls to the parent behind
  // them.
  EXPECT_EQ(WindowFromPoint({150, 50}), top);
  EXPECT_EQ(WindowFromPoint({250, 50}), top);
  EXPECT_EQ(WindowFromPoint({900, 900}), nullptr);
  EXPECT_EQ(ChildWindowFromPoint(top, {150, 50}), hidden)
      << "ChildWindowFromPoint counts hidden ones";
  EXPECT_EQ(ChildWindowFromPoint(top, {250, 50}), disabled);
  EXPECT_EQ(ChildWindowFromPoint(top, {150, 250}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {350, 50}), nullptr);
}

TEST_F(UserTest, HugeCoordinatesAreClampedNotOverflowed) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  const HWND child = CreateChild(top, {0, 0, 10, 10});
  // Left plus width would exceed INT_MAX if added as plain ints; the checks ask only that the
  // rectangle stays the right way round, not for particular values.
  EXPECT_TRUE(SetWindowPos(child, nullptr, INT_MAX, INT_MIN, INT_MAX, INT_MAX, SWP_NOZORDER));
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_LT(r.left, r.right);
  EXPECT_LT(r.top, r.bottom);
  EXPECT_TRUE(SetWindowPos(top, nullptr, -5, -5, 100000, 300, SWP_NOZORDER));
  RunUntilIdle();
  const auto* view = Host().View(top);
  ASSERT_NE(view, nullptr);
  EXPECT_LE(view->surface->width, 4096) << "the surface is capped";
  InvalidateRect(top, nullptr, TRUE);
  RunUntilIdle();
}

// Shrunk to nothing, hidden or cut down and brought back, a window with children shows what it
// showed before: the surface follows the size and every child, clipped away by its parent or
// not, gets its paint again. Each window paints its own colour, the top level none of them.
TEST_F(UserTest, ChildrenRepaintCompletelyWhenTheirWindowComesBack) {
  const DWORD clip = WS_CLIPCHILDREN;
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE | clip, {100, 100, 500, 400});
  const HWND panel = CreateChild(top, {150, 20, 370, 220}, WS_CHILD | WS_VISIBLE | clip);
  const HWND inner = CreateChild(panel, {100, 100, 200, 180});
  const HWND plain = CreateChild(top, {10, 200, 120, 260});
  const std::pair<HWND, COLORREF> colours[] = {
      {panel, RGB(0, 0, 255)}, {inner, RGB(255, 0, 0)}, {plain, RGB(0, 160, 0)}};
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    for (const auto& [hwnd, colour] : colours) {
      if (h != hwnd) continue;
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(h, &ps);
      const HBRUSH b = CreateSolidBrush(colour);
      // The whole client is filled, but the DC from BeginPaint is clipped to the update region, so
      // an area nobody invalidated keeps its wrong pixels and shows up in the comparison.
      const RECT all = ClientOf(h);
      FillRect(dc, &all, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  };
  RunUntilIdle();
  const imaging::Image before = Host().Capture(top);
  ASSERT_TRUE(before.IsValid());
  // Guards the reference picture: if the hook's colours never arrived, two equally blank captures
  // would match.
  ASSERT_EQ(Host().WindowPixel(inner, {5, 5}), RGB(255, 0, 0));
  const auto resize = [](HWND h, int cx, int cy) {
    SetWindowPos(h, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  struct Case {
    const char* what;
    std::function<void()> away;
  };
  // At 200 x 120 the top level's client is 192 by 86, so plain, at y 200, and inner, at x 150 +
  // 100 = 250, lie wholly outside it and must still be painted when it grows back.
  const Case cases[] = {
      {"cut down to 200 x 120", [&] { resize(top, 200, 120); }},
      {"shrunk to 1 x 1", [&] { resize(top, 1, 1); }},
      {"shrunk to nothing", [&] { resize(top, 0, 0); }},
      {"cut down, then 1 x 1",
       [&] {
         resize(top, 200, 120);
         resize(top, 1, 1);
       }},
      {"the panel cut down to 50 x 50", [&] { resize(panel, 50, 50); }},
      {"hidden", [&] { ShowWindow(top, SW_HIDE); }},
      {"the panel hidden", [&] { ShowWindow(panel, SW_HIDE); }},
      {"blown up far beyond the screen", [&] { resize(top, 4000, 3000); }},
  };
  for (const Case& c : cases) {
    c.away();
    // Uses up the paints of the reduced state, so that what appears later comes from invalidation
    // on the way back.
    RunUntilIdle();
    // These are the original sizes, 500 - 100 by 400 - 100 and 370 - 150 by 220 - 20. Size and
    // visibility are restored in every case, needed or not, so the next one starts from the same
    // state.
    resize(top, 400, 300);
    resize(panel, 220, 200);
    ShowWindow(top, SW_SHOW);
    ShowWindow(panel, SW_SHOW);
    RunUntilIdle();
    const imaging::Image after = Host().Capture(top);
    EXPECT_TRUE(after.width == before.width && after.height == before.height &&
                after.pixels == before.pixels)
        << c.what << " and back: inner (5,5) is " << std::hex << Host().WindowPixel(inner, {5, 5})
        << ", plain (5,5) is " << Host().WindowPixel(plain, {5, 5});
  }
}
