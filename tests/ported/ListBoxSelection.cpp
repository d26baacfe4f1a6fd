// A ported program selecting in list boxes with the mouse and the keyboard, as its window
// procedure sees it: clicks that toggle (LBS_MULTIPLESEL), Shift+click from the anchor
// (LB_SETANCHORINDEX), the capture a press takes, the drag that follows it and scrolls while
// the pointer is held below the box, double clicks, and the notifications each of these sends.
// Input is sent as messages, so the rows hold the same in real windows as headless.
#include <win32/Win32.h>

#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Send;

using ported::Check;
using ported::CheckEq;

// The selection notifications the owner heard, in order (focus notifications are left out:
// in real windows they follow the window manager).
std::vector<WORD> g_codes;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    // WM_COMMAND carries the notification in the high word and the control id in the low one. The
    // id is not kept, so the codes of all boxes land in one list.
    const WORD code = HIWORD(wParam);
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL)
      g_codes.push_back(code);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND g_owner = nullptr;
int g_nextId = 100;

// Each row is 16 pixels high, so six show whole in the 100 pixels. The log is emptied last, so
// counts start at zero for the new box; making a second box therefore also drops what the first
// one sent.
HWND MakeList(DWORD style, int rows) {
  const HWND lb = CreateWindowExA(
      0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | style, 10, 10,
      150, 100, g_owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(++g_nextId)), nullptr,
      nullptr);
  Send(lb, LB_SETITEMHEIGHT, 0, 16);
  for (int i = 0; i < rows; ++i) {
    const std::string text = "row " + std::to_string(i);
    Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  g_codes.clear();
  return lb;
}

int Top(HWND lb) {
  return static_cast<int>(Send(lb, LB_GETTOPINDEX));
}

// The middle of the row where it stands now, in client coordinates. It has to be worked out afresh
// after each scroll, because the same row then lies elsewhere.
LPARAM PointOfRow(HWND lb, int row) {
  RECT rc{};
  Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
  return MAKELPARAM(20, (rc.top + rc.bottom) / 2);
}

// The modifiers travel in wParam as MK_SHIFT or MK_CONTROL, so no real key has to be down. The
// release carries them without MK_LBUTTON, as the button is up by then, and asks for the row's
// place again in case the press scrolled.
void Click(HWND lb, int row, WPARAM keys = 0) {
  Send(lb, WM_LBUTTONDOWN, MK_LBUTTON | keys, PointOfRow(lb, row));
  Send(lb, WM_LBUTTONUP, keys, PointOfRow(lb, row));
}

void Key(HWND lb, int vk) {
  Send(lb, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
  Send(lb, WM_KEYUP, static_cast<WPARAM>(vk), 0xC0000001);
}

// '#' for each selected row, '.' for the others.
std::string Marks(HWND lb) {
  std::string s;
  const int count = static_cast<int>(Send(lb, LB_GETCOUNT));
  // LB_GETSEL answers above zero for a selected row; 0 and the negative LB_ERR both show as a dot.
  for (int i = 0; i < count; ++i) s += Send(lb, LB_GETSEL, static_cast<WPARAM>(i)) > 0 ? '#' : '.';
  return s;
}

void CheckMarks(HWND lb, const std::string& expected, const std::string& what) {
  const std::string seen = Marks(lb);
  Check(seen == expected, what, seen + ", expected " + expected);
}

int Count(WORD code) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (WORD c : g_codes) n += c == code;
  return n;
}

void MultipleSelection() {
  const HWND lb = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY, 6);
  Click(lb, 1);
  CheckMarks(lb, ".#....", "LBS_MULTIPLESEL: a click selects the row");
  Click(lb, 3);
  CheckMarks(lb, ".#.#..", "LBS_MULTIPLESEL: a click on another row keeps the first");
  Click(lb, 1);
  CheckMarks(lb, "...#..", "LBS_MULTIPLESEL: a click on a selected row deselects it");
  // Read before the keys below are sent, so it counts the three clicks alone, the one that
  // deselected included.
  CheckEq(Count(LBN_SELCHANGE), 3, "LBS_MULTIPLESEL: each click sends LBN_SELCHANGE");
  // The caret goes to row 1 although that click deselected it: caret and selection are separate
  // here.
  CheckEq(Send(lb, LB_GETCARETINDEX), 1, "LBS_MULTIPLESEL: the caret is on the clicked row");
  Key(lb, VK_DOWN);
  CheckMarks(lb, "...#..", "LBS_MULTIPLESEL: an arrow key moves only the caret");
  CheckEq(Send(lb, LB_GETCARETINDEX), 2, "... one row down");
  // Acts on the caret row, which the arrow key moved to 2; the selected row 3 is left as it was.
  Key(lb, VK_SPACE);
  CheckMarks(lb, "..##..", "LBS_MULTIPLESEL: Space selects the caret row");
  Key(lb, VK_SPACE);
  CheckMarks(lb, "...#..", "LBS_MULTIPLESEL: Space again deselects it");
  CheckEq(Send(lb, LB_GETSELCOUNT), 1, "LB_GETSELCOUNT counts the selected rows");
  DestroyWindow(lb);
}

void AnchorAndShiftClick() {
  const HWND lb = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY, 8);
  Click(lb, 1);
  CheckEq(Send(lb, LB_GETANCHORINDEX), 1, "LBS_EXTENDEDSEL: a click sets the anchor");
  Click(lb, 4, MK_SHIFT);
  CheckMarks(lb, ".####...", "Shift+click selects from the anchor to the row");
  CheckEq(Send(lb, LB_GETANCHORINDEX), 1, "Shift+click keeps the anchor");
  CheckEq(Send(lb, LB_GETCARETINDEX), 4, "Shift+click moves the caret to the row");
  CheckEq(Send(lb, LB_SETANCHORINDEX, 6), LB_OKAY, "LB_SETANCHORINDEX answers LB_OKAY");
  CheckEq(Send(lb, LB_GETANCHORINDEX), 6, "LB_GETANCHORINDEX reads it back");
  CheckMarks(lb, ".####...", "LB_SETANCHORINDEX changes no selection");
  // The anchor is now 6 and the click is above it, so the range runs upwards and covers 3 to 6.
  // Rows 1 and 2 of the former range are dropped.
  Click(lb, 3, MK_SHIFT);
  CheckMarks(lb, "...####.", "Shift+click selects from the anchor LB_SETANCHORINDEX set");
  // Toggles row 0 only and keeps 3 to 6, where a plain click would have replaced them.
  Click(lb, 0, MK_CONTROL);
  CheckMarks(lb, "#..####.", "Ctrl+click adds a row");
  CheckEq(Send(lb, LB_GETANCHORINDEX), 0, "Ctrl+click moves the anchor to the row");
  // Eight rows end at index 7, so 8 is the first one refused.
  CheckEq(Send(lb, LB_SETANCHORINDEX, 8), LB_ERR, "LB_SETANCHORINDEX past the last row: LB_ERR");
  CheckEq(Send(lb, LB_GETANCHORINDEX), 0, "... and the anchor stays");
  // The clicks on 1, 4, 3 and 0 each changed the selection; the LB_SETANCHORINDEX messages in
  // between add nothing to the count.
  CheckEq(Count(LBN_SELCHANGE), 4, "every click that changed the selection notified");
  DestroyWindow(lb);
}

void DragWithCapture() {
  // Forty rows are far more than fit, which leaves the last part of this test something to scroll.
  const HWND lb = MakeList(LBS_NOTIFY, 40);
  Send(lb, WM_LBUTTONDOWN, MK_LBUTTON, PointOfRow(lb, 1));
  Check(GetCapture() == lb, "a press on a row captures the mouse");
  Send(lb, WM_MOUSEMOVE, MK_LBUTTON, PointOfRow(lb, 3));
  CheckEq(Send(lb, LB_GETCURSEL), 3, "while the button is held the selection follows the pointer");
  Send(lb, WM_LBUTTONUP, 0, PointOfRow(lb, 3));
  Check(GetCapture() == nullptr, "the release gives the capture back");
  // The wParam is 0, so no button is reported down, and the capture is gone as well; the selection
  // has to stay on row 3.
  Send(lb, WM_MOUSEMOVE, 0, PointOfRow(lb, 5));
  CheckEq(Send(lb, LB_GETCURSEL), 3, "after the release a move selects nothing");

  const HWND ext = MakeList(LBS_EXTENDEDSEL, 8);
  Send(ext, WM_LBUTTONDOWN, MK_LBUTTON, PointOfRow(ext, 2));
  // Two moves, to 4 and then to 5, so the range has to follow the pointer while it keeps its start
  // at row 2.
  Send(ext, WM_MOUSEMOVE, MK_LBUTTON, PointOfRow(ext, 4));
  Send(ext, WM_MOUSEMOVE, MK_LBUTTON, PointOfRow(ext, 5));
  Send(ext, WM_LBUTTONUP, 0, PointOfRow(ext, 5));
  CheckMarks(ext, "..####..", "LBS_EXTENDEDSEL: a drag selects from the press to the pointer");
  DestroyWindow(ext);

  // Held below the box, the pointer keeps the rows coming without moving: the box scrolls on
  // its own while it has the capture.
  RECT client{};
  GetClientRect(lb, &client);
  Send(lb, WM_LBUTTONDOWN, MK_LBUTTON, PointOfRow(lb, 0));
  // Ten pixels below the client area, where there is no row to point at. This one move must
  // already scroll by at least a row.
  Send(lb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 10));
  const int first = Top(lb);
  Check(first >= 1, "dragging below the box scrolls it", std::to_string(first));
  MSG msg;
  // No further mouse message is sent here; the loop only passes on what comes through the queue,
  // and the scrolling has to come from that. It ends once three more rows have come in, or when
  // GetMessageA answers 0 or an error.
  while (Top(lb) < first + 3 && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  const int later = Top(lb);
  Check(later >= first + 3, "held there, the box goes on scrolling", std::to_string(later));
  RECT last{};
  Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(Send(lb, LB_GETCURSEL)),
       reinterpret_cast<LPARAM>(&last));
  // The selected row has to end within the last 16 pixels of the client area, which makes it the
  // lowest row that shows whole.
  Check(last.bottom <= client.bottom && last.bottom > client.bottom - 16,
        "... and selects the row that came in at the bottom", std::to_string(last.bottom));
  // Aims at a row inside the box as it is scrolled now. The top row is noted after this move, and
  // emptying the queue must not change it any more.
  Send(lb, WM_MOUSEMOVE, MK_LBUTTON, PointOfRow(lb, Top(lb) + 1));
  const int stopped = Top(lb);
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  CheckEq(Top(lb), stopped, "back inside the box the scrolling stops");
  // The release ends the drag before the box is destroyed.
  Send(lb, WM_LBUTTONUP, 0, PointOfRow(lb, Top(lb) + 1));
  DestroyWindow(lb);
}

void DoubleClicks() {
  const HWND lb = MakeList(LBS_NOTIFY, 5);
  // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so
  // an ordinary click has to come first to make the sequence complete.
  Click(lb, 2);
  Send(lb, WM_LBUTTONDBLCLK, MK_LBUTTON, PointOfRow(lb, 2));
  Send(lb, WM_LBUTTONUP, 0, PointOfRow(lb, 2));
  // The test for an empty log comes first because back() needs at least one element.
  Check(!g_codes.empty() && g_codes.back() == LBN_DBLCLK,
        "LBS_NOTIFY: a double click sends LBN_DBLCLK last");
  CheckEq(Count(LBN_DBLCLK), 1, "... once");
  CheckEq(Count(LBN_SELCHANGE), 1, "... after the first click's LBN_SELCHANGE");
  DestroyWindow(lb);

  const HWND quiet = MakeList(0, 5);
  Click(quiet, 2);
  Send(quiet, WM_LBUTTONDBLCLK, MK_LBUTTON, PointOfRow(quiet, 2));
  // MakeList emptied the log, so a single selection code from either press would be seen here.
  CheckEq(static_cast<int>(g_codes.size()), 0, "without LBS_NOTIFY neither click notifies");
  CheckEq(Send(quiet, LB_GETCURSEL), 2, "... though the row is selected");
  // Compared as a whole, so any flag beyond these two would fail the check.
  CheckEq(Send(quiet, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS,
          "WM_GETDLGCODE: a list box wants the arrows and the characters");
  DestroyWindow(quiet);
}

}  // namespace

int main() {
  g_owner = ported::MakeOwner("PortedSelectionOwner", "List box selection", OwnerProc);
  // Every box here is a child of the owner and reports to it, so without that window no test is
  // run.
  if (!g_owner) return ported::Verdict("ListBoxSelection");
  MultipleSelection();
  AnchorAndShiftClick();
  DragWithCapture();
  DoubleClicks();
  DestroyWindow(g_owner);
  return ported::Verdict("ListBoxSelection");
}
