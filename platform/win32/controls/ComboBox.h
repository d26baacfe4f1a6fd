// The "COMBOBOX" window class as a drop-down list (CBS_DROPDOWNLIST; the other kinds behave the
// same, without an edit field). The items live in a list box of class "ComboLBox" in a popup
// top-level window owned by the combo box's top-level window, which shows under the combo box
// (or above it at the bottom of the screen) with up to kDropRows rows.
//
// The selection shown in the field changes by the user: a click on an item of the dropped list,
// Enter (or F4, Alt+Up, Alt+Down) on the dropped list's hot item, or arrows, Page Up/Down,
// Home/End, the wheel and type-ahead on the closed combo box. Each such change that picks a
// different item sends CBN_SELCHANGE; CB_SETCURSEL and CB_SELECTSTRING never do. While the
// list is dropped the hot item follows the pointer and the keys, and the combo box captures the
// mouse, so a click outside closes the list. Escape, a click outside or losing the focus close it
// without changing the selection.
//
// Notifications: CBN_DROPDOWN before the list shows; on closing, CBN_SELENDOK (a pick) or
// CBN_SELENDCANCEL, then CBN_SELCHANGE if a pick changed the selection, then CBN_CLOSEUP;
// CBN_SETFOCUS / CBN_KILLFOCUS. The window's height is the field's: the list's size does not
// come from it. However the focus leaves (another window takes it, the top-level window is
// deactivated, the box is disabled or hidden), an open list closes as a cancel first:
// CBN_SELENDCANCEL, CBN_SELCHANGE if keys had moved the selection, CBN_CLOSEUP, then
// CBN_KILLFOCUS.
//
// Extended interface (CB_SETEXTENDEDUI): F4 does nothing, Down on the closed box opens the list
// instead of stepping the selection, and the wheel on the closed box does nothing; Alt+Up and
// Alt+Down still open and close it. Any kind of combo box accepts it (CB_OKAY).
//
// CB_SETDROPPEDWIDTH sets the list's least width, 0 to 32767 pixels (more answers CB_ERR and
// changes nothing); the list is as wide as that or as the combo box, whichever is wider, from
// the combo box's left edge, and both CB_SETDROPPEDWIDTH and CB_GETDROPPEDWIDTH answer that
// width. CB_GETDROPPEDCONTROLRECT gives the field and the list together, in screen
// coordinates, where the list would show now; FALSE without a rectangle.
#pragma once

#include "win32/WinUser.h"

namespace win32::controls {

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr int kDropRows = 8;

}  // namespace win32::controls
