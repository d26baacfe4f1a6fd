// Focus, activation and capture bookkeeping shared by the units that hide, destroy or click
// windows. Internal to the window layer.
#pragma once

#include "win32/user/DesktopState.h"

namespace win32::user {

// Before `hwnd` is hidden or destroyed: the focus leaves it and its descendants (to its parent,
// or nowhere for a top-level window), capture and scroll-bar tracking inside it end, and if it was
// the active window another top-level window (its owner first) is activated.
void MoveInputAwayFrom(DesktopState& d, HWND hwnd);

// Makes `topLevel` the active window (WM_NCACTIVATE and WM_ACTIVATE to the old and the new one);
// `how` is WA_ACTIVE or WA_CLICKACTIVE. Null deactivates without activating anything.
void ActivateTopLevel(DesktopState& d, HWND topLevel, WORD how);

}  // namespace win32::user
