// A ported program that colours its list boxes and fills them in bulk: the brush and text colour
// its WM_CTLCOLORLISTBOX answer gives, read back with GetPixel, and WM_SETREDRAW around a bulk
// fill (nothing drawn while it is off, the whole box drawn once after).
#include <win32/Win32.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Send;

using ported::Check;
using ported::CheckEq;

// Both colours are compared exactly with what GetPixel returns, so paper and ink must differ from
// each other.
const COLORREF kPaper = RGB(255, 240, 200);
const COLORREF kInk = RGB(200, 0, 0);

// What the owner was told, and how it should answer. While colours is false the owner leaves
// WM_CTLCOLORLISTBOX to DefWindowProcA, so only OwnerColours gets the brush and the counting.
struct Seen {
  HBRUSH paper = nullptr;
  bool colours = false;  // answer WM_CTLCOLORLISTBOX
  int colourAsks = 0;
  HDC askedDc = nullptr;
  HWND askedFor = nullptr;
  std::vector<UINT> drawn;  // itemID of each WM_DRAWITEM
};
Seen g_seen;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CTLCOLORLISTBOX:
      if (!g_seen.colours) break;
      ++g_seen.colourAsks;
      g_seen.askedDc = reinterpret_cast<HDC>(wParam);
      g_seen.askedFor = reinterpret_cast<HWND>(lParam);
      // The answer has two halves: the text colour is set on the DC handed in, and the background
      // is the brush returned. The brush still belongs to the test, which deletes it.
      SetTextColor(reinterpret_cast<HDC>(wParam), kInk);
      return reinterpret_cast<LRESULT>(g_seen.paper);
    case WM_MEASUREITEM:
      // At 16 pixels a row, thirty rows need 480 pixels, far more than the 120 MakeList gives, so
      // the bulk fill overflows the box.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
      return TRUE;
    case WM_DRAWITEM:
      g_seen.drawn.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemID);
      return TRUE;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND g_owner = nullptr;

HWND MakeList(DWORD style, int id) {
  return CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | style, 10,
                         10, 200, 120, g_owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         nullptr, nullptr);
}

// Invalidates everything and has WM_PAINT sent before UpdateWindow returns, so callers can read
// pixels or the log right away.
void Repaint(HWND lb) {
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
}

std::string Hex(COLORREF c) {
  char text[16];
  // A COLORREF keeps blue in the high byte and red in the low one, so the digits read blue, green,
  // red: kPaper, RGB(255, 240, 200), prints as C8F0FF.
  std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
  return text;
}

void OwnerColours() {
  g_seen.paper = CreateSolidBrush(kPaper);
  g_seen.colours = true;
  const HWND lb = MakeList(0, 1);
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("WWWW MMMM"));
  Send(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("second"));
  // Adding the rows may already have asked for colours; from here only the repaint counts.
  g_seen.colourAsks = 0;
  Repaint(lb);
  Check(g_seen.colourAsks > 0, "painting asks the parent WM_CTLCOLORLISTBOX");
  Check(g_seen.askedFor == lb, "... with the list box in lParam");
  Check(g_seen.askedDc != nullptr, "... and the DC it paints with in wParam");

  const int row = static_cast<int>(Send(lb, LB_GETITEMHEIGHT, 0));
  RECT client{};
  GetClientRect(lb, &client);
  const HDC dc = GetDC(lb);
  // Five pixels in from the right edge, at half the row's height, where the short text does not
  // reach. The next sample is near the bottom corner, below both rows.
  const COLORREF rowPaper = GetPixel(dc, client.right - 5, row / 2);
  const COLORREF belowPaper = GetPixel(dc, client.right - 5, client.bottom - 5);
  // Looks through the left half of the first row for one pixel of exactly kInk. Pixels blended at
  // the edges of the letters don't match, so the solid part of a stroke has to be found.
  bool ink = false;
  for (int y = 0; y < row && !ink; ++y)
    for (int x = 0; x < client.right / 2 && !ink; ++x) ink = GetPixel(dc, x, y) == kInk;
  ReleaseDC(lb, dc);
  Check(rowPaper == kPaper, "a row's background is the parent's brush", Hex(rowPaper));
  Check(belowPaper == kPaper, "the box below the rows is the parent's brush", Hex(belowPaper));
  Check(ink, "the text is in the colour the parent set on the DC");
  // The box goes before the brush is deleted, because the box paints with that brush for as long
  // as the owner hands it out.
  DestroyWindow(lb);
  g_seen.colours = false;
  DeleteObject(g_seen.paper);
}

// Counts the rows from the top one that show at all, the last one perhaps only in part. With
// 16-pixel rows in a client area 120 high the tops run 0, 16, up to 112, which makes 8 rows
// although only 7 show whole.
int VisibleRows(HWND lb) {
  RECT client{};
  GetClientRect(lb, &client);
  const int count = static_cast<int>(Send(lb, LB_GETCOUNT));
  int rows = 0;
  for (int i = static_cast<int>(Send(lb, LB_GETTOPINDEX)); i < count; ++i) {
    RECT rc{};
    Send(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
    if (rc.top >= client.bottom) break;
    ++rows;
  }
  return rows;
}

void RedrawOffDuringABulkFill() {
  const HWND lb = MakeList(LBS_OWNERDRAWFIXED | WS_VSCROLL, 2);
  // Gets the first paint of the new box over with, so that it can't be counted as a draw made
  // while redrawing is off.
  UpdateWindow(lb);
  g_seen.drawn.clear();
  Send(lb, WM_SETREDRAW, FALSE);
  // The box has no strings, so i + 1 is stored as data; the itemID recorded by the owner is still
  // the index, 0 to 29.
  for (int i = 0; i < 30; ++i) Send(lb, LB_ADDSTRING, 0, i + 1);
  // Row 20 starts 320 pixels down, so selecting it scrolls the box, and the later checks on the
  // top row have more to tell than 0.
  Send(lb, LB_SETCURSEL, 20);
  UpdateWindow(lb);
  // Messages still waiting in the queue are dispatched too, so a draw that was only put off would
  // show up in the log.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  CheckEq(static_cast<int>(g_seen.drawn.size()), 0, "WM_SETREDRAW FALSE: nothing is drawn");
  Check(IsWindowVisible(lb) != FALSE, "WM_SETREDRAW FALSE leaves the box visible");

  Send(lb, WM_SETREDRAW, TRUE);
  RECT update{}, client{};
  // Has to be read before UpdateWindow, since painting empties the update region. FALSE asks for
  // the rectangle without erasing the background.
  GetUpdateRect(lb, &update, FALSE);
  GetClientRect(lb, &client);
  Check(EqualRect(&update, &client) != FALSE, "WM_SETREDRAW TRUE invalidates the whole box");
  UpdateWindow(lb);
  // A set drops repeats, so equal sizes further down mean that no row was drawn twice.
  const std::set<UINT> distinct(g_seen.drawn.begin(), g_seen.drawn.end());
  CheckEq(static_cast<int>(g_seen.drawn.size()), VisibleRows(lb),
          "after WM_SETREDRAW TRUE each row that shows is drawn");
  CheckEq(static_cast<int>(distinct.size()), static_cast<int>(g_seen.drawn.size()), "... once");
  // An empty log gives -1, which no top index equals, so the check fails without front() being
  // called on an empty vector.
  CheckEq(g_seen.drawn.empty() ? -1 : static_cast<int>(g_seen.drawn.front()),
          static_cast<int>(Send(lb, LB_GETTOPINDEX)), "... from the top row");
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(lb, SB_VERT, &si);
  // The range counts from 0, so thirty rows end at 29.
  CheckEq(si.nMax, 29, "after WM_SETREDRAW TRUE the bar's range holds the new rows");
  CheckEq(si.nPos, static_cast<int>(Send(lb, LB_GETTOPINDEX)), "... and its position the top row");
  DestroyWindow(lb);

  g_seen.drawn.clear();
  const HWND quiet = MakeList(LBS_OWNERDRAWFIXED | LBS_NOREDRAW, 3);
  Send(quiet, LB_ADDSTRING, 0, 1);
  Repaint(quiet);
  CheckEq(static_cast<int>(g_seen.drawn.size()), 0, "LBS_NOREDRAW: nothing drawn from the start");
  // No InvalidateRect follows, unlike in Repaint: turning redraw on has to invalidate the box by
  // itself for UpdateWindow to draw its one row.
  Send(quiet, WM_SETREDRAW, TRUE);
  UpdateWindow(quiet);
  CheckEq(static_cast<int>(g_seen.drawn.size()), 1, "... until WM_SETREDRAW TRUE");
  DestroyWindow(quiet);
}

}  // namespace

int main() {
  g_owner = ported::MakeOwner("PortedPaintingOwner", "List box painting", OwnerProc);
  // Both tests need the owner as parent of their boxes, so neither runs without it.
  if (!g_owner) return ported::Verdict("ListBoxPainting");
  OwnerColours();
  RedrawOffDuringABulkFill();
  DestroyWindow(g_owner);
  return ported::Verdict("ListBoxPainting");
}
