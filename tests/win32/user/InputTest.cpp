// Focus, activation, capture, mouse routing, double clicks, keys and dialog navigation.
#include "UserTestSupport.h"
#include "host/headless/HeadlessInput.h"
#include "win32/user/Input.h"

using usertest::UserTest;
using Seq = std::vector<std::string>;
using namespace win32::headless;
using win32::user::MouseButton;

TEST_F(UserTest, FocusMovesWithKillFocusThenSetFocus) {
  const HWND top = CreateTop();
  const HWND a = CreateChild(top, {0, 0, 10, 10});
  const HWND b = CreateChild(top, {20, 0, 30, 10});
  // Done before the log is cleared, so that the messages below belong to the step from `a` to `b`
  // alone.
  SetFocus(a);
  ClearLog();
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(Names(), (Seq{"WM_KILLFOCUS", "WM_SETFOCUS"}));
  // Both messages name the other window: the one that loses the focus learns who gets it, and the
  // one that gets it learns who had it.
  EXPECT_EQ(Of(a, WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(Of(b, WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(GetFocus(), b);
  ClearLog();
  EXPECT_EQ(SetFocus(b), b);
  EXPECT_TRUE(Names().empty()) << "no messages when nothing changes";
  // Hiding or destroying the focus window gives the focus to its parent.
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);
  // The focus has to return to `a` first, so that destroying it takes the same way to the parent
  // as hiding did for `b`.
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(UserTest, ActivationMovesBetweenTopLevelWindows) {
  const HWND first = CreateTop();
  const HWND second = CreateTop(WS_OVERLAPPEDWINDOW, {50, 50, 300, 300});
  // The second window is created without WS_VISIBLE and leaves the first one active, so the switch
  // below is a real change.
  ASSERT_EQ(GetActiveWindow(), first);
  ClearLog();
  EXPECT_EQ(SetActiveWindow(second), first);
  // The names are taken per window, so this fixes the order within each window but not how the two
  // sequences interleave.
  EXPECT_EQ(Names(first), (Seq{"WM_NCACTIVATE", "WM_ACTIVATE", "WM_KILLFOCUS"}));
  EXPECT_EQ(Names(second), (Seq{"WM_NCACTIVATE", "WM_ACTIVATE", "WM_SETFOCUS"}));
  // The low word of wParam holds the state, and the high word is for the minimized flag.
  EXPECT_EQ(LOWORD(Of(first, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
  EXPECT_EQ(Of(first, WM_ACTIVATE)[0].lParam, reinterpret_cast<LPARAM>(second));
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(GetTopWindow(nullptr), second) << "activation brings it to the front";
  // Destroying the active window activates another one.
  DestroyWindow(second);
  EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(UserTest, ClickingActivatesUnlessTheWindowDeclines) {
  const HWND first = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  const HWND second = CreateTop(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  // The second window must be active beforehand, or the click on the first would have nothing to
  // change.
  SetActiveWindow(second);
  RunUntilIdle();
  ClearLog();
  ClickAt(first, {10, 10});
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), first);
  // Activation by mouse is reported differently from the WA_ACTIVE of a call.
  EXPECT_EQ(LOWORD(Of(first, WM_ACTIVATE)[0].wParam), WA_CLICKACTIVE);
  // A drop-down list answers MA_NOACTIVATE and still gets the click.
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == second && msg == WM_MOUSEACTIVATE) return 3;  // MA_NOACTIVATE
    // An empty optional leaves the message to its usual handling; a value is taken as the answer
    // in its place.
    return std::nullopt;
  };
  ClearLog();
  ClickAt(second, {10, 10});
  RunUntilIdle();
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(Names(second), (Seq{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
}

TEST_F(UserTest, DoubleClicksOnlyForClassesThatAskAndWithinTimeAndDistance) {
  // `wait` is the time in milliseconds and `dx` the shift in pixels between the first and second
  // click, and `second` is the message expected for the second press. The rows sit on both sides
  // of the limits: 500 pairs and 501 does not, 2 pixels pair and 3 do not.
  struct Case {
    const char* cls;
    DWORD wait;
    int dx;
    UINT second;
  };
  const Case cases[] = {
      {"Clicks", 0, 0, WM_LBUTTONDBLCLK},   {"Recorder", 0, 0, WM_LBUTTONDOWN},
      {"Clicks", 500, 0, WM_LBUTTONDBLCLK}, {"Clicks", 501, 0, WM_LBUTTONDOWN},
      {"Clicks", 0, 2, WM_LBUTTONDBLCLK},   {"Clicks", 0, 3, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    const HWND w = Create(nullptr, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, 0, 0, c.cls);
    RunUntilIdle();
    ClearLog();
    ClickAt(w, {20, 20});
    // The clock is moved by hand, so the limit is tested to the millisecond without waiting.
    Host().AdvanceClock(c.wait);
    ClickAt(w, {20 + c.dx, 20});
    // The third click follows with no wait and at the same spot, so it depends only on the class
    // and on what the second one was.
    ClickAt(w, {20 + c.dx, 20});
    RunUntilIdle();
    // After a double click the count starts over; after a plain second press, the third one
    // pairs with it where the class wants double clicks.
    const bool dblClass = std::string(c.cls) == "Clicks";
    // With a wait of 501 the second press is plain and starts a new pair, so the third is the
    // double click. With a wait of 0 the second completes the pair, and the third is plain again.
    const UINT third =
        c.second == WM_LBUTTONDBLCLK || !dblClass ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK;
    Seq expected;
    // The casts give the list's elements one type, which the deduction of the braced list needs.
    for (UINT m : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}, c.second, UINT{WM_LBUTTONUP}, third,
                   UINT{WM_LBUTTONUP}})
      expected.push_back(usertest::MessageName(m));
    EXPECT_EQ(Names(w), expected) << c.cls << " wait " << c.wait << " dx " << c.dx;
    DestroyWindow(w);
    // Long past the double click time, so that the last click of this case cannot pair with the
    // first of the next.
    Host().AdvanceClock(10000);
  }
}

TEST_F(UserTest, CaptureGetsTheMouseEverywhereInClientCoordinates) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  const HWND a = CreateChild(top, {0, 0, 50, 50});
  const HWND b = CreateChild(top, {100, 100, 150, 150});
  RunUntilIdle();
  // SetCapture returns the window that had the capture before, here none.
  EXPECT_EQ(SetCapture(a), nullptr);
  ClearLog();
  // The point is (205, 205) on the screen and the client area of `a` starts at (100, 100), so `a`
  // sees (105, 105), well outside its own 50 × 50.
  MouseDownAt(b, {5, 5});
  win32::user::InjectMouseMove({50, 60});  // off the window altogether
  RunUntilIdle();
  EXPECT_TRUE(Names(b).empty());
  const auto down = Of(a, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].lParam, MAKELPARAM(105, 105));
  EXPECT_EQ(down[0].wParam, MK_LBUTTON);
  const auto move = Of(a, WM_MOUSEMOVE);
  ASSERT_EQ(move.size(), 1u);
  // The coordinates must be read as signed: 50 - 100 is -50, which LOWORD would show as 65486.
  EXPECT_EQ(GET_X_LPARAM(move[0].lParam), -50);
  EXPECT_EQ(GET_Y_LPARAM(move[0].lParam), -40);
  EXPECT_EQ(move[0].wParam, MK_LBUTTON);
  ClearLog();
  // The capture moves while the button is still down. The old holder is told within the call, as
  // nothing is pumped before the check, and lParam names the new one.
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(Names(a), (Seq{"WM_CAPTURECHANGED"}));
  EXPECT_EQ(Of(a, WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(b));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // One message in all since the log was cleared: gaining the capture told `b` nothing, losing it
  // did.
  EXPECT_EQ(Of(b, WM_CAPTURECHANGED).size(), 1u);
}

TEST_F(UserTest, DisabledWindowsGetNoMouse) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND child = CreateChild(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  RunUntilIdle();
  ClearLog();
  // The child is disabled but still covers the point, so this shows that the search for a target
  // skips it and does not stop there.
  ClickAt(child, {5, 5});
  RunUntilIdle();
  EXPECT_TRUE(Names(child, {}).empty());
  EXPECT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u)
      << "a disabled child leaves the point to its parent";
  // A top-level window has no parent to pass the point to, so the click is dropped.
  EnableWindow(top, FALSE);
  ClearLog();
  ClickAt(top, {100, 100});
  RunUntilIdle();
  EXPECT_TRUE(Names(nullptr, {}).empty()) << "a disabled top-level window takes nothing";
}

TEST_F(UserTest, NonClientClicksComeAsNcMessagesWithTheHitCode) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND framed = CreateChild(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  RunUntilIdle();
  ClearLog();
  // The child starts at x = 10 with a border of one pixel, so this point is on the border and its
  // client area begins at 11.
  win32::user::InjectMouseDown(MouseButton::Left, {10, 30});
  win32::user::InjectMouseUp(MouseButton::Left, {10, 30});
  RunUntilIdle();
  const auto down = Of(framed, WM_NCLBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(HTBORDER));
  // Relative to the child the point would be (0, 20), so the expected value also rules out client
  // coordinates.
  EXPECT_EQ(down[0].lParam, MAKELPARAM(10, 30)) << "screen coordinates";
  // HTTRANSPARENT passes the point to the parent.
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == framed && msg == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  };
  ClearLog();
  // The point is well inside the child's client area, so its answer to the hit test is the sole
  // reason for the click to go elsewhere.
  ClickAt(framed, {20, 20});
  RunUntilIdle();
  EXPECT_TRUE(Of(framed, WM_LBUTTONDOWN).empty());
  EXPECT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(UserTest, WheelGoesToTheFocusAndUpToParentsWhenUnhandled) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const HWND child = CreateChild(top, {10, 10, 60, 60});
  const HWND other = CreateChild(top, {100, 100, 150, 150});
  SetFocus(child);
  RunUntilIdle();
  ClearLog();
  // The pointer is over `other` while the focus is on `child`, so the two possible targets can be
  // told apart.
  WheelAt(other, {5, 5}, -WHEEL_DELTA);
  RunUntilIdle();
  EXPECT_TRUE(Of(other, WM_MOUSEWHEEL).empty());
  const auto wheel = Of(child, WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
  // The child leaves the message unhandled, and the default handling passes the same notch on to
  // its parent. A window that scrolls must answer it, or its parent scrolls too.
  EXPECT_EQ(Of(top, WM_MOUSEWHEEL).size(), 1u);
}

TEST_F(UserTest, KeysFollowTheFocusAndTranslateToCharacters) {
  const HWND top = CreateTop();
  const HWND edit = CreateChild(top, {0, 0, 50, 20});
  SetFocus(edit);
  RunUntilIdle();
  std::vector<bool> shiftDuringA;
  // The hook just looks at the key state and answers nothing, so the keys still go on to become
  // characters.
  hook = [&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_KEYDOWN && wp == 'A') shiftDuringA.push_back(GetKeyState(VK_SHIFT) < 0);
    return std::nullopt;
  };
  ClearLog();
  // All the input is queued before any message is read. By then Shift is up again, so a key state
  // taken from the latest input, not from the message being read, would give false for the first
  // A.
  win32::user::InjectKeyDown(VK_LSHIFT);
  PressKey('A');
  win32::user::InjectKeyUp(VK_LSHIFT);
  PressKey('A');
  win32::user::InjectKeyDown('B', "x");  // the host supplies the text
  win32::user::InjectKeyDown('C', "");   // ...or posts it itself
  TypeText("!");
  RunUntilIdle();
  EXPECT_EQ(shiftDuringA, (std::vector<bool>{true, false}))
      << "the key state is as of the message being read";
  // The high bit, which makes the value negative, is clear again once the release has been read.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  std::string typed;
  for (const auto& r : Of(edit, WM_CHAR)) typed += static_cast<char>(r.wParam);
  // "A" comes with Shift and "a" without, "x" is the text given along with B, and C brings no
  // character because its text is empty. The "!" arrives as a character without a key.
  EXPECT_EQ(typed, "Aax!");
  EXPECT_EQ(Names(edit),
            (Seq{"WM_KEYDOWN", "WM_KEYDOWN", "WM_CHAR", "WM_KEYUP", "WM_KEYUP", "WM_KEYDOWN",
                 "WM_CHAR", "WM_KEYUP", "WM_KEYDOWN", "WM_CHAR", "WM_KEYDOWN", "WM_CHAR"}));
  EXPECT_EQ(Of(edit, WM_KEYDOWN)[0].wParam, static_cast<WPARAM>(VK_SHIFT))
      << "left shift reports as shift";
  // Alt makes system keys; Caps Lock toggles.
  ClearLog();
  // One press and release switches Caps Lock on, so Q gives a capital with no Shift held. The low
  // bit of the key state holds the toggle.
  PressKey(VK_CAPITAL);
  PressKey('Q');
  win32::user::InjectKeyDown(VK_MENU);
  PressKey('F');
  win32::user::InjectKeyUp(VK_MENU);
  RunUntilIdle();
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  EXPECT_EQ(Of(edit, WM_CHAR).at(0).wParam, static_cast<WPARAM>('Q'));
  // Alt itself is the first system key and F the second. F alone yields a character, and it goes
  // to WM_SYSCHAR instead of WM_CHAR.
  EXPECT_EQ(Of(edit, WM_SYSKEYDOWN).size(), 2u);
  EXPECT_EQ(Of(edit, WM_SYSCHAR).size(), 1u);
}

TEST_F(UserTest, TabWalksTabStopsInZOrderSkippingDisabledAndHidden) {
  const HWND dlg = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  // The three styles a control needs to be reached; the controls below each lack one of them or
  // are disabled, apart from those that are expected.
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const HWND a = CreateChild(dlg, {0, 0, 10, 10}, tab, 1);
  CreateChild(dlg, {0, 20, 10, 30}, WS_CHILD | WS_VISIBLE, 2);  // no tab stop
  CreateChild(dlg, {0, 40, 10, 50}, tab | WS_DISABLED, 3);
  CreateChild(dlg, {0, 60, 10, 70}, WS_CHILD | WS_TABSTOP, 4);  // hidden
  const HWND e = CreateChild(dlg, {0, 80, 10, 90}, tab, 5);
  // The panel is no tab stop itself. WS_EX_CONTROLPARENT makes the walk go down into its children,
  // which is how `f` is found.
  const HWND panel =
      CreateChild(dlg, {50, 0, 150, 100}, WS_CHILD | WS_VISIBLE, 6, WS_EX_CONTROLPARENT);
  const HWND f = CreateChild(panel, {0, 0, 10, 10}, tab, 7);
  SetFocus(a);
  RunUntilIdle();
  auto tabKey = [&](bool shift) {
    if (shift) win32::user::InjectKeyDown(VK_SHIFT);
    PressKey(VK_TAB);
    if (shift) win32::user::InjectKeyUp(VK_SHIFT);
    // The dialog is passed along so that its navigation sees the keys first. Without it the Tab
    // would reach the control as an ordinary key.
    EXPECT_EQ(win32::user::RunUntilIdle(dlg), win32::user::RunResult::Idle);
    return GetFocus();
  };
  // The controls with the ids 2, 3 and 4 are passed over: no tab stop, disabled and hidden.
  EXPECT_EQ(tabKey(false), e);
  EXPECT_EQ(tabKey(false), f) << "into the control parent";
  EXPECT_EQ(tabKey(false), a) << "wraps around";
  // Backwards from the first control the walk wraps to the last one, again inside the panel.
  EXPECT_EQ(tabKey(true), f);
  EXPECT_TRUE(Of(a, WM_CHAR).empty()) << "the dialog eats the Tab";
  // A control that wants Tab keeps it.
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // The dialog asks the control with the focus before it acts on Tab, so this answer must come
    // from `f` and from no other window.
    if (h == f && msg == WM_GETDLGCODE) return DLGC_WANTTAB;
    return std::nullopt;
  };
  ClearLog();
  // The focus stays, and the key and its character reach the control instead.
  EXPECT_EQ(tabKey(false), f);
  EXPECT_EQ(Of(f, WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Of(f, WM_CHAR).size(), 1u);
}

TEST_F(UserTest, EnterAndEscapePressTheDialogButtons) {
  const HWND dlg = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  const HWND edit = CreateChild(dlg, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10);
  // The id is deliberately not IDOK: the dialog has to find the button by its answer to
  // WM_GETDLGCODE, and a fixed id would fail the check below.
  const HWND ok = CreateChild(dlg, {0, 20, 10, 30}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 42);
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == ok && msg == WM_GETDLGCODE) return DLGC_DEFPUSHBUTTON;
    return std::nullopt;
  };
  // The focus is on a control that is no button, so Enter has to look for the default one.
  SetFocus(edit);
  RunUntilIdle();
  ClearLog();
  PressKey(VK_RETURN);
  PressKey(VK_ESCAPE);
  win32::user::RunUntilIdle(dlg);
  const auto commands = Of(dlg, WM_COMMAND);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(LOWORD(commands[0].wParam), 42);
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(ok));
  // Escape sends IDCANCEL although no control here has that id, so the window procedure must
  // expect it without a button.
  EXPECT_EQ(LOWORD(commands[1].wParam), IDCANCEL);
}

TEST_F(UserTest, ScrollBarClicksAndThumbDragsSendScrollRequests) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  const HWND list = CreateChild(top, {0, 0, 117, 117}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  // The same values as in the thumb tests on a bar of the same length, 117: arrows at 0..17 and
  // 100..117, and a thumb of 8.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 0, 0};
  SetScrollInfo(list, SB_VERT, &si, TRUE);
  RunUntilIdle();
  std::vector<std::pair<WORD, int>> requests;
  int trackSeen = -1;
  hook = [&](HWND h, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (h != list || msg != WM_VSCROLL) return std::nullopt;
    // The low word is the request and the high word the thumb's position, which is 0 for requests
    // other than the two thumb ones in this test.
    requests.emplace_back(LOWORD(wp), static_cast<SHORT>(HIWORD(wp)));
    // The track position is read inside the message, where a program would ask for it while the
    // thumb is being dragged.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_VERT, &info);
    if (LOWORD(wp) == SB_THUMBTRACK) trackSeen = info.nTrackPos;
    // Answered without setting a position, so the thumb is back at the top for the next press.
    return 0;
  };
  RECT bar;
  GetWindowRect(list, &bar);
  // The bar covers x from 100 to 117, so 108 is about its middle.
  const LONG x = bar.left + 108;
  auto press = [&](LONG y, LONG dragTo) {
    win32::user::InjectMouseDown(MouseButton::Left, {x, y});
    if (dragTo != y) win32::user::InjectMouseMove({x, dragTo});
    win32::user::InjectMouseUp(MouseButton::Left, {x, dragTo});
    RunUntilIdle();
    // Copied and cleared, so that a press returns just its own requests.
    const auto out = requests;
    requests.clear();
    return out;
  };
  using R = std::vector<std::pair<WORD, int>>;
  EXPECT_EQ(press(110, 110), (R{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(press(5, 5), (R{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(press(60, 60), (R{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  // The thumb (8 long) is at 17..25; dragging it by 42 of its 75 pixels of travel.
  EXPECT_EQ(press(20, 62), (R{{SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}));
  // 42 of 75 pixels of travel over 90 positions gives 50.4, hence 50. The same value came in the
  // message and from GetScrollInfo.
  EXPECT_EQ(trackSeen, 50);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0) << "the window moves the thumb itself";
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(Of(list, WM_LBUTTONDOWN).empty()) << "the bar keeps its clicks";
}

TEST_F(UserTest, ScrollInfoShowsAndHidesTheBar) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  const HWND list = CreateChild(top, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE | WS_VSCROLL);
  auto clientWidth = [&] {
    RECT r;
    GetClientRect(list, &r);
    return r.right;
  };
  // 100 less the bar's 17. The client width is how the test sees whether the bar is there.
  EXPECT_EQ(clientWidth(), 83);
  // The range 0..9 holds ten values and the page is ten, so all of it is visible at once.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
  SetScrollInfo(list, SB_VERT, &si, TRUE);
  EXPECT_EQ(clientWidth(), 100) << "nothing to scroll: the bar goes";
  si.nMax = 50;
  SetScrollInfo(list, SB_VERT, &si, TRUE);
  EXPECT_EQ(clientWidth(), 83) << "and comes back";
  si = SCROLLINFO{sizeof si, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10, 0, 0};
  SetScrollInfo(list, SB_VERT, &si, TRUE);
  EXPECT_EQ(clientWidth(), 83) << "SIF_DISABLENOSCROLL keeps it, inert";
  // The return value is the position before the call, not the one that resulted.
  EXPECT_EQ(SetScrollPos(list, SB_VERT, 5, TRUE), 0);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0) << "nothing to scroll: the position stays at the start";
  // SetScrollRange replaces the minimum and maximum and keeps the page of 10.
  EXPECT_TRUE(SetScrollRange(list, SB_VERT, 0, 200, TRUE));
  EXPECT_EQ(SetScrollPos(list, SB_VERT, 500, TRUE), 0);
  // 500 is cut to the last position, 200 - 10 + 1 = 191.
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 191);
}

TEST_F(UserTest, CloseRequestsReachWmCloseWhichDestroysByDefault) {
  const HWND keep = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  // The hook stays in place for the rest of the test but answers for `keep` alone, so the windows
  // made later get the default handling.
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == keep && msg == WM_CLOSE) return 0;  // "are you sure?" - no
    return std::nullopt;
  };
  win32::user::InjectCloseRequest(keep);
  RunUntilIdle();
  EXPECT_TRUE(IsWindow(keep));
  EXPECT_EQ(Of(keep, WM_CLOSE).size(), 1u);

  const HWND byHost = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  win32::user::InjectCloseRequest(byHost);
  RunUntilIdle();
  EXPECT_FALSE(IsWindow(byHost));

  const HWND byButton = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {300, 300, 500, 400});
  RunUntilIdle();
  // The point is (490, 315). The caption runs from 304 to 330 under the sizing frame, and the
  // close box sits at its right end.
  win32::user::InjectMouseDown(MouseButton::Left,
                               {300 + 200 - 10, 300 + 15});  // the caption's close box
  win32::user::InjectMouseUp(MouseButton::Left, {300 + 200 - 10, 300 + 15});
  RunUntilIdle();
  EXPECT_FALSE(IsWindow(byButton));

  const HWND byKeys = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
  RunUntilIdle();
  // F4 has to arrive while Alt is held, so that it counts as a system key; Alt is released after
  // it.
  win32::user::InjectKeyDown(VK_MENU);
  PressKey(VK_F4);
  win32::user::InjectKeyUp(VK_MENU);
  RunUntilIdle();
  // If the keys went to `keep` instead, its refusal would leave both windows alive and this check
  // would fail.
  EXPECT_FALSE(IsWindow(byKeys));
}
