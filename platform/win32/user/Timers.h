// SetTimer's timers as the message queue sees them: which one is due, how long the loop may wait
// for the next, and which procedure a WM_TIMER may call. Internal.
#pragma once

#include "win32/user/DesktopState.h"

namespace win32::user {

// A WM_TIMER for the most overdue timer that passes the filters. With `remove` the timer's next
// period starts now, so periods that went by while nobody read the queue make one message.
bool TakeDueTimer(DesktopState& d, HWND filter, UINT first, UINT last, bool remove, MSG& out);

// Milliseconds until the first timer that passes the filters is due: 0 when one is, -1 when there
// is none, so the loop waits without limit.
int TimeToNextTimer(DesktopState& d, HWND filter, UINT first, UINT last);

// The procedure of the live timer a WM_TIMER names (window, id and procedure all match), or
// null: a posted WM_TIMER cannot make DispatchMessage call an address of the sender's choosing.
TIMERPROC LiveTimerProc(const DesktopState& d, const MSG& msg);

// A window's timers end with it.
void KillTimersOf(DesktopState& d, HWND hwnd);

}  // namespace win32::user
