// A multicolumn list box as a ported program sees it: 13 owner-drawn items of 10 pixels in
// columns of 40 over a client area of 100 x 55 (five rows a column, three columns, two of them
// wholly in view), its answers, its horizontal scroll bar, the keys and a click.
#include <win32/Win32.h>

#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Pump;

std::vector<WORD> g_selChanges;  // LBN_SELCHANGE notifications, one entry each
std::vector<std::pair<UINT, RECT>> g_draws;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MEASUREITEM:
      // Sent while CreateWindowExA is still running, so nothing here may depend on the list box
      // handle. Ten pixels give 55 / 10 = 5 whole rows a column.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 10;
      return TRUE;
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Selection and focus changes come with other actions and are not recorded; the fill below
      // still runs for them, so the highlight follows the selection.
      if (dis->itemAction == ODA_DRAWENTIRE) g_draws.emplace_back(dis->itemID, dis->rcItem);
      FillRect(dis->hDC, &dis->rcItem,
               GetSysColorBrush((dis->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == LBN_SELCHANGE) g_selChanges.push_back(LOWORD(wParam));
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

void CheckRect(const RECT& seen, const RECT& expected, const std::string& what) {
  ported::Check(EqualRect(&seen, &expected) != FALSE, what,
                Str(seen) + ", expected " + Str(expected));
}

RECT ItemRect(HWND lb, int item) {
  RECT rc{};
  SendMessageA(lb, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rc));
  return rc;
}

SCROLLINFO Bar(HWND lb) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(lb, SB_HORZ, &si);
  return si;
}

LRESULT Top(HWND lb) {
  return SendMessageA(lb, LB_GETTOPINDEX, 0, 0);
}

}  // namespace

int main() {
  const HWND owner = ported::MakeOwner("ColumnsOwner", "Columns", OwnerProc, 320, 200);
  // The bar takes its height from the window, so adding SM_CYHSCROLL leaves 55 for the client
  // area, and LBS_NOINTEGRALHEIGHT keeps that from being rounded to whole rows.
  const HWND lb =
      CreateWindowExA(0, "LISTBOX", "",
                      WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_MULTICOLUMN | LBS_NOINTEGRALHEIGHT |
                          LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                      10, 10, 100, 55 + GetSystemMetrics(SM_CYHSCROLL), owner,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
  ported::Check(owner && lb, "the windows are made");
  if (!owner || !lb) return ported::Verdict("ListBoxColumns");
  for (int i = 0; i < 13; ++i)
    SendMessageA(lb, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
  Pump();

  ported::CheckEq(SendMessageA(lb, LB_SETCOLUMNWIDTH, 40, 0), LB_OKAY, "LB_SETCOLUMNWIDTH 40");
  // The refusal has to leave the 40 in place, as the rectangles below rely on it.
  ported::CheckEq(SendMessageA(lb, LB_SETCOLUMNWIDTH, 0, 0), LB_ERR, "LB_SETCOLUMNWIDTH 0 refused");
  // Item n lies in column n / 5 and row n % 5: item 7 is column 1, row 2, so left 40 and top 20.
  // Item 12 reaches to 120, beyond the client width of 100.
  CheckRect(ItemRect(lb, 4), {0, 40, 40, 50}, "item 4 ends the first column");
  CheckRect(ItemRect(lb, 7), {40, 20, 80, 30}, "item 7 in the second column");
  CheckRect(ItemRect(lb, 12), {80, 20, 120, 30}, "item 12 in the third, cut by the right edge");
  // 45 / 40 is column 1 and 15 / 10 is row 1, so the item is 1 * 5 + 1 = 6.
  ported::CheckEq(SendMessageA(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(45, 15)), 6,
                  "LB_ITEMFROMPOINT in the second column");
  const SCROLLINFO bar = Bar(lb);
  // Positions count columns from 0. The furthest one is nMax - nPage + 1 = 1, which puts item 5 on
  // top.
  ported::CheckEq(bar.nMax, 2, "the bar's range: three columns");
  ported::CheckEq(bar.nPage, 2U, "the bar's page: the two columns in view");
  ported::Check((GetWindowLongPtrA(lb, GWL_STYLE) & WS_HSCROLL) != 0, "the horizontal bar shows");

  struct Scroll {
    const char* what;
    UINT msg;
    WPARAM w;
    LRESULT top;
  };
  // The rows build on each other, so their order matters. Item 12 is in column 2, but the furthest
  // position is 1, so the top is 5; WM_VSCROLL comes while the top is 5 because an obeyed SB_TOP
  // would then show.
  const Scroll scrolls[] = {
      {"WM_HSCROLL line right: a column", WM_HSCROLL, SB_LINERIGHT, 5},
      {"WM_HSCROLL line right at the end", WM_HSCROLL, SB_LINERIGHT, 5},
      {"WM_HSCROLL page left", WM_HSCROLL, SB_PAGELEFT, 0},
      {"LB_SETTOPINDEX 12: its column, within the range", LB_SETTOPINDEX, 12, 5},
      {"WM_VSCROLL does nothing", WM_VSCROLL, SB_TOP, 5},
      {"WM_HSCROLL left end", WM_HSCROLL, SB_LEFT, 0},
  };
  for (const Scroll& s : scrolls) {
    SendMessageA(lb, s.msg, s.w, 0);
    ported::CheckEq(Top(lb), s.top, s.what);
    ported::CheckEq(Bar(lb).nPos, static_cast<int>(s.top / 5), std::string(s.what) + " (bar)");
  }

  SetFocus(lb);
  ported::CheckEq(SendMessageA(lb, LB_SETCURSEL, 6, 0), 6, "LB_SETCURSEL 6");
  Pump();
  g_selChanges.clear();
  struct Key {
    int vk;
    LRESULT cursel, top;
  };
  // Starting from 6, Right adds a column of 5 to give 11, and Page Down from 0 adds the two
  // columns in view to give 10. The top moves only when the new item's column is not wholly in
  // view, so the first Left stays at 5.
  const Key keys[] = {
      {VK_RIGHT, 11, 5}, {VK_LEFT, 6, 5}, {VK_LEFT, 1, 0},  {VK_DOWN, 2, 0},
      {VK_END, 12, 5},   {VK_HOME, 0, 0}, {VK_NEXT, 10, 5}, {VK_PRIOR, 0, 0},
  };
  for (const Key& k : keys) {
    SendMessageA(lb, WM_KEYDOWN, static_cast<WPARAM>(k.vk), 1);
    SendMessageA(lb, WM_KEYUP, static_cast<WPARAM>(k.vk), static_cast<LPARAM>(0xC0000001u));
    Pump();
    const std::string what = "key " + std::to_string(k.vk);
    ported::CheckEq(SendMessageA(lb, LB_GETCURSEL, 0, 0), k.cursel, what + " selects");
    ported::CheckEq(Top(lb), k.top, what + " scrolls its column into view");
  }
  // Holds because each key in the table lands on an item other than the one before.
  ported::CheckEq(g_selChanges.size(), std::size(keys), "LBN_SELCHANGE for every key");

  g_selChanges.clear();
  // The last key left item 0 selected and column 0 at the left, so this point is item 6 again and
  // the click is a change.
  SendMessageA(lb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(45, 15));
  SendMessageA(lb, WM_LBUTTONUP, 0, MAKELPARAM(45, 15));
  Pump();
  ported::CheckEq(SendMessageA(lb, LB_GETCURSEL, 0, 0), 6, "a click in the second column");
  ported::CheckEq(g_selChanges.size(), std::size_t{1}, "the click notifies once");

  g_draws.clear();
  // UpdateWindow paints before it returns, so g_draws is complete by the check. The top is 0,
  // which leaves 20 pixels of the third column in view and brings its three items into the count.
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  ported::CheckEq(g_draws.size(), std::size_t{13}, "a repaint draws the 13 items in view");
  for (const auto& [item, rc] : g_draws)
    CheckRect(rc, ItemRect(lb, static_cast<int>(item)),
              "WM_DRAWITEM of item " + std::to_string(item) + " at its LB_GETITEMRECT");

  DestroyWindow(owner);
  Pump();
  return ported::Verdict("ListBoxColumns");
}
