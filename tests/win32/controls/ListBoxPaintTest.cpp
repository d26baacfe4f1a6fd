// What a list box draws: WM_DRAWITEM actions and states as the selection and the focus move,
// the DC it hands out, rows changing height while they are drawn, and the pixels of a standard
// box (highlighted selection, background below the last row, no dependence on erasing).
#include "ControlFixture.h"

using namespace controltest;
using namespace win32::headless;

namespace {

using ListBoxPaintTest = ControlTest;

std::vector<std::tuple<int, UINT, UINT>> Summary(const std::vector<DrawRecord>& draws) {
  std::vector<std::tuple<int, UINT, UINT>> out;
  for (const DrawRecord& d : draws) out.emplace_back(static_cast<int>(d.item), d.action, d.state);
  return out;
}

using Draws = std::vector<std::tuple<int, UINT, UINT>>;

TEST_F(ListBoxPaintTest, DrawItemActionsFollowSelectionAndFocus) {
  const HWND lb =
      Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  for (int i = 0; i < 3; ++i) SendMessageA(lb, LB_ADDSTRING, 0, i);
  Run();
  EXPECT_EQ(Summary(rec_.draws),
            (Draws{{0, ODA_DRAWENTIRE, 0}, {1, ODA_DRAWENTIRE, 0}, {2, ODA_DRAWENTIRE, 0}}));

  struct Step {
    const char* what;
    std::function<void()> act;
    Draws expected;
  };
  const Step steps[] = {
      {"focus", [&] { SetFocus(lb); }, {{0, ODA_FOCUS, ODS_FOCUS}}},
      // The focus comes off before the selection is drawn and goes back on after it.
      {"down selects the caret item",
       [&] { PressKey(VK_DOWN); },
       {{0, ODA_FOCUS, 0},
        {0, ODA_SELECT, ODS_SELECTED},
        {0, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}},
      {"down moves on",
       [&] { PressKey(VK_DOWN); },
       {{0, ODA_FOCUS, ODS_SELECTED},
        {0, ODA_SELECT, 0},
        {1, ODA_SELECT, ODS_SELECTED},
        {1, ODA_FOCUS, ODS_SELECTED | ODS_FOCUS}}},
      {"LB_SETCARETINDEX moves only the focus",
       [&] {
         SendMessageA(lb, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
         rec_.Clear();
         SendMessageA(lb, LB_SETCARETINDEX, 2, 0);
       },
       {{1, ODA_FOCUS, 0}, {2, ODA_FOCUS, ODS_FOCUS}}},
      // A full repaint draws no row with the focus, then the focus on its own.
      {"repaint while focused",
       [&] { InvalidateRect(lb, nullptr, TRUE); },
       {{0, ODA_DRAWENTIRE, 0},
        {1, ODA_DRAWENTIRE, 0},
        {2, ODA_DRAWENTIRE, 0},
        {2, ODA_FOCUS, ODS_FOCUS}}},
      {"focus leaves", [&] { SetFocus(parent_); }, {{2, ODA_FOCUS, 0}}},
      {"LB_SETCURSEL 1",
       [&] { SendMessageA(lb, LB_SETCURSEL, 1, 0); },
       {{1, ODA_SELECT, ODS_SELECTED}}},
      {"LB_SETCURSEL",
       [&] { SendMessageA(lb, LB_SETCURSEL, 2, 0); },
       {{1, ODA_SELECT, 0}, {2, ODA_SELECT, ODS_SELECTED}}},
      {"repaint",
       [&] { InvalidateRect(lb, nullptr, TRUE); },
       {{0, ODA_DRAWENTIRE, 0}, {1, ODA_DRAWENTIRE, 0}, {2, ODA_DRAWENTIRE, ODS_SELECTED}}},
      {"disabled",
       [&] { EnableWindow(lb, FALSE); },
       {{0, ODA_DRAWENTIRE, ODS_DISABLED},
        {1, ODA_DRAWENTIRE, ODS_DISABLED},
        {2, ODA_DRAWENTIRE, ODS_SELECTED | ODS_DISABLED}}},
  };
  for (const Step& s : steps) {
    rec_.Clear();
    s.act();
    Run();
    EXPECT_EQ(Summary(rec_.draws), s.expected) << s.what;
  }
}

// An owner that only inverts a focus rectangle on ODA_FOCUS shows exactly one, on the caret row,
// however the caret got there.
TEST_F(ListBoxPaintTest, FocusDrawnByXorShowsOnceOnTheCaretRow) {
  rec_.focusByXor = true;
  rec_.measure = [](UINT) { return 16; };
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_MULTIPLESEL,
                         {10, 10, 150, 110});
  for (int i = 0; i < 4; ++i) SendMessageA(lb, LB_ADDSTRING, 0, i);
  SetFocus(lb);
  Run();
  const auto framed = [&] {
    std::string rows;
    for (int i = 0; i < 4; ++i) {
      const COLORREF corner = Pixel(lb, {0, 16 * i});
      const COLORREF inside = Pixel(lb, {5, 16 * i + 5});
      rows += corner != inside ? 'F' : '.';
    }
    return rows;
  };
  EXPECT_EQ(framed(), "F...");
  PressKey(VK_DOWN);
  PressKey(VK_SPACE);  // toggles the caret row's selection under the focus
  Run();
  EXPECT_EQ(framed(), ".F..");
  SendMessageA(lb, LB_SETCARETINDEX, 3, 0);
  InvalidateRect(lb, nullptr, TRUE);
  Run();
  EXPECT_EQ(framed(), "...F");
  SetFocus(parent_);
  Run();
  EXPECT_EQ(framed(), "....");
}

TEST_F(ListBoxPaintTest, EmptyBoxShowsItsFocusWithItemMinusOne) {
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE, {10, 10, 150, 110});
  Run();
  EXPECT_TRUE(rec_.draws.empty());
  SetFocus(lb);
  Run();
  const UINT none = static_cast<UINT>(-1);
  ASSERT_FALSE(rec_.draws.empty());
  for (const DrawRecord& d : rec_.draws) {
    EXPECT_EQ(d.item, none);
    EXPECT_EQ(d.action, static_cast<UINT>(ODA_FOCUS));
    EXPECT_EQ(d.state, static_cast<UINT>(ODS_FOCUS));
  }
  rec_.Clear();
  SetFocus(parent_);
  Run();
  EXPECT_EQ(Summary(rec_.draws), (Draws{{-1, ODA_FOCUS, 0}}));
}

TEST_F(ListBoxPaintTest, DrawItemGetsADCClippedToTheClientArea) {
  const HWND lb =
      Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | WS_BORDER | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 50});
  SendMessageA(lb, LB_SETITEMHEIGHT, 0, 30);
  RECT client{};
  GetClientRect(lb, &client);
  std::vector<RECT> clips;
  rec_.onDraw = [&](const DRAWITEMSTRUCT& dis) {
    RECT box{};
    GetClipBox(dis.hDC, &box);
    clips.push_back(box);
    // Drawing past the row and past the box must stay inside the client area.
    const RECT huge{-100, -100, 1000, 1000};
    FillRect(dis.hDC, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  };
  for (int i = 0; i < 3; ++i) SendMessageA(lb, LB_ADDSTRING, 0, i);
  Run();
  ASSERT_FALSE(clips.empty());
  for (const RECT& c : clips) {
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_LE(c.right, client.right);
    EXPECT_LE(c.bottom, client.bottom);
  }
  SendMessageA(lb, LB_SETCURSEL, 1, 0);  // a GetDC redraw
  Run();
  EXPECT_LE(clips.back().bottom, client.bottom);
  // The parent's pixels just outside the list box are untouched.
  RECT window{};
  GetWindowRect(lb, &window);
  POINT outside{window.left - 1, window.bottom + 1};
  ScreenToClient(parent_, &outside);
  EXPECT_EQ(Pixel(parent_, outside), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ListBoxPaintTest, RowThatGrowsWhileDrawnIsRepaintedAtItsNewHeight) {
  rec_.measure = [](UINT) { return 20u; };
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWVARIABLE, {10, 10, 150, 210});
  for (int i = 0; i < 4; ++i) SendMessageA(lb, LB_ADDSTRING, 0, i);
  Run();
  // Like an expanding row: a selected row of height 20 asks for 60 and draws nothing now.
  rec_.onDraw = [&](const DRAWITEMSTRUCT& dis) {
    const int height = dis.rcItem.bottom - dis.rcItem.top;
    const int wanted = (dis.itemState & ODS_SELECTED) ? 60 : 20;
    if (height != wanted) {
      SendMessageA(lb, LB_SETITEMHEIGHT, dis.itemID, wanted);
      InvalidateRect(lb, nullptr, TRUE);
    }
  };
  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  rec_.Clear();
  Run();
  RECT rc{};
  SendMessageA(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.bottom - rc.top, 60);
  SendMessageA(lb, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rc));
  EXPECT_EQ(rc.top, 100);
  bool drewRow1Tall = false;
  for (const DrawRecord& d : rec_.draws)
    drewRow1Tall |= d.item == 1 && d.rc.bottom - d.rc.top == 60;
  EXPECT_TRUE(drewRow1Tall);
  EXPECT_EQ(Pixel(lb, {5, 75}), RGB(0, 0, 255));  // the selected row's colour, at its new size
  EXPECT_EQ(Pixel(lb, {5, 105}), RGB(0, 128, 0));
}

TEST_F(ListBoxPaintTest, RedrawOffHoldsPaintingBackUntilItIsOn) {
  const HWND lb = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
                         {10, 10, 150, 110});
  SendMessageA(lb, LB_SETITEMHEIGHT, 0, 10);
  Run();
  rec_.Clear();
  SendMessageA(lb, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < 50; ++i) SendMessageA(lb, LB_ADDSTRING, 0, i);
  SendMessageA(lb, LB_SETCURSEL, 30, 0);
  Run();
  EXPECT_TRUE(rec_.draws.empty());
  EXPECT_TRUE(IsWindowVisible(lb));  // the box keeps its own flag, not WS_VISIBLE
  SendMessageA(lb, WM_SETREDRAW, TRUE, 0);
  Run();
  EXPECT_FALSE(rec_.draws.empty());
  EXPECT_EQ(rec_.draws.front().item, static_cast<UINT>(SendMessageA(lb, LB_GETTOPINDEX, 0, 0)));
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 49);
  EXPECT_EQ(si.nPos, SendMessageA(lb, LB_GETTOPINDEX, 0, 0));

  // Created with LBS_NOREDRAW: nothing is drawn until redraw is switched on.
  rec_.Clear();
  const HWND quiet = Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOREDRAW, {160, 10, 300, 110}, 2);
  SendMessageA(quiet, LB_ADDSTRING, 0, 1);
  Run();
  EXPECT_TRUE(rec_.draws.empty());
}

// Tabs expand to stops in quarters of the font's average character, counted from where the text
// starts: the default every 32, one stop repeated, several stops each once, and a space's width
// past the last of several.
TEST_F(ListBoxPaintTest, TabStopsPlaceTheTextAfterATab) {
  const HWND lb = Create(WC_LISTBOXA, LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, {10, 10, 400, 200});
  for (const char* s : {"X", "\tX", "\t\tX", "\t\t\tX"}) Add(lb, s);
  const int row = static_cast<int>(Send(lb, LB_GETITEMHEIGHT, 0));
  const HDC dc = GetDC(lb);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));  // the box's font: it was given none
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE space{};
  GetTextExtentPoint32A(dc, " ", 1, &space);
  ReleaseDC(lb, dc);
  const int ave = tm.tmAveCharWidth;
  // Where the X of `item` starts, relative to where the X of the plain row starts.
  auto offset = [&](int item) {
    const auto firstInk = [&](int r) {
      for (int x = 0; x < 390; ++x)
        for (int y = r * row; y < (r + 1) * row; ++y)
          if (Pixel(lb, {x, y}) != GetSysColor(COLOR_WINDOW)) return x;
      return -1;
    };
    InvalidateRect(lb, nullptr, TRUE);
    Run();
    return firstInk(item) - firstInk(0);
  };
  const auto px = [&](int quarters) { return (quarters * ave + 2) / 4; };
  EXPECT_EQ(offset(1), px(32)) << "the default: every 32 quarters";
  EXPECT_EQ(offset(2), 2 * px(32));
  const int one[] = {12};
  EXPECT_EQ(Send(lb, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(one)), TRUE);
  EXPECT_EQ(offset(2), 2 * px(12)) << "one stop: that distance over and over";
  const int several[] = {16, 40};
  EXPECT_EQ(Send(lb, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(several)), TRUE);
  EXPECT_EQ(offset(1), px(16));
  EXPECT_EQ(offset(2), px(40));
  EXPECT_EQ(offset(3), px(40) + space.cx) << "past the last stop: a space";
  const int backwards[] = {40, 16};
  EXPECT_EQ(Send(lb, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(backwards)), FALSE);
  EXPECT_EQ(Send(lb, LB_SETTABSTOPS, 1, 0), FALSE);
  EXPECT_EQ(offset(2), px(40)) << "refused stops leave the old ones";
  EXPECT_EQ(Send(lb, LB_SETTABSTOPS, 0, 0), TRUE);
  EXPECT_EQ(offset(1), px(32)) << "no stops: the default again";

  const HWND plain = Create(WC_LISTBOXA, LBS_NOINTEGRALHEIGHT, {10, 210, 400, 300}, 2);
  EXPECT_EQ(Send(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(one)), FALSE)
      << "only with LBS_USETABSTOPS";
}

class StandardPixelsTest : public ControlTest {
 protected:
  void SetUp() override {
    lb_ = Create(WC_LISTBOXA, LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
    for (const char* s : {"one", "two", "three"}) Add(lb_, s);
    row_ = static_cast<int>(SendMessageA(lb_, LB_GETITEMHEIGHT, 0, 0));
    Run();
  }
  HWND lb_ = nullptr;
  int row_ = 0;
};

TEST_F(StandardPixelsTest, SelectedRowIsHighlighted) {
  SendMessageA(lb_, LB_SETCURSEL, 1, 0);
  Run();
  const int right = 120;  // past the text
  EXPECT_EQ(Pixel(lb_, {right, row_ + row_ / 2}), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(Pixel(lb_, {right, row_ / 2}), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Pixel(lb_, {right, 3 * row_ + 5}), GetSysColor(COLOR_WINDOW));  // below the last row
  // The text is there: some pixel of the selected row is in the highlight text colour.
  bool text = false;
  for (int x = 0; x < 40 && !text; ++x)
    for (int y = row_; y < 2 * row_ && !text; ++y)
      text = Pixel(lb_, {x, y}) == GetSysColor(COLOR_HIGHLIGHTTEXT);
  EXPECT_TRUE(text);
  // Deleting the selected row leaves the background where the last row was.
  SendMessageA(lb_, LB_DELETESTRING, 2, 0);
  Run();
  EXPECT_EQ(Pixel(lb_, {right, 2 * row_ + row_ / 2}), GetSysColor(COLOR_WINDOW));
}

TEST_F(StandardPixelsTest, FocusRectangleOnTheCaretRow) {
  SendMessageA(lb_, LB_SETCURSEL, 0, 0);
  SetFocus(lb_);
  Run();
  // The dotted frame inverts every other pixel of the highlighted row's edge.
  const COLORREF inverted = GetSysColor(COLOR_HIGHLIGHT) ^ 0xFFFFFF;
  EXPECT_EQ(Pixel(lb_, {0, 0}), inverted);
  EXPECT_EQ(Pixel(lb_, {1, 0}), GetSysColor(COLOR_HIGHLIGHT));
  SetFocus(parent_);
  Run();
  EXPECT_EQ(Pixel(lb_, {0, 0}), GetSysColor(COLOR_HIGHLIGHT));
}

// An owner that takes over WM_ERASEBKGND and paints nothing (or only below the last row) must
// still see complete rows; one that declines to erase gets the area below the rows filled.
struct EraseOverride {
  WNDPROC base;
  bool declines;
};

LRESULT NoEraseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto* o = reinterpret_cast<const EraseOverride*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (msg == WM_ERASEBKGND) return o->declines ? 0 : 1;
  return CallWindowProcA(o->base, hwnd, msg, wParam, lParam);
}

TEST_F(StandardPixelsTest, RowsDoNotDependOnErasing) {
  EraseOverride over{reinterpret_cast<WNDPROC>(GetWindowLongPtrA(lb_, GWLP_WNDPROC)), false};
  SetWindowLongPtrA(lb_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&over));
  SetWindowLongPtrA(lb_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NoEraseProc));
  auto scribble = [&] {
    const HDC dc = GetDC(lb_);
    const RECT all{0, 0, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(lb_, dc);
  };
  scribble();
  InvalidateRect(lb_, nullptr, TRUE);
  Run();
  EXPECT_EQ(Pixel(lb_, {120, row_ / 2}), GetSysColor(COLOR_WINDOW));  // a row paints its background
  EXPECT_EQ(Pixel(lb_, {120, 3 * row_ + 5}), RGB(0, 0, 0));           // below the rows: the owner's
  scribble();
  over.declines = true;
  InvalidateRect(lb_, nullptr, TRUE);
  Run();
  EXPECT_EQ(Pixel(lb_, {120, 3 * row_ + 5}), GetSysColor(COLOR_WINDOW));
  SetWindowLongPtrA(lb_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(over.base));
}

}  // namespace
