// Window classes. The built-in classes (LISTBOX, BUTTON, COMBOBOX...) live in a layer above this
// one; that layer installs a provider once, and each desktop calls it the first time a class
// name is not found. The provider registers its classes with RegisterClassExA, so they belong to
// the current desktop like any other class.
#pragma once

#include <memory>

#include "win32/user/Window.h"

namespace win32::user {

using SystemClassProvider = void (*)();
void SetSystemClassProvider(SystemClassProvider provider);  // null removes it

// What the built-in classes keep for a window is freed at WM_NCDESTROY. A window removed without
// messages (the program has ended, or its destruction failed) would keep it for ever: the layer
// of the built-in classes installs this once, and the window layer calls it for every window it
// removes, with the window's class procedure. A window whose state is already gone is no work.
using SystemWindowRelease = void (*)(HWND hwnd, WNDPROC classProc);
void SetSystemWindowRelease(SystemWindowRelease release);
SystemWindowRelease GetSystemWindowRelease();

struct DesktopState;
// The class named by `name` (a string, or an atom as MAKEINTATOM); asks the provider once per
// desktop when it is missing. Null when there is no such class.
std::shared_ptr<WindowClass> FindClass(DesktopState& d, LPCSTR name);

}  // namespace win32::user
