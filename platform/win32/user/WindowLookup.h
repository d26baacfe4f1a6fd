// The window record a handle names, inline, for code that asks once for every message it routes:
// the built-in controls finding their state, the class library finding its control. One indexed
// load of the handle table with its generation check, without GetWindowLongPtrA's call and its
// switch over the field asked for. Internal to the platform, like the record itself: programs use
// GetWindowLongPtrA.
#pragma once

#include <cstring>

#include "win32/user/DesktopState.h"

namespace win32::user {

// Null for null, stale or foreign handles, and while no desktop is current.
inline const Window* LiveWindow(HWND hwnd) {
  DesktopState* d = CurrentState();
  return d ? d->windows.Find(hwnd) : nullptr;
}

// As GetWindowLongPtrA(hwnd, GWLP_USERDATA).
inline LONG_PTR WindowUserData(HWND hwnd) {
  const Window* w = LiveWindow(hwnd);
  return w ? w->userData : 0;
}

// As GetWindowLongPtrA(hwnd, offset) for the window's extra bytes: 0 when they do not reach.
inline LONG_PTR WindowExtraPointer(HWND hwnd, int offset) {
  const Window* w = LiveWindow(hwnd);
  LONG_PTR value = 0;
  if (w && offset >= 0 && static_cast<std::size_t>(offset) + sizeof value <= w->extraBytes.size())
    std::memcpy(&value, w->extraBytes.data() + offset, sizeof value);
  return value;
}

// As GetParent: a child's parent, a popup's owner, else none.
inline HWND ParentOf(const Window& w) {
  if (w.parent) return w.parent;
  return (w.style & WS_POPUP) ? w.owner : nullptr;
}

// As GetDlgCtrlID: the identifier of a child window, 0 for a top-level one.
inline int DialogIdOf(const Window& w) {
  return w.parent ? static_cast<int>(w.id) : 0;
}

}  // namespace win32::user
