// TrackMouseEvent's side of reading mouse input: WM_MOUSELEAVE for the window that asked. Internal.
#pragma once

#include "win32/user/DesktopState.h"

namespace win32::user {

// The pointer is now at `screen` (or outside every window: `outside`); tells the tracked window
// if that is no longer inside its client area, and ends the tracking.
void MouseMovedForTracking(DesktopState& d, POINT screen, bool outside);

}  // namespace win32::user
