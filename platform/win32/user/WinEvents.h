// The window layer's side of accessibility events: queued events reach out-of-context hooks when
// the program reads its messages, and the built-in controls name the class they implement.
#pragma once

#include "win32/WinAccess.h"

namespace win32::user {

struct DesktopState;

// Calls the out-of-context hooks with the events queued for them, oldest first. An event raised
// while they run waits for the next call.
void DeliverWinEvents(DesktopState& d);

// Tells RealGetWindowClass the built-in class behind `hwnd` (a name that lives for ever).
void SetRealClassName(HWND hwnd, const char* name);

}  // namespace win32::user
