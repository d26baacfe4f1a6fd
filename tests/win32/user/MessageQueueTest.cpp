// Posting, peeking with filters, WM_QUIT and message times.
#include "UserTestSupport.h"
#include "win32/user/Input.h"

using usertest::UserTest;

// Each peek depends on what the earlier ones left behind. b's message is looked at but stays
// queued, the thread message is taken first, then b's, then a's, and the queue ends empty.
TEST_F(UserTest, PeekFiltersByWindowAndRangeAndCanLeaveMessagesQueued) {
  const HWND a = CreateTop(WS_POPUP, {0, 0, 10, 10});
  const HWND b = CreateTop(WS_POPUP, {0, 0, 10, 10});
  PostMessageA(a, WM_USER + 1, 1, 0);
  PostMessageA(b, WM_USER + 2, 2, 0);
  PostMessageA(nullptr, WM_USER + 3, 3, 0);  // a thread message
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u) << "hwnd -1: thread messages only";
  // a's only message is WM_USER + 1, below the range, and the WM_USER + 2 that fits the range
  // belongs to b. Window and range must both match.
  EXPECT_FALSE(PeekMessageA(&msg, a, WM_USER + 2, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x77), WM_USER, 0, 0));
}

TEST_F(UserTest, QuitComesAfterPostedMessagesWhateverTheFilter) {
  const HWND a = CreateTop(WS_POPUP, {0, 0, 10, 10});
  // The quit is requested before the post, so plain arrival order would deliver it first. The
  // checks below need it held until the posted message is gone.
  PostQuitMessage(5);
  PostMessageA(a, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, a, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "filters do not hold WM_QUIT back";
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is read once";
}

TEST_F(UserTest, MessagesCarryTheClockAndTheCursor) {
  const HWND a = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  // Drains what showing the window caused before the clock moves. The exact 1234 expected below
  // also means the clock must still stand at 0 here.
  RunUntilIdle();
  Host().AdvanceClock(1234);
  win32::user::InjectMouseMove({40, 50});
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, a, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
  EXPECT_EQ(msg.time, 1234u);
  EXPECT_EQ(msg.pt.x, 40);
  EXPECT_EQ(GetMessageTime(), 1234u);
  EXPECT_EQ(GetTickCount(), 1234u);
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.y, 50);
}

// Timers fall due on the host's clock and come only when nothing else is queued; one read late
// still comes once, and its next period starts when it is read.
TEST_F(UserTest, TimersComeWhenDueOncePerPeriod) {
  const HWND a = CreateTop(WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SetTimer(a, 7, 100, nullptr), 7u);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "not due yet";
  // 350 is three and a half periods of 100, so a timer that caught up on missed periods would come
  // three times.
  Host().AdvanceClock(350);
  PostMessageA(a, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER)) << "posted messages come first";
  // A filter that hides a due timer must not use it up, since the next peek still has to find it.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "filtered out";
  ASSERT_TRUE(PeekMessageA(&msg, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "three periods late: once";
  // The timer was read at 350, so its next period ends at exactly 450, where the clock now stands.
  Host().AdvanceClock(100);
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(a, 7));
  EXPECT_FALSE(KillTimer(a, 7));
  Host().AdvanceClock(1000);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

  // GetMessage waits for the next one: the headless clock moves to it.
  SetTimer(a, 1, 40, nullptr);
  // Earlier steps have already moved the clock, so the wait is measured as a difference.
  const DWORD before = GetTickCount();
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(GetTickCount() - before, 40u);
  // A destroyed window's timers go with it; a stale handle gets none.
  DestroyWindow(a);
  Host().AdvanceClock(1000);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SetTimer(a, 1, 40, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

namespace {
// A timer procedure gets no context pointer, so the ids reach the test through this global. It
// outlives a single test, which is why the test clears it first.
std::vector<UINT_PTR> g_fired;
void CALLBACK RecordTimer(HWND, UINT msg, UINT_PTR id, DWORD) {
  if (msg == WM_TIMER) g_fired.push_back(id);
}
}  // namespace

TEST_F(UserTest, TimerWithoutWindowCallsItsProcedure) {
  g_fired.clear();
  // Without a window the id passed in is not used. SetTimer returns one of its own, and that value
  // is needed to kill the timer.
  const UINT_PTR first = SetTimer(nullptr, 0, 10, RecordTimer);
  const UINT_PTR second = SetTimer(nullptr, 0, 10, RecordTimer);
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  Host().AdvanceClock(10);
  RunUntilIdle();
  // Both timers fall due at 10, so this checks that they fire once each and in the order they were
  // set.
  EXPECT_EQ(g_fired, (std::vector<UINT_PTR>{first, second}));
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));
}
