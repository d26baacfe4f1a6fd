// Stale handles, procedures that destroy their own window or throw, desktops starting afresh,
// the message loop's end, and the headless host's pictures.
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "UserTestSupport.h"
#include "host/headless/HeadlessInput.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/Input.h"

using usertest::UserTest;
using namespace win32::headless;

// Drives the windowing calls into awkward situations: handles that name no window, procedures that
// destroy their window or throw while a call is still running, a second desktop opened inside the
// first, and message loops with nothing left to read. Several tests install the fixture's hook,
// which the window procedure consults before its default handling, so a call made here comes back
// into the test's lambda. Input from ClickAt is only queued and reaches a window when a loop runs.
// Where something could leak, the count of live GDI objects is compared before and after.
TEST_F(UserTest, StaleAndForeignHandlesAreRejectedByEveryCall) {
  const HWND top = CreateTop();
  const HWND victim = CreateChild(top, {0, 0, 10, 10});
  SetFocus(top);
  DestroyWindow(victim);
  const HWND reused = CreateChild(top, {0, 0, 10, 10});  // likely the same slot, a new generation
  ASSERT_NE(reused, victim);
  const HBRUSH brush = CreateSolidBrush(0);
  // Three ways to be wrong: a window already destroyed, a made-up number, and a live handle of
  // another kind. Checking only that a handle is in use would let the brush through.
  for (HWND bad : {victim, reinterpret_cast<HWND>(0x12345), reinterpret_cast<HWND>(brush)}) {
    RECT r{};
    POINT p{};
    PAINTSTRUCT ps{};
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    char text[8];
    // The braces evaluate the rows from top to bottom, so the calls for one handle have all run
    // before the first result is checked. Some rows also look at the state left behind.
    const struct {
      const char* call;
      bool failed;
    } calls[] = {
        {"IsWindow", !IsWindow(bad)},
        {"DestroyWindow", !DestroyWindow(bad)},
        {"SendMessage", SendMessageA(bad, WM_GETTEXTLENGTH, 0, 0) == 0},
        {"PostMessage", !PostMessageA(bad, WM_USER, 0, 0)},
        {"SetWindowPos", !SetWindowPos(bad, nullptr, 1, 1, 5, 5, SWP_NOZORDER)},
        {"ShowWindow", !ShowWindow(bad, SW_SHOW)},
        {"GetWindowRect", !GetWindowRect(bad, &r)},
        {"GetClientRect", !GetClientRect(bad, &r)},
        {"ClientToScreen", !ClientToScreen(bad, &p)},
        {"MapWindowPoints", MapWindowPoints(bad, nullptr, &p, 1) == 0},
        {"InvalidateRect", !InvalidateRect(bad, nullptr, TRUE)},
        {"RedrawWindow", !RedrawWindow(bad, nullptr, nullptr, RDW_INVALIDATE)},
        {"UpdateWindow", !UpdateWindow(bad)},
        {"ScrollWindow", !ScrollWindow(bad, 1, 1, nullptr, nullptr)},
        {"BeginPaint", BeginPaint(bad, &ps) == nullptr},
        {"GetDC", GetDC(bad) == nullptr},
        {"GetWindowDC", GetWindowDC(bad) == nullptr},
        {"SetFocus", SetFocus(bad) == nullptr && GetFocus() == top},
        {"SetCapture", SetCapture(bad) == nullptr && GetCapture() == nullptr},
        {"SetActiveWindow", SetActiveWindow(bad) == nullptr},
        {"GetWindowLongPtr", GetWindowLongPtrA(bad, GWL_STYLE) == 0},
        {"SetWindowLongPtr", SetWindowLongPtrA(bad, GWLP_USERDATA, 5) == 0},
        {"SetWindowText", !SetWindowTextA(bad, "x")},
        {"GetWindowText", GetWindowTextA(bad, text, sizeof text) == 0},
        {"GetParent", GetParent(bad) == nullptr},
        {"GetWindow", GetWindow(bad, GW_HWNDNEXT) == nullptr},
        {"SetParent", SetParent(bad, top) == nullptr && SetParent(reused, bad) == nullptr},
        {"IsChild", !IsChild(bad, reused) && !IsChild(top, bad)},
        {"EnableWindow", !EnableWindow(bad, FALSE)},
        {"GetDlgCtrlID", GetDlgCtrlID(bad) == 0},
        {"SetScrollInfo", SetScrollInfo(bad, SB_VERT, &si, TRUE) == 0},
        {"GetScrollInfo", !GetScrollInfo(bad, SB_VERT, &si)},
        {"CreateWindowEx child", Create(bad, WS_CHILD, {0, 0, 1, 1}) == nullptr},
        {"DefWindowProc", DefWindowProcA(bad, WM_GETTEXTLENGTH, 0, 0) == 0},
    };
    for (const auto& c : calls) EXPECT_TRUE(c.failed) << c.call << " with " << bad;
  }
  // If victim and reused share a slot, a lookup that ignored the generation would have destroyed
  // this window in the DestroyWindow row.
  EXPECT_TRUE(IsWindow(reused));
  DeleteObject(brush);
}

TEST_F(UserTest, ProceduresMayDestroyTheirOwnWindowAnywhere) {
  struct Case {
    UINT when;
    const char* cls;
  };
  const Case cases[] = {{WM_NCHITTEST, "Recorder"},         {WM_SETCURSOR, "Recorder"},
                        {WM_MOUSEACTIVATE, "Recorder"},     {WM_LBUTTONDOWN, "Recorder"},
                        {WM_LBUTTONDBLCLK, "Clicks"},       {WM_PAINT, "Recorder"},
                        {WM_ERASEBKGND, "Recorder"},        {WM_NCPAINT, "Recorder"},
                        {WM_WINDOWPOSCHANGING, "Recorder"}, {WM_SIZE, "Recorder"},
                        {WM_SETFOCUS, "Recorder"},          {WM_KILLFOCUS, "Recorder"},
                        {WM_CAPTURECHANGED, "Recorder"},    {WM_DESTROY, "Recorder"}};
  const HWND other = CreateTop(WS_POPUP | WS_VISIBLE, {500, 500, 600, 600});
  for (const Case& c : cases) {
    // Counted before top exists and compared after it is destroyed, so whatever the two windows
    // held must be given back too.
    const std::size_t gdiBefore = win32::gdi::Objects().LiveCount();
    const HWND top = CreateTop(WS_POPUP, {0, 0, 200, 200});
    const HWND w = Create(top, WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 110, 110}, 0, 0, c.cls);
    hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h == w && msg == c.when) {
        if (msg == WM_PAINT) {
          PAINTSTRUCT ps;
          BeginPaint(h, &ps);  // and never EndPaint
        }
        // After the first call h is a dead handle, and the second must simply fail. For WM_DESTROY
        // both calls run inside a destruction already under way, so they must not start another
        // one and recurse without end.
        DestroyWindow(h);
        DestroyWindow(h);
        return 0;
      }
      return std::nullopt;
    };
    ShowWindow(top, SW_SHOW);
    // The steps from here to RunUntilIdle provoke the listed messages: capture taken and released,
    // focus gained and lost, two clicks with the manual clock standing still so that they can pair
    // up as a double click, then a new size. Once w has died, the remaining steps run with its
    // stale handle and have to cope.
    SetCapture(w);
    SetFocus(w);
    ReleaseCapture();
    SetFocus(other);
    ClickAt(w, {10, 10});
    ClickAt(w, {10, 10});
    SetWindowPos(w, nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOMOVE);
    RunUntilIdle();
    DestroyWindow(w);  // gone already, or destroyed again from its own WM_DESTROY
    EXPECT_FALSE(IsWindow(w)) << usertest::MessageName(c.when);
    EXPECT_TRUE(IsWindow(top));
    hook = nullptr;
    DestroyWindow(top);
    // In the WM_PAINT case the DC from BeginPaint was never ended, so only the window's
    // destruction can have released it.
    EXPECT_EQ(win32::gdi::Objects().LiveCount(), gdiBefore)
        << usertest::MessageName(c.when) << ": DCs leaked";
  }
}

TEST_F(UserTest, ExceptionsFromProceduresReachTheCallerAndLeaveTheTreeWhole) {
  struct Boom : std::runtime_error {
    Boom() : std::runtime_error("boom") {}
  };
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  const std::size_t gdiBefore = win32::gdi::Objects().LiveCount();
  UINT throwOn = 0;
  hook = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // top is exempt, so only its descendants throw. A throwOn of 0 matches nothing but WM_NULL and
    // so switches the throwing off.
    if (msg != throwOn || h == top) return std::nullopt;
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
    }
    throw Boom();
  };

  throwOn = WM_CREATE;
  EXPECT_THROW(CreateChild(top, {0, 0, 10, 10}), Boom);
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr) << "the half-made window is gone";

  throwOn = 0;
  const HWND child = CreateChild(top, {0, 0, 50, 50});
  RunUntilIdle();
  throwOn = WM_LBUTTONDOWN;
  ClickAt(child, {5, 5});
  EXPECT_THROW(win32::user::RunUntilIdle(), Boom);
  throwOn = 0;
  RunUntilIdle();
  EXPECT_EQ(Of(child, WM_LBUTTONUP).size(), 1u) << "the rest of the queue is still there";

  throwOn = WM_PAINT;
  InvalidateRect(child, nullptr, TRUE);
  EXPECT_THROW(win32::user::RunUntilIdle(), Boom);
  throwOn = 0;
  RunUntilIdle();
  EXPECT_EQ(win32::gdi::Objects().LiveCount(), gdiBefore) << "the paint DC was released";

  throwOn = WM_KILLFOCUS;
  SetFocus(child);
  EXPECT_THROW(SetFocus(top), Boom);
  EXPECT_EQ(GetFocus(), child) << "the focus did not move halfway";

  const HWND grandchild = CreateChild(child, {0, 0, 5, 5});
  throwOn = WM_DESTROY;
  // child throws from WM_DESTROY, and grandchild would too, yet the whole subtree must be gone and
  // the focus handed to top by the time one exception reaches the caller.
  EXPECT_THROW(DestroyWindow(child), Boom);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
  EXPECT_EQ(GetFocus(), top);
  throwOn = 0;
  RunUntilIdle();
}

TEST_F(UserTest, EachDesktopStartsFromNothing) {
  const HWND mine = CreateTop();
  // Static because a lambda that becomes a plain window procedure pointer cannot capture; reset
  // below so that a repeated run of the test starts from zero.
  static int ncDestroys;
  ncDestroys = 0;
  {
    HeadlessDesktop fresh;
    EXPECT_FALSE(IsWindow(mine)) << "handles of another desktop are stale here";
    EXPECT_EQ(GetFocus(), nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_NCDESTROY) ++ncDestroys;
      return DefWindowProcA(h, m, w, l);
    };
    wc.lpszClassName = "Counted";
    ASSERT_TRUE(RegisterClassExA(&wc));
    const HWND w = CreateWindowExA(0, "Counted", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                   nullptr, nullptr, nullptr);
    CreateWindowExA(0, "Counted", "", WS_CHILD, 0, 0, 5, 5, w, nullptr, nullptr, nullptr);
    EXPECT_FALSE(IsWindow(mine));
  }
  EXPECT_EQ(ncDestroys, 2) << "windows left alive are destroyed properly with their desktop";
  EXPECT_TRUE(IsWindow(mine)) << "the previous desktop is current again";
}

TEST_F(UserTest, MessageLoopEndsWhenNothingCanArrive) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  MSG msg;
  PostMessageA(top, WM_USER, 0, 0);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  DispatchMessageA(&msg);
  // Paints come before the loop notices there is nothing left.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_FALSE(WaitMessage());
  // Scheduled events drive a headless loop, then it ends.
  Host().Schedule([&] { ClickAt(top, {5, 5}); });
  Host().Schedule([] { PostQuitMessage(7); });
  ClearLog();
  // Compared with > 0 because GetMessageA returns -1 for an error, as the last check shows; a
  // plain truth test would keep looping on it.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // 7 can only come from PostQuitMessage; a loop that ran dry would end with 0, as in the first
  // half.
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x999), 0, 0), -1) << "a bad window filter";
}

TEST_F(UserTest, RunUntilIdleReportsQuitAndRunawayPainting) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  RunUntilIdle();
  PostQuitMessage(0);
  // Calls the library's loop directly, as the fixture's method of the same name expects Idle and
  // would fail here.
  EXPECT_EQ(win32::user::RunUntilIdle(), win32::user::RunResult::Quit);
  hook = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Without BeginPaint or ValidateRect the update region stays, so WM_PAINT is due again at once
    // and the loop has to give up by itself.
    if (msg == WM_PAINT) return 0;  // never validates
    return std::nullopt;
  };
  InvalidateRect(top, nullptr, FALSE);
  EXPECT_EQ(win32::user::RunUntilIdle(), win32::user::RunResult::Runaway);
  hook = nullptr;
  ValidateRect(top, nullptr);
}

TEST_F(UserTest, HeadlessHostCapturesAndSavesWholeWindows) {
  const HWND top = CreateTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {10, 10, 110, 90});
  const HWND child = CreateChild(top, {5, 5, 25, 15});
  RunUntilIdle();
  const imaging::Image image = Host().Capture(top);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(image.width, 100);
  EXPECT_EQ(image.height, 80);
  // Window coordinates: the frame takes 4 pixels on the left and 30 above, so (50, 50) is client
  // point (46, 20), right of and below the child, which ends at (25, 15).
  EXPECT_EQ(image.At(50, 50), 0xFFFFFFFFu) << "opaque white client";
  EXPECT_EQ(Host().Capture(child).width, 20);
  const std::string path = ::testing::TempDir() + "zest_user_window.png";
  std::string error;
  ASSERT_TRUE(Host().SavePng(top, path, &error)) << error;
  std::ifstream file(path, std::ios::binary);
  char signature[4] = {};
  file.read(signature, 4);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::remove(path.c_str());
  EXPECT_FALSE(Host().SavePng(reinterpret_cast<HWND>(0x5), path, &error));
  EXPECT_EQ(Host().WindowPixel(top, {-1, 0}), CLR_INVALID);
}
