// A ported program scrolling list boxes: the scroll bar's pages, LB_SETCARETINDEX bringing a row
// into view, boxes that shrink to whole rows, and a scroll bar kept (disabled) with
// LBS_DISABLENOSCROLL. Everything is read back as a program can: LB_GETTOPINDEX, GetScrollInfo,
// LB_GETITEMRECT, GetClientRect and the window style.
#include <win32/Win32.h>

#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Send;

using ported::Check;
using ported::CheckEq;

// Variable rows: the owner answers WM_MEASUREITEM with the height kept as the item's data.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // Data of 0 leaves the height the box filled in, so a request that carries no item data does
    // not end in rows without height.
    if (mis->itemData) mis->itemHeight = static_cast<UINT>(mis->itemData);
    return TRUE;
  }
  if (msg == WM_DRAWITEM) return TRUE;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND g_owner = nullptr;
// Raised before use, so the first box gets 101 and no two boxes share an id.
int g_nextId = 100;

// Unlike the size, LBS_NOINTEGRALHEIGHT is not built in: a caller that leaves it out gets a box
// that may come out lower than the height asked for.
HWND MakeList(DWORD style, int width, int height) {
  return CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                         g_owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(++g_nextId)),
                         nullptr, nullptr);
}

int Top(HWND lb) {
  return static_cast<int>(Send(lb, LB_GETTOPINDEX));
}
// The rectangle is in client coordinates, so it moves as the box scrolls and must be read again
// after each scroll.
RECT ItemRect(HWND lb, int row) {
  RECT rc{};
  Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
  return rc;
}
RECT Client(HWND lb) {
  RECT rc{};
  GetClientRect(lb, &rc);
  return rc;
}
SCROLLINFO Bar(HWND lb) {
  SCROLLINFO si{};
  // GetScrollInfo needs cbSize set to know the structure's size before it fills it in.
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(lb, SB_VERT, &si);
  return si;
}
// The first row that does not show whole from the top row down: where a page down goes.
int FirstRowBelowThePage(HWND lb) {
  // Walks down by the rows' own rectangles and not by division, so it also works with rows of
  // different heights. With 16-pixel rows in 100 pixels, row 5 ends at 96 and fits, row 6 ends at
  // 112 and is the answer. If every row to the end fits, the answer is the row count.
  const int count = static_cast<int>(Send(lb, LB_GETCOUNT));
  int row = Top(lb);
  while (row < count && ItemRect(lb, row).bottom <= Client(lb).bottom) ++row;
  return row;
}

// Adds to what is there and numbers its texts from 0 each time. The text lives for one turn of the
// loop only, which is enough because a box with strings keeps its own copy.
void AddRows(HWND lb, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string text = "row " + std::to_string(i);
    Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void PagesOfTheScrollBar() {
  // 16-pixel rows in 100 pixels: six whole rows and part of a seventh.
  const HWND lb = MakeList(LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 150, 100);
  // Fixes the height whatever the font, so that the row arithmetic below holds.
  Send(lb, LB_SETITEMHEIGHT, 0, 16);
  AddRows(lb, 40);
  const int page = static_cast<int>(Bar(lb).nPage);
  CheckEq(page, Client(lb).bottom / 16, "nPage is the rows that show whole");
  CheckEq(Bar(lb).nMax, 39, "nMax is the last row");

  Send(lb, WM_VSCROLL, SB_PAGEDOWN);
  CheckEq(Top(lb), page, "SB_PAGEDOWN moves the top row by nPage");
  // Worked out before the scroll: with row 6 on top the next row not shown whole is 12.
  const int expected = FirstRowBelowThePage(lb);
  Send(lb, WM_VSCROLL, SB_PAGEDOWN);
  CheckEq(Top(lb), expected, "SB_PAGEDOWN brings the first row not shown whole to the top");
  CheckEq(Bar(lb).nPos, Top(lb), "the bar's position follows the top row");
  Send(lb, WM_VSCROLL, SB_PAGEUP);
  CheckEq(Top(lb), page, "SB_PAGEUP moves the top row back by nPage");
  // The first of these goes from 6 to 0; the second has nowhere to go and shows that the top row
  // stops there.
  Send(lb, WM_VSCROLL, SB_PAGEUP);
  Send(lb, WM_VSCROLL, SB_PAGEUP);
  CheckEq(Top(lb), 0, "SB_PAGEUP stops at the first row");
  Send(lb, WM_VSCROLL, SB_BOTTOM);
  // The highest top row that still fills the page: 40 - 6 = 34, with rows 34 to 39 showing whole.
  const int maxTop = 40 - page;
  CheckEq(Top(lb), maxTop, "SB_BOTTOM shows the last row whole at the bottom");
  // From row 32 a full page would lead to 38, past the last page, so the scroll must stop at 34.
  Send(lb, LB_SETTOPINDEX, static_cast<WPARAM>(maxTop - 2));
  Send(lb, WM_VSCROLL, SB_PAGEDOWN);
  CheckEq(Top(lb), maxTop, "SB_PAGEDOWN near the end stops at the last page");

  // Rows of 10, 25 and 40 pixels over and over, in an owner-drawn variable box.
  const HWND variable = MakeList(LBS_OWNERDRAWVARIABLE | WS_VSCROLL, 150, 100);
  // The number is the item's data, and OwnerProc gives it back as the row height: 10, 25, 40, then
  // 10 again.
  for (int i = 0; i < 30; ++i) Send(variable, LB_ADDSTRING, 0, 10 + (i % 3) * 15);
  CheckEq(static_cast<int>(Send(variable, LB_GETITEMHEIGHT, 2)), 40,
          "a variable row is as high as the owner measured it");
  // The rows end at 10, 35, 75, 85 and 110, so the fifth no longer fits in 100 pixels and the
  // answer is row 4.
  const int below = FirstRowBelowThePage(variable);
  CheckEq(static_cast<int>(Bar(variable).nPage), below, "a variable box's nPage");
  Send(variable, WM_VSCROLL, SB_PAGEDOWN);
  CheckEq(Top(variable), below, "SB_PAGEDOWN in a variable box: the row below the page on top");
  // Rows 4 to 7 are 25, 40, 10 and 25 high and fill the 100 pixels exactly, so the next page
  // starts at 8. From there only three rows show whole, yet a page up has to return to 4: going
  // back by the rows that show now would be wrong.
  Send(variable, WM_VSCROLL, SB_PAGEDOWN);
  Send(variable, WM_VSCROLL, SB_PAGEUP);
  CheckEq(Top(variable), below, "SB_PAGEUP after SB_PAGEDOWN comes back in a variable box");
  DestroyWindow(variable);
  DestroyWindow(lb);
}

void CaretIndexScrolls() {
  const HWND lb = MakeList(LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 150, 100);
  Send(lb, LB_SETITEMHEIGHT, 0, 16);
  AddRows(lb, 40);
  // 100 / 16 gives 6; row 6 starts at 96 and shows just its top four pixels.
  const int whole = Client(lb).bottom / 16;  // row `whole` shows only in part
  Check(ItemRect(lb, whole).top < Client(lb).bottom, "a row shows in part at the bottom");

  // The lParam is fScroll: TRUE is content with a row that shows in part, FALSE wants it whole.
  CheckEq(Send(lb, LB_SETCARETINDEX, static_cast<WPARAM>(whole), TRUE), LB_OKAY,
          "LB_SETCARETINDEX answers LB_OKAY");
  CheckEq(Top(lb), 0, "LB_SETCARETINDEX fScroll TRUE: a row showing in part is left");
  CheckEq(Send(lb, LB_GETCARETINDEX), whole, "LB_GETCARETINDEX reads the caret back");
  // Row 6 ends at 112, 12 pixels too low. Moving the top down one row brings its end to 96, so the
  // top must be 1 and no more.
  Send(lb, LB_SETCARETINDEX, static_cast<WPARAM>(whole), FALSE);
  CheckEq(Top(lb), 1, "LB_SETCARETINDEX fScroll FALSE: scrolls just enough to show it whole");
  Send(lb, LB_SETCARETINDEX, 30, TRUE);
  const RECT far = ItemRect(lb, 30);
  // Only the row's top has to be inside the client area, since with TRUE the row may be cut off at
  // the bottom.
  Check(far.top >= 0 && far.top < Client(lb).bottom,
        "LB_SETCARETINDEX fScroll TRUE: a row out of sight comes into sight",
        "top " + std::to_string(far.top));
  Send(lb, LB_SETCARETINDEX, 35, FALSE);
  const RECT last = ItemRect(lb, 35);
  // The row must end within the last 16 pixels. With row 30 on top, row 35 ends at 96, which lies
  // above 84 and not beyond 100.
  Check(last.bottom <= Client(lb).bottom && last.bottom > Client(lb).bottom - 16,
        "LB_SETCARETINDEX fScroll FALSE: a row below comes whole to the bottom",
        "bottom " + std::to_string(last.bottom));
  Send(lb, LB_SETCARETINDEX, 3, FALSE);
  CheckEq(Top(lb), 3, "LB_SETCARETINDEX: a row above comes to the top");
  // Forty rows have the indexes 0 to 39, so 40 is the first one refused.
  CheckEq(Send(lb, LB_SETCARETINDEX, 40, FALSE), LB_ERR,
          "LB_SETCARETINDEX past the last row answers LB_ERR");
  CheckEq(Send(lb, LB_SETCARETINDEX, static_cast<WPARAM>(-1), FALSE), LB_ERR,
          "LB_SETCARETINDEX -1 answers LB_ERR");
  CheckEq(Send(lb, LB_GETCARETINDEX), 3, "a refused LB_SETCARETINDEX leaves the caret");
  CheckEq(Send(lb, LB_GETSELCOUNT), 0, "LB_SETCARETINDEX selects nothing");
  DestroyWindow(lb);

  const HWND single = MakeList(LBS_NOINTEGRALHEIGHT, 150, 100);
  AddRows(single, 5);
  Send(single, LB_SETCURSEL, 1);
  CheckEq(Send(single, LB_SETCARETINDEX, 3, FALSE), LB_ERR,
          "LB_SETCARETINDEX on a single-selection box with a selection answers LB_ERR");
  // An index of -1 clears the selection. The message answers LB_ERR even when that works, so its
  // result is not checked.
  Send(single, LB_SETCURSEL, static_cast<WPARAM>(-1));
  CheckEq(Send(single, LB_SETCARETINDEX, 3, FALSE), LB_OKAY,
          "LB_SETCARETINDEX on a single-selection box without a selection");
  CheckEq(Send(single, LB_GETCARETINDEX), 3, "... moves its caret");
  CheckEq(Send(single, LB_GETCURSEL), LB_ERR, "... and selects nothing");
  DestroyWindow(single);
}

void WholeRowsOnly() {
  const HWND snapped = MakeList(WS_BORDER, 150, 103);
  const int row = static_cast<int>(Send(snapped, LB_GETITEMHEIGHT, 0));
  // The border takes a pixel row or more at the top and again at the bottom, and the client area
  // is the window's height less both.
  const int frame = 2 * GetSystemMetrics(SM_CYBORDER);
  const int height = Client(snapped).bottom;
  // Three conditions: a whole number of rows, no higher than the room there is, and less than one
  // row given up. With a frame of 2 and rows of 13, say, 101 pixels of room become 91, seven rows.
  Check(height % row == 0 && height <= 103 - frame && height > 103 - frame - row,
        "without LBS_NOINTEGRALHEIGHT the box shrinks to whole rows when created",
        std::to_string(height) + " for rows of " + std::to_string(row));
  MoveWindow(snapped, 10, 10, 150, 177, TRUE);
  const int moved = Client(snapped).bottom;
  Check(moved % row == 0 && moved <= 177 - frame && moved > 177 - frame - row,
        "... and when it is sized", std::to_string(moved));
  RECT window{};
  GetWindowRect(snapped, &window);
  // Shows that the window shrank with its client area, leaving no blank strip under the last row.
  CheckEq(static_cast<int>(window.bottom - window.top), moved + frame,
          "... the window itself is that much smaller");
  DestroyWindow(snapped);

  const HWND exact = MakeList(WS_BORDER | LBS_NOINTEGRALHEIGHT, 150, 103);
  CheckEq(static_cast<int>(Client(exact).bottom), 103 - frame,
          "with LBS_NOINTEGRALHEIGHT the box keeps its height");
  DestroyWindow(exact);

  // An owner-drawn box is measured first, and shrinks to whole rows of the owner's height.
  const HWND fixed = MakeList(LBS_OWNERDRAWFIXED, 150, 100);
  // The new height is set first, and MoveWindow then asks for 100 again, so the box is fitted to
  // rows of 30: three of them, 90 pixels.
  Send(fixed, LB_SETITEMHEIGHT, 0, 30);
  MoveWindow(fixed, 10, 10, 150, 100, TRUE);
  CheckEq(static_cast<int>(Client(fixed).bottom), 90,
          "an owner-drawn box shrinks to whole rows of its item height");
  DestroyWindow(fixed);
}

void DisabledScrollBarStays() {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const HWND kept = MakeList(LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 150, 100);
  AddRows(kept, 2);
  Check((GetWindowLongA(kept, GWL_STYLE) & WS_VSCROLL) != 0,
        "LBS_DISABLENOSCROLL: the bar stays when every row fits");
  CheckEq(static_cast<int>(Client(kept).right), 150 - bar, "... and takes its room");
  // Two rows fit, so the line down must leave the top at 0 although the bar is still there.
  Send(kept, WM_VSCROLL, SB_LINEDOWN);
  CheckEq(Top(kept), 0, "... with nothing to scroll");
  // Makes 42 rows in all, so the same line down now has somewhere to go.
  AddRows(kept, 40);
  Send(kept, WM_VSCROLL, SB_LINEDOWN);
  CheckEq(Top(kept), 1, "... and scrolls once rows go past the bottom");
  DestroyWindow(kept);

  const HWND hidden = MakeList(LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 150, 100);
  AddRows(hidden, 2);
  // The box was created with WS_VSCROLL; the style bit itself is taken away while the rows fit,
  // and a program reading the style sees that.
  Check((GetWindowLongA(hidden, GWL_STYLE) & WS_VSCROLL) == 0,
        "without LBS_DISABLENOSCROLL the bar goes when every row fits");
  CheckEq(static_cast<int>(Client(hidden).right), 150, "... and gives its room back");
  AddRows(hidden, 40);
  Check((GetWindowLongA(hidden, GWL_STYLE) & WS_VSCROLL) != 0, "... and comes back when needed");
  DestroyWindow(hidden);
}

}  // namespace

int main() {
  g_owner = ported::MakeOwner("PortedScrollingOwner", "List box scrolling", OwnerProc);
  if (!g_owner) return ported::Verdict("ListBoxScrolling");
  // Each test makes and destroys its own boxes and shares only the owner and the id counter, so
  // they don't depend on their order.
  PagesOfTheScrollBar();
  CaretIndexScrolls();
  WholeRowsOnly();
  DisabledScrollBarStays();
  DestroyWindow(g_owner);
  return ported::Verdict("ListBoxScrolling");
}
