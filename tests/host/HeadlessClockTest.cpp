// The headless host's two clocks: the real one a headless program runs on, on which time-outs
// come due by themselves, and the manual one tests choose, which moves only when told.
#include <gtest/gtest.h>

#include <chrono>

#include "host/headless/HeadlessHost.h"
#include "win32/Win32.h"

namespace win32::headless {
namespace {

// Reads messages until a WM_TIMER; the deadline only keeps a broken loop from hanging the run.
MSG NextTimer() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  MSG msg{};
  while (std::chrono::steady_clock::now() < giveUp && GetMessageA(&msg, nullptr, 0, 0) > 0 &&
         msg.message != WM_TIMER)
    DispatchMessageA(&msg);
  return msg;
}

TEST(HeadlessClock, RealClockMovesAndTimersComeDueOnIt) {
  HeadlessDesktop desktop;  // the clock a headless program gets
  const DWORD start = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - start, 20u);

  const DWORD set = GetTickCount();
  const UINT_PTR id = SetTimer(nullptr, 0, 30, nullptr);
  ASSERT_NE(id, 0u);
  // WaitMessage sleeps until the timer is due, then the timer is there to read.
  ASSERT_TRUE(WaitMessage());
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_GE(msg.time - set, 30u) << "not before its period";

  // GetMessage sleeps through the next period and delivers it.
  msg = NextTimer();
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_GE(GetMessageTime() - set, 60u);

  // Advancing the real clock moves it on from real time.
  const DWORD before = GetTickCount();
  desktop.Host().AdvanceClock(100000);
  EXPECT_GE(GetTickCount() - before, 100000u);
}

TEST(HeadlessClock, ManualClockStandsStillUnlessAdvanced) {
  HeadlessDesktop desktop(Clock::Manual);
  EXPECT_EQ(GetTickCount(), 0u);
  Sleep(20);
  EXPECT_EQ(GetTickCount(), 0u) << "real time does not move it";

  const UINT_PTR id = SetTimer(nullptr, 0, 100, nullptr);
  MSG msg{};
  // Nothing can come while the clock stands still: the loop ends rather than waiting for ever,
  // and its waits do not move the clock either.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_FALSE(WaitMessage());
  EXPECT_EQ(GetTickCount(), 0u);

  // A scripted step that advances the clock brings the timer.
  desktop.Host().Schedule([&desktop] { desktop.Host().AdvanceClock(100); });
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, id);
  EXPECT_EQ(msg.time, 100u);
  EXPECT_EQ(GetTickCount(), 100u);
}

}  // namespace
}  // namespace win32::headless
