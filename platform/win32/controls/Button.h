// The "BUTTON" window class: check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX, the three-state kinds),
// radio buttons (BS_RADIOBUTTON, BS_AUTORADIOBUTTON, without group handling) and push buttons
// (BS_PUSHBUTTON, BS_DEFPUSHBUTTON). A click is a press and a release inside the button, or
// Space pressed and released while it has the focus; BM_CLICK does the same without the
// pointer or the keyboard (and without moving the focus). Automatic kinds change their check
// state first; BN_CLICKED then goes to the parent. BM_SETCHECK never notifies. A disabled
// button does nothing.
#pragma once

#include "win32/WinUser.h"

namespace win32::controls {

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Where a check box puts its square and its text within its client area.
struct CheckBoxLayout {
  POINT glyph{};
  RECT text{};
};
CheckBoxLayout LayoutCheckBox(const RECT& client, bool textOnLeft);

}  // namespace win32::controls
