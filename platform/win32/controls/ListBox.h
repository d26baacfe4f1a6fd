// The "LISTBOX" window class, also used for the drop-down list of combo boxes ("ComboLBox",
// created with LBS_COMBOBOX and the combo box's handle as creation parameter).
//
// Choices where the documentation leaves room, pinned by the tests:
// - Item heights are 1..255 pixels. LB_SETITEMHEIGHT takes the height from the low word of
//   lParam and answers LB_ERR for 0 or anything above 255; WM_MEASUREITEM answers are clamped
//   to 1..255. A standard box's rows are as high as its font (recomputed on WM_SETFONT); an
//   owner-drawn box starts from the font height, which the one WM_MEASUREITEM of a fixed box
//   replaces. In a variable box LB_SETITEMHEIGHT(0) on an empty box sets the height that new
//   items are preset to before they are measured, and LB_GETITEMHEIGHT(0) reads it back.
// - LB_GETITEMRECT accepts index 0 of an empty box (the rectangle its focus is shown in).
// - LB_ITEMFROMPOINT answers LB_ERR for an empty box.
// - SB_PAGEDOWN moves the top row by the bar's nPage; SB_PAGEUP by the rows that fit whole
//   above the top row (the same while rows share one height).
// - A sorted owner-drawn box without strings asks WM_COMPAREITEM (locale 0x0409) in a binary
//   search, for LB_ADDSTRING, and one item after another for LB_FINDSTRING(EXACT); a new item
//   goes after those it sorts alike with.
// - Tab stops default to 32 quarters of an average character; past the last of several stops a
//   tab is as wide as a space. Stops that do not rise are refused.
// - A drag held above or below the box scrolls a row every 50 ms (a timer while captured).
// - LB_SETSEL with an index moves the caret there and scrolls it into view; -1 does neither.
// - LB_SETCARETINDEX on a single-selection box works only while nothing is selected (LB_ERR
//   otherwise), as documented. On multiple-selection boxes LB_GETCURSEL answers the caret.
// - The background: WM_ERASEBKGND fills only the client area below the last row (with the
//   WM_CTLCOLORLISTBOX brush, white by default) and every row paints its whole rectangle, so a
//   repaint touches each pixel once; WM_PAINT fills below the last row itself when the erase did
//   not happen (PAINTSTRUCT::fErase). WM_PAINT with a DC in wParam paints everything into it.
// - WM_SETREDRAW is kept by the list box itself (it does not toggle WS_VISIBLE); turning
//   redraw back on updates the scroll bar and invalidates the client area.
// - Rows whose selection or focus changes are redrawn at once through GetDC, one WM_DRAWITEM
//   each (ODA_SELECT when the selection changed, else ODA_FOCUS), rows losing a state first.
// - Without LBS_NOINTEGRALHEIGHT (and unless variable), the window height snaps down to whole
//   rows whenever it is sized. LBS_NODATA is not supported.
// - LBS_MULTICOLUMN (geometry in ListBoxColumns): rows share one height (a variable owner-drawn
//   box is a fixed one, measured once); until LB_SETCOLUMNWIDTH a column is as wide as the
//   client area. LB_SETCOLUMNWIDTH answers LB_OKAY, or LB_ERR for 0 and widths above 32767
//   (nothing changes). The box scrolls only sideways, a column at a time: a vertical bar asked
//   for in the style never shows, WM_VSCROLL does nothing, the horizontal bar (with WS_HSCROLL)
//   ranges over the columns with the wholly visible ones as its page, and the wheel moves a
//   column a notch. The top index is the first row of a column (LB_SETTOPINDEX goes to the
//   item's column); the last column can be scrolled to the right edge, no further. Left and
//   Right move the caret by a column's rows (Right into a shorter last column reaches its last
//   item; at either end they stay), Page Up/Down by the wholly visible columns.
#pragma once

#include "win32/WinUser.h"

namespace win32::controls {

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sent by a drop-down list to its combo box when the user picks a row (wParam = the row).
constexpr UINT kComboListPicked = WM_USER + 0x3F00;

}  // namespace win32::controls
