// A program written only against the documented API and started at WinMain. It makes no
// desktop and registers no built-in class, yet its window, a built-in list box and its message
// loop work, and a font made before the first window call stays valid. It exits with the number
// of checks that failed.
#include <cstdio>
#include <cstring>

#include "win32/Win32.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  ++failures;
  std::fprintf(stderr, "failed: %s\n", what);
}

int itemsInList = -1;

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 100,
                                     100, hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
      itemsInList = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
      PostMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(7);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  const HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                0, 0, "MS Sans Serif");
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "PlainMain";
  Check(RegisterClass(&wc) != 0, "RegisterClass");
  const HWND hwnd = CreateWindow("PlainMain", "Plain", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr);
  Check(hwnd != nullptr, "CreateWindow");
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  Check(msg.wParam == 7, "WM_QUIT carries PostQuitMessage's code");
  Check(itemsInList == 2, "the built-in list box is there without registering it");
  LOGFONTA lf{};
  Check(GetObject(font, sizeof lf, &lf) == sizeof lf, "a font made before the first window call");
  Check(std::strcmp(commandLine, "first second") == 0, "the command line without the program");
  Check(showCommand == SW_SHOWDEFAULT, "SW_SHOWDEFAULT");
  return failures;
}
