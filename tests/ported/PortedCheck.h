// What the ported programs under tests/ported share: a table row's check and the program's
// verdict. These programs are built as a user's program is (plain main, only <win32/Win32.h>,
// linked with zest_platform), so no test framework: each prints the rows that failed, with what
// it saw, and exits with the number of failures.
#pragma once

#include <cstdio>
#include <string>

#include "win32/Win32.h"

namespace ported {

inline int& Failures() {
  static int failures = 0;
  return failures;
}

// One row of a table: `what` names the behaviour, `seen` says what the program observed.
inline void Check(bool ok, const std::string& what, const std::string& seen = {}) {
  if (ok) return;
  ++Failures();
  std::fprintf(stderr, "FAILED: %s%s%s\n", what.c_str(), seen.empty() ? "" : ": saw ",
               seen.c_str());
}

template <typename A, typename B>
void CheckEq(const A& actual, const B& expected, const std::string& what) {
  Check(actual == expected, what,
        std::to_string(actual) + ", expected " + std::to_string(expected));
}

inline LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) {
  return SendMessageA(h, msg, w, l);
}

// Runs what is queued, including what a real display sends on its own, until nothing is left.
inline void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The program's visible top-level window, of a class of its own with `proc`; null if either
// could not be made (a failed row says so).
inline HWND MakeOwner(const char* className, const char* title, WNDPROC proc, int width = 420,
                      int height = 320) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  const HWND owner = CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                     width, height, nullptr, nullptr, nullptr, nullptr);
  Check(owner != nullptr, "the owner window is created");
  return owner;
}

// main's return value: 0 when every row held.
inline int Verdict(const char* program) {
  if (Failures() == 0) std::printf("%s: every row held\n", program);
  return Failures() > 255 ? 255 : Failures();
}

}  // namespace ported
