// The list box under real input: keyboard navigation per selection mode, mouse clicks, drags and
// double clicks, type-ahead, the wheel, the scroll bar, and which of these notify the parent.
#include "ControlFixture.h"
#include "win32/text/ProgramCodePage.h"

using namespace controltest;
using namespace win32::headless;
namespace user = win32::user;

namespace {

class ListBoxInputTest : public ControlTest {
 protected:
  HWND MakeList(DWORD style, int count, RECT r = {10, 10, 150, 110}) {
    const HWND lb = Create(WC_LISTBOXA, style | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, r);
    for (int i = 0; i < count; ++i) Add(lb, ("item " + std::to_string(i)).c_str());
    Run();
    return lb;
  }

  static POINT RowPoint(HWND lb, int row) {
    RECT rc{};
    SendMessageA(lb, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  // Selection as '#' / '.' per item.
  static std::string Marks(HWND lb) {
    std::string s;
    const int n = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      s += SendMessageA(lb, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? '#' : '.';
    return s;
  }

  // Presses `vk` with the modifier keys held, then lets the messages run.
  void Key(int vk, std::initializer_list<int> held = {}) {
    for (int m : held) user::InjectKeyDown(m);
    PressKey(vk);
    for (int m : held) user::InjectKeyUp(m);
    Run();
  }

  void Click(HWND lb, int row, std::initializer_list<int> held = {}) {
    for (int m : held) user::InjectKeyDown(m);
    ClickAt(lb, RowPoint(lb, row));
    for (int m : held) user::InjectKeyUp(m);
    Host().AdvanceClock(2000);  // never a double click by accident
    Run();
  }

  int SelChanges(HWND lb) const {
    int n = 0;
    for (WORD code : rec_.Codes(lb)) n += code == LBN_SELCHANGE;
    return n;
  }
};

TEST_F(ListBoxInputTest, SingleSelectionFollowsTheKeys) {
  const HWND lb = MakeList(0, 40);
  SetFocus(lb);
  Run();
  const int rows = static_cast<int>(SendMessageA(lb, LB_GETCOUNT, 0, 0));
  RECT client{};
  GetClientRect(lb, &client);
  const int page = client.bottom / static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
  struct Step {
    int vk;
    int cursel;
  };
  const Step steps[] = {
      {VK_DOWN, 0},  // nothing selected yet: the caret item itself
      {VK_DOWN, 1},
      {VK_RIGHT, 2},
      {VK_UP, 1},
      {VK_LEFT, 0},
      {VK_UP, 0},
      {VK_NEXT, page - 1},
      {VK_NEXT, 2 * page - 2},
      {VK_PRIOR, page - 1},
      {VK_END, rows - 1},
      {VK_HOME, 0},
  };
  for (const Step& s : steps) {
    Key(s.vk);
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), s.cursel) << "vk " << s.vk;
  }
}

TEST_F(ListBoxInputTest, ExtendedSelectionByKeys) {
  const HWND lb = MakeList(LBS_EXTENDEDSEL, 8);
  Click(lb, 1);
  EXPECT_EQ(Marks(lb), ".#......");
  Key(VK_DOWN, {VK_SHIFT});
  Key(VK_DOWN, {VK_SHIFT});
  EXPECT_EQ(Marks(lb), ".###....");
  Key(VK_UP, {VK_SHIFT});
  EXPECT_EQ(Marks(lb), ".##.....");
  Key(VK_DOWN, {VK_CONTROL});
  Key(VK_DOWN, {VK_CONTROL});  // the caret moves alone
  EXPECT_EQ(Marks(lb), ".##.....");
  EXPECT_EQ(SendMessageA(lb, LB_GETCARETINDEX, 0, 0), 4);
  Key(VK_SPACE, {VK_CONTROL});
  EXPECT_EQ(Marks(lb), ".##.#...");
  Key(VK_END, {VK_SHIFT});  // from the anchor (4, set by Ctrl+Space) to the end
  EXPECT_EQ(Marks(lb), "....####");
  Key(VK_HOME);
  EXPECT_EQ(Marks(lb), "#.......");
}

TEST_F(ListBoxInputTest, ExtendedSelectionByMouse) {
  const HWND lb = MakeList(LBS_EXTENDEDSEL, 6);
  Click(lb, 0);
  Click(lb, 3, {VK_SHIFT});
  EXPECT_EQ(Marks(lb), "####..");
  Click(lb, 5, {VK_CONTROL});
  EXPECT_EQ(Marks(lb), "####.#");
  Click(lb, 1, {VK_CONTROL});
  EXPECT_EQ(Marks(lb), "#.##.#");
  Click(lb, 4, {VK_SHIFT, VK_CONTROL});  // anchor 1 is off: 1..4 go off, the rest stays
  EXPECT_EQ(Marks(lb), "#....#");
  // A drag selects from the press to where the button comes up.
  MouseDownAt(lb, RowPoint(lb, 2));
  MoveMouseTo(lb, RowPoint(lb, 3));
  MoveMouseTo(lb, RowPoint(lb, 4));
  MouseUpAt(lb, RowPoint(lb, 4));
  Run();
  EXPECT_EQ(Marks(lb), "..###.");
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxInputTest, MultipleSelectionToggles) {
  const HWND lb = MakeList(LBS_MULTIPLESEL, 5);
  Click(lb, 1);
  Click(lb, 3);
  Click(lb, 1);
  EXPECT_EQ(Marks(lb), "...#.");
  Key(VK_DOWN);  // the caret (on 1 since the last click) moves, nothing else
  EXPECT_EQ(Marks(lb), "...#.");
  Key(VK_SPACE);
  EXPECT_EQ(Marks(lb), "..##.");
  rec_.Clear();
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(SelChanges(lb), 2);  // documented: every navigation key notifies here
}

// Under UTF-8 a typed character arrives a byte at a time; the box looks for whole characters and
// compares them without case beyond ASCII.
TEST_F(ListBoxInputTest, TypeAheadUnderUtf8MatchesWholeCharactersInEitherCase) {
  const win32::text::ScopedProgramCodePage utf8(CP_UTF8);
  const HWND lb = Create(WC_LISTBOXA, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  for (const char* s : {"apple", "\xC3\x89lan", "\xC3\xA9lite", "\xD0\x96\xD1\x83\xD0\xBA",
                        "\xD0\xB6\xD0\xB0\xD0\xB1\xD0\xB0", "\xD8\xA7\xD8\xA8\xD8\xAC\xD8\xAF",
                        "\xE4\xB8\xAD\xE6\x96\x87", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",
                        "\xC3\x89t\xC3\xA9"})
    Add(lb, s);  // apple, Elan, elite, Zhuk, zhaba, abjad, zhongwen, Omega, Ete
  SetFocus(lb);
  struct Step {
    const char* typed;
    DWORD pause;  // ms before typing
    int cursel;
  };
  const Step steps[] = {
      {"\xC3\xA9", 0, 1},             // e-acute finds E-acute
      {"l", 300, 1},                  // "el" stays on Elan
      {"i", 300, 2},                  // "eli": elite
      {"\xC3\xA9", 300, 2},           // "elie" matches nothing: nothing moves
      {"\xD0\xB6", 1500, 3},          // zhe finds Zhe
      {"\xD0\xB6", 100, 4},           // "zhe zhe" matches nothing: cycles like zhe
      {"\xD0\x96\xD0\x90", 1500, 4},  // ZHE A (capitals): zhaba
      {"\xD8\xA7", 1500, 5},          // alef
      {"\xE4\xB8\xAD", 1500, 6},      // zhong
      {"\xCF\x89", 1500, 7},          // small omega finds the capital
      {"\xC3\xA9", 1500, 8},          // e-acute again: on from the caret, Ete
  };
  for (const Step& s : steps) {
    Host().AdvanceClock(s.pause);
    TypeText(s.typed);
    Run();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), s.cursel) << s.typed;
  }
  // Until its last byte arrives, a character looks for nothing.
  Host().AdvanceClock(1500);
  TypeText("\xE4\xB8");
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 8);
  TypeText("\xAD");
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 6);
}

TEST_F(ListBoxInputTest, TypeAheadAccumulatesWithinASecond) {
  const HWND lb = Create(WC_LISTBOXA, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {10, 10, 150, 110});
  for (const char* s : {"apple", "apricot", "banana", "Blueberry", "cherry"}) Add(lb, s);
  SetFocus(lb);
  struct Step {
    const char* typed;
    DWORD pause;  // ms before typing
    int cursel;
  };
  const Step steps[] = {
      {"b", 0, 2},     {"l", 300, 3},   // "bl": Blueberry, case-insensitive
      {"a", 1500, 0},                   // a new prefix after the pause
      {"a", 100, 1},                    // "aa" matches nothing: cycles like "a"
      {"C", 2000, 4},  {"x", 2000, 4},  // no match: nothing moves
      {"ap", 2000, 0}, {"r", 0, 1},
  };
  for (const Step& s : steps) {
    Host().AdvanceClock(s.pause);
    TypeText(s.typed);
    Run();
    EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), s.cursel) << s.typed;
  }
  // Owner-drawn boxes without strings do no type-ahead.
  const HWND data =
      Create(WC_LISTBOXA, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, {160, 10, 300, 110}, 2);
  SendMessageA(data, LB_ADDSTRING, 0, 'a');
  SetFocus(data);
  TypeText("a");
  Run();
  EXPECT_EQ(SendMessageA(data, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxInputTest, OnlyUserChangesNotify) {
  const HWND lb = MakeList(0, 5);
  rec_.Clear();
  SendMessageA(lb, LB_SETCURSEL, 2, 0);
  SendMessageA(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("item 3"));
  SendMessageA(lb, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(SelChanges(lb), 0);
  Click(lb, 1);
  EXPECT_EQ(rec_.Codes(lb), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  Click(lb, 1);  // the same row again: no change, no notification
  Key(VK_DOWN);
  Key(VK_END);
  Key(VK_END);
  EXPECT_EQ(SelChanges(lb), 3);
  SetFocus(parent_);
  EXPECT_EQ(rec_.Codes(lb).back(), LBN_KILLFOCUS);

  const HWND quiet = Create(WC_LISTBOXA, LBS_NOINTEGRALHEIGHT, {160, 10, 300, 110}, 2);
  Add(quiet, "a");
  Add(quiet, "b");
  Run();
  Click(quiet, 1);
  EXPECT_EQ(rec_.Codes(quiet), (std::vector<WORD>{LBN_SETFOCUS}));  // no LBS_NOTIFY
}

TEST_F(ListBoxInputTest, DoubleClickNotifies) {
  const HWND lb = MakeList(0, 5);
  const POINT p = RowPoint(lb, 2);
  ClickAt(lb, p);
  ClickAt(lb, p);
  Run();
  const std::vector<WORD> codes = rec_.Codes(lb);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), LBN_DBLCLK);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxInputTest, ScrollingByWholeRows) {
  const HWND lb = MakeList(0, 100);
  RECT client{};
  GetClientRect(lb, &client);
  const int row = static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
  const int page = client.bottom / row;
  const int maxTop = 100 - page;
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 99);
  EXPECT_EQ(si.nPage, static_cast<UINT>(page));
  EXPECT_NE(GetWindowLongPtrA(lb, GWL_STYLE) & WS_VSCROLL, 0);

  auto top = [&] { return static_cast<int>(SendMessageA(lb, LB_GETTOPINDEX, 0, 0)); };
  struct Step {
    WORD request;
    int top;
  };
  // A page is the bar's nPage: the first row below the page comes to the top.
  const Step steps[] = {{SB_LINEDOWN, 1},
                        {SB_PAGEDOWN, 1 + page},
                        {SB_LINEUP, page},
                        {SB_PAGEUP, 0},
                        {SB_BOTTOM, maxTop},
                        {SB_LINEDOWN, maxTop},
                        {SB_PAGEUP, maxTop - page},
                        {SB_PAGEDOWN, maxTop},
                        {SB_TOP, 0},
                        {SB_LINEUP, 0}};
  for (const Step& s : steps) {
    SendMessageA(lb, WM_VSCROLL, s.request, 0);
    EXPECT_EQ(top(), s.top) << "request " << s.request;
  }
  SetFocus(lb);
  WheelAt(lb, {5, 5}, -WHEEL_DELTA);
  Run();
  EXPECT_EQ(top(), 3);
  WheelAt(lb, {5, 5}, -WHEEL_DELTA / 2);  // half notches add up
  Run();
  EXPECT_EQ(top(), 3);
  WheelAt(lb, {5, 5}, -WHEEL_DELTA / 2);
  Run();
  EXPECT_EQ(top(), 6);
  Key(VK_END);
  EXPECT_EQ(top(), maxTop);
  si.fMask = SIF_POS;
  GetScrollInfo(lb, SB_VERT, &si);
  EXPECT_EQ(si.nPos, maxTop);
  Key(VK_HOME);
  EXPECT_EQ(top(), 0);

  // Dragging the thumb to the bottom of the bar scrolls to the last page.
  RECT window{};
  GetWindowRect(lb, &window);
  const int barX = window.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  const int thumbY = window.top + GetSystemMetrics(SM_CYVSCROLL) + 4;
  user::InjectMouseMove({barX, thumbY});
  user::InjectMouseDown(user::MouseButton::Left, {barX, thumbY});
  user::InjectMouseMove({barX, window.bottom + 50});
  user::InjectMouseUp(user::MouseButton::Left, {barX, window.bottom + 50});
  Run();
  EXPECT_EQ(top(), maxTop);

  // Everything fits: the bar goes away.
  SendMessageA(lb, LB_RESETCONTENT, 0, 0);
  Add(lb, "only");
  EXPECT_EQ(GetWindowLongPtrA(lb, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ListBoxInputTest, DisableNoScrollKeepsTheBar) {
  const HWND lb = MakeList(LBS_DISABLENOSCROLL, 2);
  EXPECT_NE(GetWindowLongPtrA(lb, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(ListBoxInputTest, DraggingBelowTheBoxScrollsAndSelects) {
  const HWND lb = MakeList(0, 30);
  RECT client{};
  GetClientRect(lb, &client);
  const int page = client.bottom / static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
  MouseDownAt(lb, RowPoint(lb, 0));
  MoveMouseTo(lb, {5, client.bottom + 20});
  MoveMouseTo(lb, {5, client.bottom + 25});
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), page + 1);
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 2);
  // Held still, the pointer scrolls on: a row each time the box's timer comes round.
  for (int i = 0; i < 3; ++i) {
    Host().AdvanceClock(1000);
    Run();
  }
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 5);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), page + 4);
  MoveMouseTo(lb, {5, -10});
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 4);
  Host().AdvanceClock(1000);
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 3);
  MoveMouseTo(lb, {5, 5});  // back inside: the scrolling stops
  Host().AdvanceClock(1000);
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), 3);
  MoveMouseTo(lb, {5, -10});
  MouseUpAt(lb, {5, -10});
  Run();
  EXPECT_EQ(GetCapture(), nullptr);
  const LRESULT released = SendMessageA(lb, LB_GETTOPINDEX, 0, 0);
  Host().AdvanceClock(1000);
  Run();
  EXPECT_EQ(SendMessageA(lb, LB_GETTOPINDEX, 0, 0), released);  // nor after the release
}

TEST_F(ListBoxInputTest, OwnerCanTakeOrRedirectKeys) {
  const HWND lb = MakeList(LBS_WANTKEYBOARDINPUT, 10);
  SetFocus(lb);
  std::vector<std::pair<WORD, WORD>> asked;
  rec_.vkeyToItem = [&](WORD vk, WORD caret) -> LRESULT {
    asked.emplace_back(vk, caret);
    if (vk == VK_END) return -2;   // the owner handled it
    if (vk == VK_SPACE) return 6;  // go to item 6, then do the usual
    return -1;
  };
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 0);
  Key(VK_END);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 0);
  Key(VK_SPACE);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 6);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], std::make_pair(static_cast<WORD>(VK_SPACE), static_cast<WORD>(0)));
  EXPECT_EQ(SendMessageA(lb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxInputTest, ParentMayDestroyTheBoxFromANotification) {
  const HWND lb = MakeList(0, 5);
  rec_.onCommand = [&](const CommandRecord& c) {
    if (c.code == LBN_SELCHANGE) DestroyWindow(lb);
  };
  Click(lb, 2);
  EXPECT_FALSE(IsWindow(lb));
  Run();
}

}  // namespace
