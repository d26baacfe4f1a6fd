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

struct DesktopState;
// The class named by `name` (a string, or an atom as MAKEINTATOM); asks the provider once per
// desktop when it is missing. Null when there is no such class.
std::shared_ptr<WindowClass> FindClass(DesktopState& d, LPCSTR name);

}  // namespace win32::user
