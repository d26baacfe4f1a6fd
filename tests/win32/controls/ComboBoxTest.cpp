// The drop-down list: its messages and their answers, which changes notify (only the user's),
// the popup list (where it shows, hot tracking, picking, Escape, clicks outside, focus loss),
// the keyboard on the closed box, and what the field looks like.
#include "ControlFixture.h"
#include "win32/controls/ComboBox.h"
#include "win32/user/Desktop.h"
#include "win32/user/ThemePalette.h"

using namespace controltest;
using namespace win32::headless;
namespace user = win32::user;

namespace {

class ComboBoxTest : public ControlTest {
 protected:
  void SetUp() override {
    combo_ = Create(WC_COMBOBOXA, CBS_DROPDOWNLIST | WS_TABSTOP, {50, 40, 131, 61}, 9);
    for (const char* s : {"Left", "Right", "Center"})
      CB(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    CB(CB_SETCURSEL, 0);
    Run();
    rec_.Clear();
  }

  LRESULT CB(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(combo_, msg, w, l); }

  // The popup list: a top-level "ComboLBox" window owned by the combo box's top-level window.
  HWND DropList() const {
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
      char name[32] = {};
      GetClassNameA(h, name, sizeof name);
      if (std::string(name) == "ComboLBox" && GetWindow(h, GW_OWNER) == parent_) return h;
    }
    return nullptr;
  }

  POINT ListRow(int row) const {
    RECT rc{};
    SendMessageA(DropList(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&rc));
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  std::vector<WORD> Codes() const { return rec_.Codes(combo_); }

  void Key(int vk, std::initializer_list<int> held = {}) {
    for (int m : held) user::InjectKeyDown(m);
    PressKey(vk);
    for (int m : held) user::InjectKeyUp(m);
    Run();
  }

  HWND combo_ = nullptr;
};

TEST_F(ComboBoxTest, MessagesAndTheirAnswers) {
  struct Call {
    UINT msg;
    WPARAM w;
    LPARAM l;
    LRESULT expected;
  };
  const auto text = [](const char* s) { return reinterpret_cast<LPARAM>(s); };
  const WPARAM minusOne = static_cast<WPARAM>(-1);
  const Call calls[] = {
      {CB_GETCOUNT, 0, 0, 3},
      {CB_GETCURSEL, 0, 0, 0},
      {CB_GETLBTEXTLEN, 2, 0, 6},
      {CB_GETLBTEXTLEN, 3, 0, CB_ERR},
      {CB_SETCURSEL, 2, 0, 2},
      {CB_GETCURSEL, 0, 0, 2},
      {CB_SETCURSEL, 3, 0, CB_ERR},  // out of range clears the selection, unlike a list box
      {CB_GETCURSEL, 0, 0, CB_ERR},
      {CB_SETCURSEL, 1, 0, 1},
      {CB_SETCURSEL, minusOne, 0, CB_ERR},
      {CB_GETCURSEL, 0, 0, CB_ERR},
      {CB_FINDSTRING, minusOne, text("c"), 2},
      {CB_FINDSTRINGEXACT, minusOne, text("RIGHT"), 1},
      {CB_FINDSTRINGEXACT, minusOne, text("Rig"), CB_ERR},
      {CB_SELECTSTRING, minusOne, text("ri"), 1},
      {CB_SELECTSTRING, minusOne, text("zz"), CB_ERR},
      {CB_GETCURSEL, 0, 0, 1},  // a failed search leaves the selection
      {CB_INSERTSTRING, 0, text("Top"), 0},
      {CB_GETCURSEL, 0, 0, 2},  // the selection moves with its item
      {CB_DELETESTRING, 2, 0, 3},
      {CB_GETCURSEL, 0, 0, CB_ERR},
      {CB_DELETESTRING, 3, 0, CB_ERR},
      {CB_GETDROPPEDSTATE, 0, 0, FALSE},
      {CB_RESETCONTENT, 0, 0, CB_OKAY},
      {CB_GETCOUNT, 0, 0, 0},
  };
  int step = 0;
  for (const Call& c : calls) EXPECT_EQ(CB(c.msg, c.w, c.l), c.expected) << "step " << step++;
  char buffer[16] = {};
  CB(CB_ADDSTRING, 0, text("Alpha"));
  EXPECT_EQ(CB(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "Alpha");
  Run();
  EXPECT_TRUE(rec_.commands.empty()) << "no message above notifies";
}

// The created height is the dropped-down one: the window itself is only the field, whatever
// size it is given later, until its font changes; a scroll bar style goes to the list.
TEST_F(ComboBoxTest, WindowIsTheSelectionFieldAndGivesItsScrollBarToTheList) {
  const HWND tall = Create(WC_COMBOBOXA, CBS_DROPDOWNLIST | WS_VSCROLL, {10, 100, 110, 220}, 12);
  RECT rc{};
  GetWindowRect(tall, &rc);
  EXPECT_EQ(rc.bottom - rc.top, 21);
  EXPECT_EQ(rc.right - rc.left, 100);
  EXPECT_EQ(GetWindowLongPtrA(tall, GWL_STYLE) & WS_VSCROLL, 0);
  RECT client{};
  GetClientRect(tall, &client);
  EXPECT_EQ(client.right, 100) << "no scroll bar takes room from the field";

  SetWindowPos(tall, nullptr, 0, 0, 150, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(tall, &rc);
  EXPECT_EQ(rc.bottom - rc.top, 21);
  EXPECT_EQ(rc.right - rc.left, 150);

  const HFONT big =
      CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
  SendMessageA(tall, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  GetWindowRect(tall, &rc);
  EXPECT_GT(rc.bottom - rc.top, 30);
  EXPECT_EQ(SendMessageA(tall, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), rc.bottom - rc.top);
  DestroyWindow(tall);
  DeleteObject(big);
}

TEST_F(ComboBoxTest, ClickDropsAPopupUnderTheComboAndPicks) {
  ClickAt(combo_, {10, 10});
  Run();
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), TRUE);
  const HWND list = DropList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_NE(GetWindowLongPtrA(list, GWL_STYLE) & WS_POPUP, 0);
  RECT field{}, popup{};
  GetWindowRect(combo_, &field);
  GetWindowRect(list, &popup);
  EXPECT_EQ(popup.left, field.left);
  EXPECT_EQ(popup.top, field.bottom);
  EXPECT_EQ(popup.right, field.right);
  EXPECT_EQ(GetCapture(), combo_);
  EXPECT_EQ(GetFocus(), combo_);  // the popup never takes the focus

  // The hot item follows the pointer; the selection waits for the click.
  Host().AdvanceClock(1000);
  MoveMouseTo(list, ListRow(2));
  Run();
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(CB(CB_GETCURSEL), 0);
  EXPECT_EQ(Host().ClientPixel(list, {ListRow(2).x + 20, ListRow(2).y}),
            GetSysColor(COLOR_HIGHLIGHT));
  rec_.Clear();
  ClickAt(list, ListRow(2));
  Run();
  EXPECT_EQ(CB(CB_GETCURSEL), 2);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, PickingTheSameItemDoesNotNotifyAChange) {
  CB(CB_SHOWDROPDOWN, TRUE);
  Run();
  rec_.Clear();
  ClickAt(DropList(), ListRow(0));
  Run();
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeyboardOpensMovesAndCancels) {
  SetFocus(combo_);
  Run();
  rec_.Clear();
  Key(VK_F4);
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), TRUE);
  // With the list open, each arrow key changes the selection at once.
  Key(VK_DOWN);
  EXPECT_EQ(CB(CB_GETCURSEL), 1);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(DropList(), LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(CB(CB_GETCURSEL), 2);
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), TRUE);
  Key(VK_DOWN);  // at the end: no change, no notification
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE}));
  rec_.Clear();
  Key(VK_ESCAPE);  // cancels: back to the selection the list opened with
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  EXPECT_EQ(CB(CB_GETCURSEL), 0);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}));

  rec_.Clear();
  Key(VK_DOWN, {VK_MENU});  // Alt+Down
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), TRUE);
  EXPECT_EQ(SendMessageA(DropList(), LB_GETCURSEL, 0, 0),
            0);  // the hot item starts at the selection
  Key(VK_END);
  Key(VK_RETURN);
  EXPECT_EQ(CB(CB_GETCURSEL), 2);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageA(combo_, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ComboBoxTest, ClosedBoxChangesWithArrowsAndTypeAhead) {
  SetFocus(combo_);
  Run();
  rec_.Clear();
  struct Step {
    std::function<void()> act;
    LRESULT cursel;
    int selChanges;  // in total so far
  };
  const Step steps[] = {
      {[&] { Key(VK_DOWN); }, 1, 1},
      {[&] { Key(VK_DOWN); }, 2, 2},
      {[&] { Key(VK_DOWN); }, 2, 2},  // at the end: no change, no notification
      {[&] { Key(VK_HOME); }, 0, 3},
      {[&] {
         Host().AdvanceClock(2000);
         TypeText("c");
         Run();
       },
       2, 4},
      {[&] {
         Host().AdvanceClock(2000);
         TypeText("r");
         Run();
       },
       1, 5},
      {[&] {
         WheelAt(combo_, {5, 5}, WHEEL_DELTA);
         Run();
       },
       0, 6},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(CB(CB_GETCURSEL), s.cursel);
    int n = 0;
    for (WORD code : Codes()) n += code == CBN_SELCHANGE;
    EXPECT_EQ(n, s.selChanges);
  }
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  // Each change of the closed box is the end of a choice: CBN_SELENDOK, then CBN_SELCHANGE.
  std::vector<WORD> pairs;
  for (int i = 0; i < 6; ++i) pairs.insert(pairs.end(), {CBN_SELENDOK, CBN_SELCHANGE});
  EXPECT_EQ(Codes(), pairs);
}

TEST_F(ComboBoxTest, ClickOutsideOrFocusLossCloses) {
  const HWND other =
      Create(WC_BUTTONA, BS_PUSHBUTTON | WS_TABSTOP, {250, 200, 330, 223}, 11, 0, "Other");
  ClickAt(combo_, {10, 10});
  Run();
  rec_.Clear();
  ClickAt(parent_, {5, 250});  // on the parent, far from both
  Run();
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // A second click on the combo box while dropped closes it too.
  Host().AdvanceClock(1000);
  ClickAt(combo_, {10, 10});
  Run();
  Host().AdvanceClock(1000);
  ClickAt(combo_, {10, 10});
  Run();
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  // The focus moving on closes it.
  CB(CB_SHOWDROPDOWN, TRUE);
  SetFocus(other);
  Run();
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  EXPECT_FALSE(IsWindowVisible(DropList()));
}

// However the focus leaves, an open list closes first, as a cancel, and the owner hears of the
// focus going last.
TEST_F(ComboBoxTest, FocusLeavingClosesTheListBeforeCBN_KILLFOCUS) {
  const HWND other =
      Create(WC_BUTTONA, BS_PUSHBUTTON | WS_TABSTOP, {250, 200, 330, 223}, 11, 0, "Other");
  const HWND otherTop = CreateWindowExA(0, "RecordingParent", "Other top", WS_OVERLAPPEDWINDOW, 500,
                                        10, 100, 100, nullptr, nullptr, nullptr, nullptr);
  struct Way {
    const char* what;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"another control takes it", [&] { SetFocus(other); }},
      {"nobody takes it", [&] { SetFocus(nullptr); }},
      {"another window becomes active", [&] { SetActiveWindow(otherTop); }},
      {"the combo box is disabled", [&] { EnableWindow(combo_, FALSE); }},
      {"the combo box is hidden", [&] { ShowWindow(combo_, SW_HIDE); }},
  };
  for (const Way& w : ways) {
    EnableWindow(combo_, TRUE);
    ShowWindow(combo_, SW_SHOW);
    SetActiveWindow(parent_);
    SetFocus(combo_);
    Key(VK_F4);
    ASSERT_EQ(CB(CB_GETDROPPEDSTATE), TRUE) << w.what;
    Key(VK_DOWN);  // moves the selection while open: the cancel takes it back
    rec_.Clear();
    w.leave();
    Run();
    EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE) << w.what;
    EXPECT_FALSE(IsWindowVisible(DropList())) << w.what;
    EXPECT_EQ(GetCapture(), nullptr) << w.what;
    EXPECT_EQ(CB(CB_GETCURSEL), 0) << w.what;
    EXPECT_EQ(Codes(),
              (std::vector<WORD>{CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP, CBN_KILLFOCUS}))
        << w.what;
  }
  DestroyWindow(otherTop);
}

TEST_F(ComboBoxTest, ExtendedInterfaceOpensWithDownAndIgnoresF4AndTheWheel) {
  EXPECT_EQ(CB(CB_GETEXTENDEDUI), FALSE);
  EXPECT_EQ(CB(CB_SETEXTENDEDUI, TRUE), CB_OKAY);
  EXPECT_EQ(CB(CB_GETEXTENDEDUI), TRUE);
  SetFocus(combo_);
  Run();
  rec_.Clear();
  struct Step {
    const char* what;
    std::function<void()> act;
    BOOL dropped;
    LRESULT cursel;
  };
  const Step steps[] = {
      {"F4 does nothing", [&] { Key(VK_F4); }, FALSE, 0},
      {"nor does the wheel",
       [&] {
         WheelAt(combo_, {5, 5}, -WHEEL_DELTA);
         Run();
       },
       FALSE, 0},
      {"Down opens the list, the selection stays", [&] { Key(VK_DOWN); }, TRUE, 0},
      {"F4 does not close it either", [&] { Key(VK_F4); }, TRUE, 0},
      {"in the open list Down moves on", [&] { Key(VK_DOWN); }, TRUE, 1},
      {"Alt+Up closes it, keeping the choice", [&] { Key(VK_UP, {VK_MENU}); }, FALSE, 1},
      {"Up on the closed box still steps", [&] { Key(VK_UP); }, FALSE, 0},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(CB(CB_GETDROPPEDSTATE), s.dropped) << s.what;
    EXPECT_EQ(CB(CB_GETCURSEL), s.cursel) << s.what;
  }
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP,
                                        CBN_SELENDOK, CBN_SELCHANGE}));
  // Back to the default interface: Down steps the selection and leaves the list closed.
  EXPECT_EQ(CB(CB_SETEXTENDEDUI, FALSE), CB_OKAY);
  Key(VK_DOWN);
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
  EXPECT_EQ(CB(CB_GETCURSEL), 1);
}

// The dropped list is at least as wide as the combo box (81 pixels here), from its left edge.
TEST_F(ComboBoxTest, DroppedWidthIsNeverLessThanTheCombos) {
  struct Call {
    UINT msg;
    WPARAM w;
    LRESULT expected;
  };
  const Call calls[] = {
      {CB_GETDROPPEDWIDTH, 0, 81},
      {CB_SETDROPPEDWIDTH, 200, 200},
      {CB_GETDROPPEDWIDTH, 0, 200},
      {CB_SETDROPPEDWIDTH, 30, 81},
      {CB_GETDROPPEDWIDTH, 0, 81},
      {CB_SETDROPPEDWIDTH, 0x8000, CB_ERR},
      {CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5), CB_ERR},
      {CB_GETDROPPEDWIDTH, 0, 81},  // refused widths change nothing
      {CB_SETDROPPEDWIDTH, 0, 81},
      {CB_SETDROPPEDWIDTH, 160, 160},
  };
  for (const Call& c : calls)
    EXPECT_EQ(CB(c.msg, c.w), c.expected) << c.msg << " " << static_cast<long long>(c.w);

  RECT field{}, predicted{}, popup{};
  GetWindowRect(combo_, &field);
  EXPECT_EQ(CB(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&predicted)), TRUE);
  CB(CB_SHOWDROPDOWN, TRUE);
  GetWindowRect(DropList(), &popup);
  EXPECT_EQ(Str(popup), Str({field.left, field.bottom, field.left + 160, popup.bottom}));
  // The combo box in its dropped state: the field and the list together.
  EXPECT_EQ(Str(predicted), Str({field.left, field.top, field.left + 160, popup.bottom}));
  EXPECT_EQ(CB(CB_GETDROPPEDCONTROLRECT), FALSE);
  // A change while dropped takes effect at once.
  CB(CB_SETDROPPEDWIDTH, 120);
  GetWindowRect(DropList(), &popup);
  EXPECT_EQ(popup.right - popup.left, 120);
  // A combo box made wider than the minimum takes the list along.
  CB(CB_SHOWDROPDOWN, FALSE);
  SetWindowPos(combo_, nullptr, 0, 0, 150, 21, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(CB(CB_GETDROPPEDWIDTH), 150);
}

TEST_F(ComboBoxTest, LongListsScrollInThePopup) {
  for (int i = 0; i < 20; ++i)
    CB(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("extra " + std::to_string(i)).c_str()));
  CB(CB_SETCURSEL, 20);
  SetFocus(combo_);  // the wheel goes to the focus
  CB(CB_SHOWDROPDOWN, TRUE);
  Run();
  const HWND list = DropList();
  RECT client{};
  GetClientRect(list, &client);
  EXPECT_EQ(client.bottom, win32::controls::kDropRows * SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_NE(GetWindowLongPtrA(list, GWL_STYLE) & WS_VSCROLL, 0);
  const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  EXPECT_LE(top, 20);
  EXPECT_GT(top + win32::controls::kDropRows, 20);  // the selection is in view
  WheelAt(combo_, {5, 5}, WHEEL_DELTA);
  Run();
  EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), top - 3);
}

TEST_F(ComboBoxTest, DraggingThePopupsScrollBarKeepsItOpen) {
  for (int i = 0; i < 20; ++i)
    CB(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("extra " + std::to_string(i)).c_str()));
  ClickAt(combo_, {10, 10});
  Run();
  const HWND list = DropList();
  RECT window{};
  GetWindowRect(list, &window);
  const int barX = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int thumbY = window.top + 1 + GetSystemMetrics(SM_CYVSCROLL) + 3;
  Host().AdvanceClock(1000);
  user::InjectMouseMove({barX, thumbY});
  user::InjectMouseDown(user::MouseButton::Left, {barX, thumbY});
  user::InjectMouseMove({barX, window.bottom + 40});
  user::InjectMouseUp(user::MouseButton::Left, {barX, window.bottom + 40});
  Run();
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), TRUE);
  const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  EXPECT_EQ(top, 23 - win32::controls::kDropRows);
  // Back over the list the combo box captures the mouse again, and a click picks.
  Host().AdvanceClock(1000);
  MoveMouseTo(list, ListRow(static_cast<int>(top) + 1));
  Run();
  EXPECT_EQ(GetCapture(), combo_);
  ClickAt(list, ListRow(static_cast<int>(top) + 1));
  Run();
  EXPECT_EQ(CB(CB_GETCURSEL), top + 1);
  EXPECT_EQ(CB(CB_GETDROPPEDSTATE), FALSE);
}

TEST_F(ComboBoxTest, PopupOpensAboveWhenTheScreenEndsBelow) {
  SetWindowPos(parent_, nullptr, 10, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CB(CB_SHOWDROPDOWN, TRUE);
  RECT field{}, popup{};
  GetWindowRect(combo_, &field);
  GetWindowRect(DropList(), &popup);
  EXPECT_EQ(popup.bottom, field.top);
}

TEST_F(ComboBoxTest, FocusedFieldShowsTheSelectionHighlighted) {
  for (const bool themed : {false, true}) {
    user::SetVisualStyles(themed);
    SetFocus(parent_);
    Run();
    RECT client{};
    GetClientRect(combo_, &client);
    const POINT inField{client.right - GetSystemMetrics(SM_CXVSCROLL) - 8, client.bottom / 2};
    EXPECT_NE(Pixel(combo_, inField), GetSysColor(COLOR_HIGHLIGHT)) << themed;
    SetFocus(combo_);
    Run();
    EXPECT_EQ(Pixel(combo_, inField), GetSysColor(COLOR_HIGHLIGHT)) << themed;
    if (themed) {
      EXPECT_EQ(Pixel(combo_, {0, client.bottom / 2}), win32::theme::kAccent);
    }
  }
}

TEST_F(ComboBoxTest, DestroyingTheComboRemovesItsPopup) {
  const HWND list = DropList();
  ASSERT_NE(list, nullptr);
  CB(CB_SHOWDROPDOWN, TRUE);
  DestroyWindow(combo_);
  Run();
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
