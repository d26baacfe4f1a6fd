// A program written only against the documented API that ends with its windows still open, in
// the ways programs do: returning from main, or calling exit from a window procedure. Nothing of
// it may run after that (no window procedure, no painting), and the process must end with the
// program's own status and print nothing.
//
//   EndWithWindowsOpen SCENARIO
//
// Scenarios: list (a top-level with a focused list box; main returns 5), dropdown (a drop-down
// list open; main returns 6), owned (an owner with an owned window, as a message box has; main
// returns 7), exit-in-procedure (exit(3) from a window procedure), exit-in-message-box (exit(4)
// from a window procedure while a message box's own loop runs).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "win32/Win32.h"

namespace {

constexpr UINT kEndNow = WM_APP + 1;
bool ended = false;  // set just before the program ends: no procedure may run after it

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (ended) {
    // Past the end of the program: say so (the test fails on any output) and stop at once.
    std::fprintf(stderr, "window procedure called after the end: message 0x%04x\n", msg);
    std::_Exit(99);
  }
  switch (msg) {
    case kEndNow:
      ended = true;
      std::exit(static_cast<int>(wParam));
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND MakeTopLevel(const char* title, HWND owner) {
  return CreateWindowEx(0, "EndMain", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 240,
                        owner, nullptr, nullptr, nullptr);
}

void Pump() {
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* scenario = argc > 1 ? argv[1] : "";
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "EndMain";
  if (!RegisterClass(&wc)) return 90;
  const HWND main = MakeTopLevel("End with windows open", nullptr);
  if (!main) return 91;
  Pump();

  if (std::strcmp(scenario, "list") == 0) {
    const HWND list =
        CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 10, 10, 150,
                     120, main, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    for (const char* row : {"one", "two", "three"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    Pump();
    ended = true;
    return 5;
  }
  if (std::strcmp(scenario, "dropdown") == 0) {
    const HWND combo =
        CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 200,
                     main, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    for (const char* row : {"one", "two", "three"})
      SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    if (!SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) return 92;
    ended = true;
    return 6;
  }
  if (std::strcmp(scenario, "owned") == 0) {
    if (!MakeTopLevel("Owned", main)) return 93;
    Pump();
    ended = true;
    return 7;
  }
  if (std::strcmp(scenario, "exit-in-procedure") == 0) {
    PostMessage(main, kEndNow, 3, 0);
  } else if (std::strcmp(scenario, "exit-in-message-box") == 0) {
    // The message box's own loop dispatches the request: the program ends inside it.
    PostMessage(main, kEndNow, 4, 0);
    MessageBox(main, "The program ends while this is open.", "Owned message box", MB_OK);
    return 94;  // the message box must not have come back
  } else {
    std::fprintf(stderr, "unknown scenario '%s'\n", scenario);
    return 95;
  }
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
  return 96;  // the loop must not have ended
}
