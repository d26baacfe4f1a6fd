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
// come from it.
#pragma once

#include "win32/WinUser.h"

namespace win32::controls {

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr int kDropRows = 8;

}  // namespace win32::controls
