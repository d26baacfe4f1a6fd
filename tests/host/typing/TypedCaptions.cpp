// A plain program on <win32/Win32.h> alone, run with its 8-bit code page UTF-8: a list box whose
// rows carry Latin, Cyrillic, Arabic and Chinese captions. Each time the selection changes it
// prints "selected N" on standard output, for tests/host/real_window_typing_test.sh, which types
// into it with real keys and reads which row type-ahead chose.
#include <cstdio>

#include <win32/Win32.h>

namespace {

constexpr char kTitle[] = "Typed captions";
constexpr int kListId = 101;

// Each row after the first extends the one before it by one typed character, in the other case
// where the script has one: typed one after another, the characters walk down the rows. The last
// row starts with the last character alone, so that a prefix broken apart would land there.
constexpr const char* kRows[] = {
    "apple",
    "\xC3\x89lan",                                       // E-acute
    "\xC3\xA9\xD0\x96 row",                              // e-acute, capital Zhe
    "\xC3\x89\xD0\xB6\xD8\xA7 row",                      // E-acute, zhe, alef
    "\xC3\xA9\xD0\x96\xD8\xA7\xE4\xB8\xAD\xE6\x96\x87",  // e-acute, Zhe, alef, zhong wen
    "\xE4\xB8\xAD\xE6\x96\x87 alone",                    // zhong wen
};

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const HWND list = CreateWindowExA(
          WS_EX_CLIENTEDGE, "LISTBOX", "",
          WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 8, 8, 240, 200,
          hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
      for (const char* row : kRows)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(hwnd, kListId));
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_SELCHANGE) {
        std::printf("selected %d\n", static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lParam),
                                                                   LB_GETCURSEL, 0, 0)));
        std::fflush(stdout);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int main() {
  if (GetACP() != CP_UTF8) {
    std::fprintf(stderr,
                 "TypedCaptions: the code page is %u, not UTF-8 (set ZEST_CODEPAGE=65001)\n",
                 GetACP());
    return 2;
  }
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "TypedCaptions";
  if (!RegisterClassExA(&wc)) return 1;
  const HWND main = CreateWindowExA(0, "TypedCaptions", kTitle, WS_OVERLAPPEDWINDOW, 100, 100, 280,
                                    260, nullptr, nullptr, nullptr, nullptr);
  if (!main) return 1;
  ShowWindow(main, SW_SHOW);
  UpdateWindow(main);
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
