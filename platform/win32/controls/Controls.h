// The built-in window classes: "LISTBOX", "BUTTON" (check boxes and push buttons), "COMBOBOX"
// (drop-down lists) with its popup list "ComboLBox", and the message box window behind
// MessageBoxA.
#pragma once

namespace win32::controls {

// Registers the built-in classes on the current desktop (a no-op for classes it already has)
// and makes itself the window layer's provider of built-in classes, so that every later desktop
// registers them the first time one of their names is looked up. Programs call it once at
// start-up, before or after creating their Desktop.
void RegisterControlClasses();

}  // namespace win32::controls
