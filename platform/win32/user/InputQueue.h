// Turning injected events into messages when the queue reaches them: hit testing through
// WM_NCHITTEST, capture, focus, mouse activation, double clicks and the key state. Internal.
#pragma once

#include <array>

#include "win32/user/DesktopState.h"

namespace win32::user {

// True when `m` passes GetMessage / PeekMessage filters (hwnd -1: thread messages only).
bool PassesFilter(const MSG& m, HWND filter, UINT first, UINT last);

// The first injected event that becomes a message passing the filters. With `remove` it leaves
// the queue and takes effect: key state, WM_SETCURSOR, mouse activation, double clicks. Events
// that reach no window are dropped on the way. False when none is left that matches.
bool ReadInput(DesktopState& d, HWND filter, UINT first, UINT last, bool remove, MSG& out);

// Records an event's key or button change in a key state table.
void ApplyKeyChange(std::array<BYTE, 256>& keys, const RawInput& e);

}  // namespace win32::user
