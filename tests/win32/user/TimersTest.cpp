// SetTimer and KillTimer: when WM_TIMER comes, where it goes, and how long the message loop waits
// for it. The fixture's clock is the manual one, so every due time below is exact.
#include <memory>
#include <vector>

#include "UserTestSupport.h"
#include "win32/user/Desktop.h"

using usertest::UserTest;

namespace {

// The WM_TIMER a PeekMessage would take now (wParam 0 when there is none).
MSG PeekTimer(HWND filter = nullptr) {
  MSG msg{};
  if (!PeekMessageA(&msg, filter, WM_TIMER, WM_TIMER, PM_REMOVE)) return MSG{};
  return msg;
}

std::vector<std::pair<HWND, UINT_PTR>> procCalls;
DWORD procTime = 0;
void RecordingTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  if (msg == WM_TIMER) procCalls.emplace_back(hwnd, id);
  procTime = time;
}

}  // namespace

TEST_F(UserTest, TimerComesDueOnceAPeriodAndAfterEverythingElse) {
  const HWND w = CreateTop(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  RunUntilIdle();
  ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  Host().AdvanceClock(99);
  EXPECT_EQ(PeekTimer().wParam, 0u) << "not due before its period";
  Host().AdvanceClock(1);
  // Posted messages and paints go first; the timer waits for them.
  PostMessageA(w, WM_USER, 0, 0);
  InvalidateRect(w, nullptr, TRUE);
  MSG msg;
  std::vector<UINT> order;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
    if (msg.message == WM_TIMER) break;
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(msg.hwnd, w);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 0);
  EXPECT_EQ(msg.time, 100u);
  EXPECT_EQ(GetMessageTime(), 100u);
  ASSERT_EQ(Of(w, WM_TIMER).size(), 1u) << "the window procedure gets it";
  EXPECT_EQ(PeekTimer().wParam, 0u) << "one message per period";

  // Periods missed while nobody read the queue make one message; the next period starts then.
  Host().AdvanceClock(550);
  EXPECT_EQ(PeekTimer().time, 650u);
  EXPECT_EQ(PeekTimer().wParam, 0u);
  Host().AdvanceClock(100);
  EXPECT_EQ(PeekTimer().wParam, 7u);

  // PM_NOREMOVE leaves the timer due; filters for another window or range leave it alone.
  Host().AdvanceClock(100);
  const HWND other = CreateTop(WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(PeekTimer(other).wParam, 0u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(PeekTimer(reinterpret_cast<HWND>(-1)).wParam, 0u) << "hwnd -1: thread timers only";
  ASSERT_TRUE(PeekMessageA(&msg, w, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(PeekTimer(w).wParam, 7u);
}

TEST_F(UserTest, TimerPeriodsAreClampedAndResetWhenTheTimerIsSetAgain) {
  const HWND w = CreateTop(WS_POPUP, {0, 0, 50, 50});
  const struct {
    UINT elapse;
    DWORD due;
  } cases[] = {
      {0, USER_TIMER_MINIMUM},          {9, USER_TIMER_MINIMUM},          {10, 10},
      {0x7FFFFFFF, USER_TIMER_MAXIMUM}, {0xFFFFFFFF, USER_TIMER_MAXIMUM},
  };
  for (const auto& c : cases) {
    ASSERT_NE(SetTimer(w, 1, c.elapse, nullptr), 0u) << c.elapse;
    Host().AdvanceClock(c.due - 1);
    EXPECT_EQ(PeekTimer().wParam, 0u) << c.elapse;
    Host().AdvanceClock(1);
    EXPECT_EQ(PeekTimer().wParam, 1u) << c.elapse;
    KillTimer(w, 1);
  }

  // Setting a live timer again starts its period over, with the new length.
  SetTimer(w, 1, 100, nullptr);
  Host().AdvanceClock(80);
  SetTimer(w, 1, 50, nullptr);
  Host().AdvanceClock(49);
  EXPECT_EQ(PeekTimer().wParam, 0u);
  Host().AdvanceClock(1);
  EXPECT_EQ(PeekTimer().wParam, 1u);
  EXPECT_EQ(PeekTimer().wParam, 0u) << "replaced, not added";
  // A window's timer may have id 0; SetTimer still answers nonzero.
  EXPECT_NE(SetTimer(w, 0, 10, nullptr), 0u);
  EXPECT_TRUE(KillTimer(w, 0));
}

TEST_F(UserTest, TimersWithoutAWindowGetIdsOfTheirOwn) {
  const UINT_PTR a = SetTimer(nullptr, 0, 30, nullptr);
  const UINT_PTR b = SetTimer(nullptr, 500, 60, nullptr);  // an id no timer has: ignored
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(SetTimer(nullptr, a, 60, nullptr), a) << "an existing id names that timer again";
  Host().AdvanceClock(60);
  const MSG first = PeekTimer(reinterpret_cast<HWND>(-1));
  const MSG second = PeekTimer(reinterpret_cast<HWND>(-1));
  EXPECT_EQ(first.hwnd, nullptr);
  EXPECT_EQ((std::vector<UINT_PTR>{first.wParam, second.wParam}), (std::vector<UINT_PTR>{a, b}));
  EXPECT_EQ(DispatchMessageA(&first), 0) << "no window, no procedure: nothing to call";
}

TEST_F(UserTest, TimerProcedureRunsInsteadOfTheWindowProcedure) {
  procCalls.clear();
  const HWND w = CreateTop(WS_POPUP, {0, 0, 50, 50});
  SetTimer(w, 3, 20, &RecordingTimerProc);
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, 20, &RecordingTimerProc);
  Host().AdvanceClock(25);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_TIMER) {
      EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&RecordingTimerProc));
    }
    DispatchMessageA(&msg);
  }
  using Calls = std::vector<std::pair<HWND, UINT_PTR>>;
  EXPECT_EQ(procCalls, (Calls{{w, 3}, {nullptr, threadTimer}}));
  EXPECT_EQ(procTime, 25u) << "called with GetTickCount";
  EXPECT_TRUE(Of(w, WM_TIMER).empty());

  // A WM_TIMER that names no live timer's procedure calls nothing, whatever it points at.
  procCalls.clear();
  KillTimer(w, 3);
  const MSG stale{w, WM_TIMER, 3, reinterpret_cast<LPARAM>(&RecordingTimerProc), 0, {}};
  EXPECT_EQ(DispatchMessageA(&stale), 0);
  PostMessageA(w, WM_TIMER, 9, 0x1234);
  ASSERT_TRUE(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_TRUE(procCalls.empty());
  EXPECT_TRUE(Of(w, WM_TIMER).empty());
}

TEST_F(UserTest, KillTimerStopsATimerAndWindowsTakeTheirTimersWithThem) {
  const HWND w = CreateTop(WS_POPUP, {0, 0, 50, 50});
  const HWND child = CreateChild(w, {0, 0, 10, 10});
  SetTimer(w, 1, 10, nullptr);
  SetTimer(child, 1, 10, nullptr);
  EXPECT_TRUE(KillTimer(w, 1));
  SetLastError(0);
  EXPECT_FALSE(KillTimer(w, 1)) << "already gone";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(KillTimer(nullptr, 12345));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  DestroyWindow(w);
  Host().AdvanceClock(50);
  EXPECT_EQ(PeekTimer().wParam, 0u) << "the child's timer went with it";
  for (const HWND gone : {child, reinterpret_cast<HWND>(0x4321)}) {
    SetLastError(0);
    EXPECT_FALSE(KillTimer(gone, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
    EXPECT_EQ(SetTimer(gone, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  }
}

namespace {

// A host with no outside events whose clock moves only through the waits the message loop asks
// for; it keeps every wait that is not a mere look (timeout 0).
class WaitLog final : public win32::Host {
 public:
  explicit WaitLog(std::vector<int>& waits) : waits_(waits) {}
  void TopLevelChanged(const win32::TopLevelView&) override {}
  void TopLevelDestroyed(HWND) override {}
  void Present(HWND, const RECT&) override {}
  bool WaitForEvents(int timeoutMs) override {
    if (timeoutMs == 0) return false;
    waits_.push_back(timeoutMs);
    if (timeoutMs < 0) return false;
    now_ += static_cast<DWORD>(timeoutMs);
    return true;
  }
  DWORD Now() override { return now_; }
  SIZE ScreenSize() override { return {640, 480}; }

 private:
  std::vector<int>& waits_;
  DWORD now_ = 0xFFFFFFF0;  // the timers' arithmetic crosses the wrap of the clock
};

}  // namespace

// The loop neither spins nor blocks for ever on a timer: it asks the host to wait exactly until
// the first one is due, and without limit only when no timer can come through its filters.
TEST(MessageLoopWaits, UntilTheNextTimerIsDue) {
  std::vector<int> waits;
  win32::user::Desktop desktop(std::make_unique<WaitLog>(waits));
  const UINT_PTR slow = SetTimer(nullptr, 0, 250, nullptr);
  const UINT_PTR fast = SetTimer(nullptr, 0, 40, nullptr);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, fast);
  EXPECT_EQ(msg.time, 0xFFFFFFF0u + 40);
  EXPECT_EQ(waits, (std::vector<int>{40}));

  EXPECT_TRUE(WaitMessage());
  EXPECT_EQ(waits, (std::vector<int>{40, 40})) << "WaitMessage waits the same way";

  // A due timer the filter leaves out is no reason to wait, nor to look again and again.
  waits.clear();
  EXPECT_EQ(GetMessageA(&msg, nullptr, WM_USER, WM_USER), FALSE);
  EXPECT_EQ(waits, (std::vector<int>{-1}));

  waits.clear();
  KillTimer(nullptr, fast);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, slow);
  EXPECT_EQ(waits, (std::vector<int>{170}));

  // With no timer left nothing can come: one wait without limit, and the loop ends.
  waits.clear();
  KillTimer(nullptr, slow);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_FALSE(WaitMessage());
  EXPECT_EQ(waits, (std::vector<int>{-1, -1}));
}
