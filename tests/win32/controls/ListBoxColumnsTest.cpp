// Multicolumn list boxes (LBS_MULTICOLUMN): the column geometry on its own, then the box's
// messages, its sideways scroll bar, keys, clicks and painting.
#include <tuple>

#include "ControlFixture.h"
#include "win32/controls/ListBoxColumns.h"

using namespace controltest;
using namespace win32::controls;
using namespace win32::headless;
namespace user = win32::user;

namespace {

// 13 items of 10 pixels in columns of 40 over a client area of 100 x 55: five rows a column
// (the last five pixels hold no whole row), three columns, two of them wholly in view.
constexpr ColumnLayout kThirteen{13, 10, 40, {100, 55}};

TEST(ListBoxColumnsLayoutTest, ItemsFlowDownThenIntoTheNextColumn) {
  EXPECT_EQ(kThirteen.RowsPerColumn(), 5);
  EXPECT_EQ(kThirteen.Columns(), 3);
  EXPECT_EQ(kThirteen.FullColumns(), 2);
  EXPECT_EQ(kThirteen.ShownColumns(), 3);
  EXPECT_EQ(kThirteen.MaxTopColumn(), 1);
  struct Case {
    int top, item;
    RECT expected;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 40, 10}},     {0, 4, {0, 40, 40, 50}}, {0, 5, {40, 0, 80, 10}},
      {0, 12, {80, 20, 120, 30}},  // the third column runs past the right edge
      {5, 4, {-40, 40, 0, 50}},    // left of the top row's column: negative
      {5, 7, {0, 20, 40, 30}},    {0, 13, {0, 0, 0, 0}},   {0, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = kThirteen.ItemRect(c.top, c.item);
    EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.top << "/" << c.item << ": " << Str(r);
  }
  // The top row is always the first of a column, within the scroll range.
  for (auto [top, clamped] : {std::pair{0, 0}, {4, 0}, {7, 5}, {12, 5}, {-3, 0}})
    EXPECT_EQ(kThirteen.ClampTop(top), clamped) << top;
  EXPECT_EQ(kThirteen.LastVisible(0), 12);
  ColumnLayout narrow = kThirteen;
  narrow.client.cx = 80;
  EXPECT_EQ(narrow.LastVisible(0), 9);
  EXPECT_EQ(narrow.LastVisible(5), 12);
  narrow.client.cy = 4;  // lower than a row: still a row a column
  EXPECT_EQ(narrow.RowsPerColumn(), 1);
  EXPECT_EQ(narrow.Columns(), 13);
  EXPECT_EQ((ColumnLayout{0, 10, 40, {100, 55}}).Columns(), 0);
  EXPECT_EQ((ColumnLayout{0, 10, 40, {100, 55}}).LastVisible(0), -1);
}

TEST(ListBoxColumnsLayoutTest, GapsCoverWhatNoItemDoes) {
  const auto gaps = kThirteen.Gaps(0);
  const RECT expected[] = {{0, 50, 100, 55}, {80, 30, 120, 50}, {120, 0, 100, 50}};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(EqualRect(&gaps[static_cast<std::size_t>(i)], &expected[i]))
        << i << ": " << Str(gaps[static_cast<std::size_t>(i)]);
}

TEST(ListBoxColumnsLayoutTest, NearestItemToAPoint) {
  struct Case {
    int top;
    POINT p;
    int item;
    bool outside;
  };
  const Case cases[] = {
      {0, {45, 15}, 6, false},  {0, {-5, 15}, 1, true},   // left: the first column shown
      {0, {500, 15}, 11, true},                           // right: the last column shown
      {0, {45, -3}, 5, true},   {0, {45, 54}, 9, false},  // under the last whole row
      {0, {85, 45}, 12, false},                           // past the last item
      {5, {5, 5}, 5, false},
  };
  for (const Case& c : cases) {
    const PointHit hit = kThirteen.Nearest(c.top, c.p);
    EXPECT_EQ(hit.row, c.item) << c.p.x << "," << c.p.y;
    EXPECT_EQ(hit.outside, c.outside) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ((ColumnLayout{0, 10, 40, {100, 55}}).Nearest(0, {5, 5}).row, -1);
  // Dragging past an edge reaches one column further, for the box to scroll to.
  EXPECT_EQ(kThirteen.DragTarget(5, {-1, 15}), 1);
  EXPECT_EQ(kThirteen.DragTarget(0, {100, 15}), 11);
  EXPECT_EQ(kThirteen.DragTarget(0, {-1, 15}), 1);
}

TEST(ListBoxColumnsLayoutTest, KeysScrollingAndRevealMoveByColumns) {
  struct Key {
    int caret, vk, target;
  };
  const Key keys[] = {
      {6, VK_UP, 5},
      {6, VK_DOWN, 7},
      {4, VK_DOWN, 5},  // from the bottom of a column to the
                        // top of the next
      {6, VK_LEFT, 1},
      {6, VK_RIGHT, 11},
      {2, VK_LEFT, 2},     // the first column: nowhere to go
      {8, VK_RIGHT, 12},   // the shorter last column: its last item
      {12, VK_RIGHT, 12},  // the last column: nowhere to go
      {6, VK_PRIOR, 0},
      {1, VK_NEXT, 11},  // a page is the two columns in view
      {6, VK_NEXT, 12},
      {6, VK_HOME, 0},
      {6, VK_END, 12},
      {6, VK_SPACE, -1},
  };
  for (const Key& k : keys)
    EXPECT_EQ(kThirteen.KeyTarget(k.caret, k.vk), k.target) << k.caret << " key " << k.vk;

  struct Scroll {
    int from, request, thumb, column;
  };
  const Scroll scrolls[] = {
      {0, SB_LINERIGHT, 0, 1}, {1, SB_LINERIGHT, 0, 1}, {1, SB_LINELEFT, 0, 0},
      {0, SB_PAGERIGHT, 0, 1}, {1, SB_PAGELEFT, 0, 0},  {0, SB_THUMBTRACK, 7, 1},
      {0, SB_RIGHT, 0, 1},     {1, SB_LEFT, 0, 0},      {1, SB_ENDSCROLL, 0, 1},
  };
  for (const Scroll& s : scrolls)
    EXPECT_EQ(kThirteen.ScrollTarget(s.from, s.request, s.thumb), s.column)
        << s.from << " request " << s.request;

  EXPECT_EQ(kThirteen.TopToShow(0, 12, false), 5);
  EXPECT_EQ(kThirteen.TopToShow(0, 12, true), 0);  // the third column shows in part
  EXPECT_EQ(kThirteen.TopToShow(5, 3, false), 0);
  EXPECT_EQ(kThirteen.TopToShow(5, 9, false), 5);
}

// The box itself: owner-drawn rows of 10 pixels (a variable style is fixed once it has
// columns), a client area 100 pixels wide and, with the horizontal bar showing, 55 high: five
// rows a column and a strip no row fills.
class ListBoxColumnsTest : public ControlTest {
 protected:
  HWND MakeList(int count, DWORD extra = LBS_OWNERDRAWVARIABLE) {
    rec_.measure = [](UINT) { return 10U; };
    const HWND lb = Create(WC_LISTBOXA,
                           LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_HASSTRINGS |
                               WS_HSCROLL | WS_VSCROLL | extra,
                           {10, 10, 110, 65 + GetSystemMetrics(SM_CYHSCROLL)});
    for (int i = 0; i < count; ++i) Add(lb, ("item " + std::to_string(i)).c_str());
    Run();
    return lb;
  }
  static RECT ItemRect(HWND lb, int item) {
    RECT rc{};
    SendMessageA(lb, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  static LRESULT Top(HWND lb) { return SendMessageA(lb, LB_GETTOPINDEX, 0, 0); }
  static SCROLLINFO Bar(HWND lb) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(lb, SB_HORZ, &si);
    return si;
  }
  void Key(int vk) {
    PressKey(vk);
    Run();
  }
};

TEST_F(ListBoxColumnsTest, ColumnsAreTheClientWidthUntilSet) {
  const HWND lb = MakeList(13);
  EXPECT_EQ(rec_.measures.size(), 1U) << "one WM_MEASUREITEM, as for a fixed box";
  RECT client{};
  GetClientRect(lb, &client);
  EXPECT_EQ(client.right, 100) << "no vertical bar, whatever the style asks";
  EXPECT_EQ(client.bottom, 55);
  EXPECT_EQ(GetWindowLongPtrA(lb, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(Str(ItemRect(lb, 5)), Str({100, 0, 200, 10}));
  EXPECT_EQ(Bar(lb).nMax, 2);
  EXPECT_EQ(Bar(lb).nPage, 1U);

  struct Call {
    WPARAM width;
    LRESULT result;
  };
  for (const Call& c : {Call{40, LB_OKAY}, Call{0, LB_ERR}, Call{0x8000, LB_ERR},
                        Call{static_cast<WPARAM>(-40), LB_ERR}})
    EXPECT_EQ(Send(lb, LB_SETCOLUMNWIDTH, c.width), c.result) << c.width;
  EXPECT_EQ(Str(ItemRect(lb, 7)), Str({40, 20, 80, 30})) << "refused widths change nothing";
  const SCROLLINFO si = Bar(lb);
  EXPECT_EQ(std::tuple(si.nMin, si.nMax, si.nPage, si.nPos), std::tuple(0, 2, 2U, 0));
  EXPECT_EQ(Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(45, 15)), 6);
  EXPECT_EQ(Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(45, 80)), MAKELONG(9, 1));
  // The item heights are the one height.
  EXPECT_EQ(Send(lb, LB_SETITEMHEIGHT, 3, 12), LB_OKAY);
  EXPECT_EQ(Send(lb, LB_GETITEMHEIGHT, 0), 12);
  EXPECT_EQ(Str(ItemRect(lb, 5)), Str({40, 12, 80, 24})) << "four rows of 12 a column";
}

// The bar takes height from the columns: when it comes or goes, the items flow again.
TEST_F(ListBoxColumnsTest, BarComingOrGoingReflowsTheColumns) {
  const HWND lb = MakeList(20);
  EXPECT_NE(GetWindowLongPtrA(lb, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(Bar(lb).nMax, 3) << "four columns of five rows";
  Send(lb, LB_SETCOLUMNWIDTH, 25);  // four columns fit: the bar goes, seven rows a column
  EXPECT_EQ(GetWindowLongPtrA(lb, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(Bar(lb).nMax, 2);
  EXPECT_EQ(Str(ItemRect(lb, 7)), Str({25, 0, 50, 10}));
}

TEST_F(ListBoxColumnsTest, ScrollsSidewaysByWholeColumns) {
  const HWND lb = MakeList(13);
  Send(lb, LB_SETCOLUMNWIDTH, 40);
  struct Step {
    const char* what;
    UINT msg;
    WPARAM w;
    int top;
  };
  const Step steps[] = {
      {"top index 7: its column", LB_SETTOPINDEX, 7, 5},
      {"top index 12: the last column in view at the right", LB_SETTOPINDEX, 12, 5},
      {"line left", WM_HSCROLL, SB_LINELEFT, 0},
      {"page right", WM_HSCROLL, SB_PAGERIGHT, 5},
      {"left end", WM_HSCROLL, SB_LEFT, 0},
      {"thumb", WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 5},
      {"never up or down", WM_VSCROLL, SB_TOP, 5},
      {"wheel up a notch: a column", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0},
      {"selection brings its column into view", LB_SETCURSEL, 11, 5},
  };
  for (const Step& s : steps) {
    Send(lb, s.msg, s.w);
    EXPECT_EQ(Top(lb), s.top) << s.what;
    EXPECT_EQ(Bar(lb).nPos, s.top / 5) << s.what;
  }
  EXPECT_EQ(Send(lb, LB_SETTOPINDEX, 13), LB_ERR);
  Send(lb, LB_SETCURSEL, static_cast<WPARAM>(-1));
  EXPECT_EQ(Send(lb, LB_SETCARETINDEX, 0), LB_OKAY);
  EXPECT_EQ(Top(lb), 0) << "the caret brings its column into view too";
  // Taller, the box holds everything in fewer columns: the bar goes and the top comes back.
  SetWindowPos(lb, nullptr, 0, 0, 100, 150, SWP_NOMOVE | SWP_NOZORDER);
  Send(lb, LB_SETTOPINDEX, 12);
  EXPECT_EQ(Top(lb), 0);
  EXPECT_EQ(GetWindowLongPtrA(lb, GWL_STYLE) & WS_HSCROLL, 0);
}

TEST_F(ListBoxColumnsTest, KeysAndClicksMoveAcrossColumns) {
  const HWND lb = MakeList(13);
  Send(lb, LB_SETCOLUMNWIDTH, 40);
  SetFocus(lb);
  Send(lb, LB_SETCURSEL, 6);
  Run();
  rec_.Clear();
  struct Step {
    int vk, cursel, top;
  };
  const Step steps[] = {
      {VK_RIGHT, 11, 5}, {VK_LEFT, 6, 5}, {VK_LEFT, 1, 0},  {VK_DOWN, 2, 0},
      {VK_END, 12, 5},   {VK_HOME, 0, 0}, {VK_NEXT, 10, 5}, {VK_PRIOR, 0, 0},
  };
  for (const Step& s : steps) {
    Key(s.vk);
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.cursel) << "key " << s.vk;
    EXPECT_EQ(Top(lb), s.top) << "key " << s.vk;
  }
  EXPECT_EQ(rec_.Codes(lb), std::vector<WORD>(std::size(steps), LBN_SELCHANGE));

  Host().AdvanceClock(2000);
  ClickAt(lb, {45, 15});
  Run();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 6);
  // Dragging past the right edge reaches into the next column and scrolls it into view.
  Host().AdvanceClock(2000);
  MouseDownAt(lb, {45, 15});
  MoveMouseTo(lb, {120, 15});
  MouseUpAt(lb, {120, 15});
  Run();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 11);
  EXPECT_EQ(Top(lb), 5);
}

TEST_F(ListBoxColumnsTest, PaintsEachItemInItsColumn) {
  const HWND lb = MakeList(13);
  Send(lb, LB_SETCOLUMNWIDTH, 40);
  Send(lb, LB_SETCURSEL, 7);
  Run();
  rec_.Clear();
  InvalidateRect(lb, nullptr, TRUE);
  Run();
  std::vector<UINT> items;
  for (const DrawRecord& d : rec_.draws) {
    items.push_back(d.item);
    EXPECT_EQ(Str(d.rc), Str(ItemRect(lb, static_cast<int>(d.item)))) << d.item;
  }
  // The third column shows in part, so every item is drawn.
  std::vector<UINT> all(13);
  for (UINT i = 0; i < 13; ++i) all[i] = i;
  EXPECT_EQ(items, all);
  EXPECT_EQ(Pixel(lb, {45, 25}), RGB(0, 0, 255));  // item 7, selected
  EXPECT_EQ(Pixel(lb, {5, 45}), RGB(0, 128, 0));   // item 4
  EXPECT_EQ(Pixel(lb, {85, 45}), GetSysColor(COLOR_WINDOW)) << "under the last item";
  EXPECT_EQ(Pixel(lb, {45, 52}), GetSysColor(COLOR_WINDOW)) << "under the last whole row";
}

}  // namespace
