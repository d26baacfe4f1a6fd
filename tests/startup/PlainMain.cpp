// A program written only against the documented API with an ordinary main: no start-up call, its
// first call is a metric, then a built-in window without a parent. It exits with the number of
// checks that failed.
#include <cstdio>

#include "win32/Win32.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "failed: %s\n", what);
}

}  // namespace

int main() {
  Check(GetSystemMetrics(SM_CXSCREEN) > 0, "the screen of the default host");
  const HWND combo = CreateWindowEx(0, "COMBOBOX", "", WS_POPUP | WS_VISIBLE | CBS_DROPDOWNLIST, 0,
                                    0, 120, 200, nullptr, nullptr, nullptr, nullptr);
  Check(combo != nullptr, "a built-in class without registering it");
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("only"));
  Check(SendMessage(combo, CB_GETCOUNT, 0, 0) == 1, "the combo box answers");
  DestroyWindow(combo);
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  return failures;
}
