// Keyboard focus, activation, mouse capture, key state and the cursor.
#include "win32/user/Focus.h"

#include <algorithm>

#include "win32/user/ScrollBar.h"
#include "win32/user/WindowPos.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

// Accepts null, so lookups can be passed straight in. Windows owned by the leaving one are refused
// as well as hidden, disabled or dying ones.
bool CanBeActivated(const Window* w, HWND leaving) {
  return w && w->handle != leaving && !w->destroying && (w->style & WS_VISIBLE) &&
         !(w->style & WS_DISABLED) && !(w->owner == leaving);
}

// Who becomes active when `leaving` stops being so: its owner if it can, else the frontmost
// other top-level window.
HWND Successor(const DesktopState& d, const Window& leaving) {
  if (const Window* o = d.windows.Find(leaving.owner); CanBeActivated(o, leaving.handle))
    return o->handle;
  for (HWND h : d.topLevels)
    if (CanBeActivated(d.windows.Find(h), leaving.handle)) return h;
  return nullptr;
}

bool FocusInside(const DesktopState& d, HWND ancestor) {
  const Window* f = d.windows.Find(d.focus);
  return f && IsSelfOrAncestor(d, ancestor, *f);
}

}  // namespace

// Takes capture, scroll tracking, focus and activation, in that order, from a window and what is
// inside it. Each step can run window procedures that destroy windows, so handles are looked up
// again between steps instead of keeping pointers.
void MoveInputAwayFrom(DesktopState& d, HWND hwnd) {
  Window* w = d.windows.Find(hwnd);
  if (!w) return;
  if (const Window* c = d.windows.Find(d.capture); c && IsSelfOrAncestor(d, hwnd, *c))
    ReleaseCapture();
  if (const Window* t = d.windows.Find(d.tracking.hwnd); t && IsSelfOrAncestor(d, hwnd, *t))
    CancelScrollTracking(d);
  if (FocusInside(d, hwnd)) {
    w = d.windows.Find(hwnd);
    const Window* parent = w ? ParentOf(d, *w) : nullptr;
    // A parent that is dying or not visible up its whole chain cannot take the focus; then no
    // window has it.
    const bool parentTakesIt = parent && !parent->destroying && IsVisibleChain(d, *parent);
    SetFocus(parentTakesIt ? parent->handle : nullptr);
  }
  w = d.windows.Find(hwnd);
  if (w && d.active == hwnd) ActivateTopLevel(d, Successor(d, *w), WA_ACTIVE);
}

// Accepts a child too and activates its root; a null handle leaves no window active. The new
// active window is recorded before any message goes out, so nested calls see the change and do not
// repeat it.
void ActivateTopLevel(DesktopState& d, HWND topLevel, WORD how) {
  Window* next = d.windows.Find(topLevel);
  if (next) topLevel = RootOf(d, *next).handle;
  const HWND old = d.active;
  if (old == topLevel) return;
  d.active = topLevel;
  if (d.windows.Find(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(topLevel));
    // Checked only now, since the handlers above may have moved the focus already. It is cleared
    // before WM_KILLFOCUS, so a focus set by that handler is not overwritten.
    if (FocusInside(d, old)) {
      const HWND lost = d.focus;
      d.focus = nullptr;
      SendMessageA(lost, WM_KILLFOCUS, 0, 0);
    }
  }
  next = d.windows.Find(topLevel);
  // A handler may have destroyed the new window or activated another one; in that case the nested
  // call has the last word.
  if (!next || d.active != topLevel) return;
  BringToFront(d, *next);
  SendMessageA(topLevel, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(topLevel, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  if (d.active == topLevel)
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, topLevel, OBJID_WINDOW, CHILDID_SELF);
}

}  // namespace win32::user

using namespace win32::user;

HWND SetFocus(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d) return nullptr;
  const HWND old = d->focus;
  if (!hwnd) {
    if (old) {
      SendMessageA(old, WM_KILLFOCUS, 0, 0);
      // The handler may have given the focus to another window, which then keeps it.
      if (d->focus == old) d->focus = nullptr;
    }
    return old;
  }
  Window* w = d->windows.Find(hwnd);
  if (!w || w->destroying) return nullptr;
  if (old == hwnd) return old;
  const HWND root = RootOf(*d, *w).handle;
  // Activation runs handlers, and DefWindowProcA answers WM_ACTIVATE by focusing the root. So the
  // window may be gone, or may already have the focus with its messages sent.
  if (d->active != root) {
    ActivateTopLevel(*d, root, WA_ACTIVE);
    if (!d->windows.Find(hwnd)) return nullptr;
    if (d->focus == hwnd) return old;
  }
  // Read again, as activation may have changed it. When a child in an inactive window is focused,
  // the root often has the focus by now and is the one told it loses it, while the caller still
  // gets the earlier holder.
  const HWND losing = d->focus;
  if (losing) {
    SendMessageA(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    w = d->windows.Find(hwnd);
    if (!w || w->destroying) return old;
  }
  d->focus = hwnd;
  SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
  // A WM_SETFOCUS handler may pass the focus on; the event is then left to that nested call.
  if (d->focus == hwnd) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, CHILDID_SELF);
  return old;
}

HWND GetFocus() {
  DesktopState* d = CurrentState();
  return d ? d->focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w || w->destroying) return nullptr;
  const HWND old = d->active;
  ActivateTopLevel(*d, hwnd, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  DesktopState* d = CurrentState();
  return d ? d->active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

HWND SetCapture(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d || !d->windows.Find(hwnd)) return nullptr;
  const HWND old = d->capture;
  // Set before the old holder is told, so its handler already sees the new one.
  d->capture = hwnd;
  if (old && old != hwnd) {
    if (d->tracking.hwnd == old) CancelScrollTracking(*d);
    SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

HWND GetCapture() {
  DesktopState* d = CurrentState();
  return d ? d->capture : nullptr;
}

BOOL ReleaseCapture() {
  DesktopState* d = CurrentState();
  if (!d) return FALSE;
  const HWND old = d->capture;
  if (!old) return TRUE;
  // Cleared first, so that a handler calling ReleaseCapture again returns at the null check
  // instead of recursing.
  d->capture = nullptr;
  if (d->tracking.hwnd == old) CancelScrollTracking(*d);
  SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

SHORT GetKeyState(int vk) {
  DesktopState* d = CurrentState();
  if (!d || vk < 0 || vk > 255) return 0;
  const BYTE k = d->keys[static_cast<std::size_t>(vk)];
  // The down bit moves to the sign bit, so callers can test for a negative result: 0x81 gives
  // 0x8001, down and toggled, and 0x01 gives 1.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

BOOL GetKeyboardState(PBYTE state) {
  DesktopState* d = CurrentState();
  if (!d || !state) return FALSE;
  std::copy(d->keys.begin(), d->keys.end(), state);
  return TRUE;
}

// Only the high (down) and low (toggled) bits mean anything; the rest are kept as given, as
// GetKeyboardState hands them back.
BOOL SetKeyboardState(const BYTE* state) {
  DesktopState* d = CurrentState();
  if (!d || !state) return FALSE;
  // The caller must supply all 256 bytes. GetAsyncKeyState reads a separate table and is not
  // affected.
  std::copy(state, state + d->keys.size(), d->keys.begin());
  return TRUE;
}

SHORT GetAsyncKeyState(int vk) {
  DesktopState* d = CurrentState();
  if (!d || vk < 0 || vk > 255) return 0;
  // Only the down bit is reported; the low bit stays 0.
  return static_cast<SHORT>((d->asyncKeys[static_cast<std::size_t>(vk)] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT pt) {
  DesktopState* d = CurrentState();
  if (!d || !pt) return FALSE;
  *pt = d->cursor;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  DesktopState* d = CurrentState();
  if (!d) return nullptr;
  const HCURSOR old = d->cursorShape;
  d->cursorShape = cursor;
  return old;
}

// System cursors are named by their resource numbers; the number itself serves as the handle
// (never a valid GDI handle, and nothing here draws cursors).
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  // A number in this range comes back as the handle: 32512 gives 32512. The address of a string
  // name lies above it and gives null.
  return id >= 32512 && id < 32768 ? reinterpret_cast<HCURSOR>(id) : nullptr;
}

UINT GetDoubleClickTime() {
  return 500;
}
