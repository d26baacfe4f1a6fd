// The list box as a user feels it: repainting a box of 20 owner-drawn rows, paging through
// 100,000 rows with Page Down (each page painted), and adding 100,000 owner-drawn rows of
// variable height (with painting on, and inside WM_SETREDRAW FALSE/TRUE; and while a screen
// reader listens to every accessibility event).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "win32/Win32.h"
#include "win32/WinUser.h"
#include "win32/controls/Controls.h"
#include "win32/user/Input.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kVisibleRows = 20;

// The owner: measures every row at kRowHeight and draws each as a filled rectangle with text.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kRowHeight;
      return TRUE;
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const int color = (dis->itemState & ODS_SELECTED)
                            ? COLOR_HIGHLIGHT
                            : (dis->itemID % 2 ? COLOR_WINDOW : COLOR_BTNFACE);
      FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(color));
      char text[64];
      const int n = static_cast<int>(
          SendMessageA(dis->hwndItem, LB_GETTEXT, dis->itemID, reinterpret_cast<LPARAM>(text)));
      RECT rc = dis->rcItem;
      SetBkMode(dis->hDC, TRANSPARENT);
      DrawTextA(dis->hDC, text, n, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      return TRUE;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// A desktop with a visible owner and an owner-drawn variable-height list box showing exactly
// kVisibleRows rows.
struct Scene {
  win32::headless::HeadlessDesktop desktop;
  HWND owner = nullptr;
  HWND list = nullptr;

  explicit Scene(DWORD extraStyle = 0) {
    win32::controls::RegisterControlClasses();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "BenchOwner";
    RegisterClassExA(&wc);
    owner = CreateWindowExA(0, "BenchOwner", "Bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500,
                            nullptr, nullptr, nullptr, nullptr);
    RECT frame{0, 0, 300, kVisibleRows * kRowHeight};
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | extraStyle;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CLIENTEDGE);
    list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", style, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, owner, reinterpret_cast<HMENU>(1), nullptr,
                           nullptr);
    win32::user::RunUntilIdle();
  }

  void Fill(int count) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < count; ++i)
      SendMessageA(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(("Row " + std::to_string(i)).c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    win32::user::RunUntilIdle();
  }
};

void BM_RepaintTwentyOwnerDrawnRows(benchmark::State& state) {
  Scene scene;
  scene.Fill(1000);
  SendMessageA(scene.list, LB_SETCURSEL, 3, 0);
  for (auto _ : state) {
    InvalidateRect(scene.list, nullptr, TRUE);
    UpdateWindow(scene.list);
  }
  state.SetItemsProcessed(state.iterations() * kVisibleRows);
}
BENCHMARK(BM_RepaintTwentyOwnerDrawnRows)->Unit(benchmark::kMicrosecond);

// One iteration pages from the first row to the last, painting every page.
void BM_PageDownThrough100000Rows(benchmark::State& state) {
  Scene scene;
  scene.Fill(100000);
  SetFocus(scene.list);
  int pages = 0;
  for (auto _ : state) {
    SendMessageA(scene.list, WM_KEYDOWN, VK_HOME, 0);
    UpdateWindow(scene.list);
    while (SendMessageA(scene.list, LB_GETCURSEL, 0, 0) < 99999) {
      SendMessageA(scene.list, WM_KEYDOWN, VK_NEXT, 0);
      UpdateWindow(scene.list);
      ++pages;
    }
  }
  state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageDownThrough100000Rows)->Unit(benchmark::kMillisecond);

// Each row is measured as it is added; state.range(0) == 1 brackets the adds with
// WM_SETREDRAW FALSE/TRUE, 0 lets the box update its scroll bar and repaint as it goes.
void BM_Add100000VariableRows(benchmark::State& state) {
  Scene scene;
  const bool bracket = state.range(0) != 0;
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.push_back("Row " + std::to_string(i));
  for (auto _ : state) {
    SendMessageA(scene.list, LB_RESETCONTENT, 0, 0);
    if (bracket) SendMessageA(scene.list, WM_SETREDRAW, FALSE, 0);
    for (const std::string& t : texts)
      SendMessageA(scene.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    if (bracket) SendMessageA(scene.list, WM_SETREDRAW, TRUE, 0);
    win32::user::RunUntilIdle();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Add100000VariableRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same fill, bracketed, while a screen reader's provider listens to every accessibility
// event (an out-of-context hook, as platform/access sets): what the listening costs a large list.
int eventsHeard = 0;
void CountEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  ++eventsHeard;
}

void BM_Add100000RowsWhileAReaderListens(benchmark::State& state) {
  Scene scene;
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, CountEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.push_back("Row " + std::to_string(i));
  for (auto _ : state) {
    SendMessageA(scene.list, LB_RESETCONTENT, 0, 0);
    SendMessageA(scene.list, WM_SETREDRAW, FALSE, 0);
    for (const std::string& t : texts)
      SendMessageA(scene.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    SendMessageA(scene.list, WM_SETREDRAW, TRUE, 0);
    win32::user::RunUntilIdle();
  }
  UnhookWinEvent(hook);
  state.SetItemsProcessed(state.iterations() * 100000);
  state.counters["events_per_fill"] = benchmark::Counter(static_cast<double>(eventsHeard) /
                                                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Add100000RowsWhileAReaderListens)->Unit(benchmark::kMillisecond);

}  // namespace
