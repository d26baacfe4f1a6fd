// Time and measured text as a ported program sees them: the tick count moves while the program
// sleeps, timers arrive through its message loop without anyone driving the clock, a cell sized
// with DT_CALCRECT and an end ellipsis holds what DrawText draws, and an empty string handed to
// DT_MODIFYSTRING stays empty.
#include <win32/Win32.h>

#include "PortedCheck.h"

namespace {

// Passed to SetTimer and compared with wParam in the window procedure; the timer without a window
// gets its id from the system instead.
constexpr UINT_PTR kWindowTimer = 1;
constexpr UINT kPeriod = 40;

// Both counters and the time below are written by the two procedures while the loop in CheckTimers
// dispatches, and read once that loop has ended.
int windowTimers = 0;
int procTimers = 0;
DWORD firstTimerTime = 0;

LRESULT CALLBACK ClockWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kWindowTimer) {
    // The increment comes before the test, so the time is kept for the first tick alone and later
    // ticks leave it as it was.
    if (++windowTimers == 1) firstTimerTime = GetMessageTime();
    // Three periods, then the program is done.
    if (windowTimers == 3) {
      // The timer stops before the quit is posted, so the count does not go on rising; WM_QUIT is
      // what makes GetMessage return 0 in CheckTimers.
      KillTimer(hwnd, kWindowTimer);
      PostQuitMessage(0);
    }
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void CALLBACK CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++procTimers;
}

void CheckClock() {
  const DWORD before = GetTickCount();
  Sleep(50);
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x22 it still
  // gives 50.
  const DWORD slept = GetTickCount() - before;
  ported::Check(slept >= 50, "GetTickCount moves on across Sleep(50)", std::to_string(slept));
}

void CheckTimers(HWND window) {
  // Read before SetTimer, so the difference to the first tick spans at least the whole period.
  const DWORD start = GetTickCount();
  ported::Check(SetTimer(window, kWindowTimer, kPeriod, nullptr) != 0, "SetTimer on a window");
  // Without a window the id argument is ignored and the returned one names the timer; KillTimer
  // needs it after the loop.
  const UINT_PTR threadTimer = SetTimer(nullptr, 0, kPeriod, &CountingTimerProc);
  ported::Check(threadTimer != 0, "SetTimer without a window");

  MSG msg{};
  BOOL got;
  // GetMessage gives 0 for WM_QUIT and -1 for an error, and either ends the loop; the check on
  // `got` tells them apart.
  while ((got = GetMessage(&msg, nullptr, 0, 0)) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  KillTimer(nullptr, threadTimer);
  ported::CheckEq(got, FALSE, "the loop ends with WM_QUIT");
  ported::CheckEq(msg.message, WM_QUIT, "the last message read");
  ported::CheckEq(windowTimers, 3, "WM_TIMER reaches the window procedure once a period");
  // One call is enough: the window timer decides when the loop ends, and the order of the two
  // timers' ticks is not fixed.
  ported::Check(procTimers >= 1, "the timer procedure is called through DispatchMessage",
                std::to_string(procTimers));
  ported::Check(firstTimerTime - start >= kPeriod, "the first WM_TIMER comes after its period",
                std::to_string(firstTimerTime - start) + " ms");
}

int TextWidth(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::string(text).size()), &size);
  return size.cx;
}

void CheckText(HWND window) {
  HDC dc = GetDC(window);
  const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const int dots = TextWidth(dc, "...");
  ported::Check(dots > 1, "the width of \"...\"", std::to_string(dots));

  RECT cell{10, 10, 11, 30};  // one pixel wide
  DrawText(dc, "Caption of a row", -1, &cell, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  ported::Check(cell.right - cell.left >= dots,
                "DT_CALCRECT with DT_END_ELLIPSIS widens a 1-pixel cell to the ellipsis",
                std::to_string(cell.right - cell.left) + " px, \"...\" is " + std::to_string(dots));

  // DT_MODIFYSTRING lets DrawText write into the buffer, so it is an array with room for an
  // ellipsis and not a literal.
  char empty[8] = "";
  // Starts 30 pixels wide and 20 high in the negative, so the result is sound only if DT_CALCRECT
  // rewrites both edges.
  RECT inverted{40, 30, 10, 10};
  DrawText(dc, empty, -1, &inverted,
           DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
  ported::Check(empty[0] == '\0', "DT_MODIFYSTRING leaves an empty string empty",
                std::string("\"") + empty + "\"");
  ported::Check(inverted.right >= inverted.left && inverted.bottom >= inverted.top,
                "DT_CALCRECT on an empty string gives a sound rectangle");

  // The stock font must be out of the device context before that is released.
  SelectObject(dc, oldFont);
  ReleaseDC(window, dc);
}

}  // namespace

int main() {
  WNDCLASSEX wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &ClockWindowProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TextAndClock";
  ported::Check(RegisterClassEx(&wc) != 0, "RegisterClassEx");
  const HWND window = CreateWindowEx(0, "TextAndClock", "Text and clock", WS_OVERLAPPEDWINDOW, 20,
                                     20, 200, 120, nullptr, nullptr, nullptr, nullptr);
  ported::Check(window != nullptr, "CreateWindowEx");
  if (!window) return ported::Verdict("TextAndClock");

  CheckClock();
  CheckText(window);
  CheckTimers(window);
  DestroyWindow(window);
  return ported::Verdict("TextAndClock");
}
