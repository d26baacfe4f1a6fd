#include "win32/controls/Controls.h"

#include "win32/Win32.h"
#include "win32/WinUser.h"
#include "win32/controls/Button.h"
#include "win32/controls/ComboBox.h"
#include "win32/controls/ControlInstance.h"
#include "win32/controls/ListBox.h"
#include "win32/controls/MessageBox.h"
#include "win32/user/WindowClass.h"

namespace win32::controls {

namespace {

void Register(const char* name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kControlExtraBytes;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);  // fails harmlessly when the class exists
}

// Only windows of the classes above keep a control's state in their extra bytes.
void ReleaseControlWindow(HWND hwnd, WNDPROC classProc) {
  if (classProc == ListBoxProc || classProc == ButtonProc || classProc == ComboBoxProc)
    ReleaseUnheard(hwnd);
}

HBRUSH SystemBrush(int index) {
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1));
}

}  // namespace

void RegisterControlClasses() {
  user::SetSystemClassProvider(&RegisterControlClasses);
  user::SetSystemWindowRelease(&ReleaseControlWindow);
  Register(WC_LISTBOXA, ListBoxProc, CS_DBLCLKS, SystemBrush(COLOR_WINDOW));
  Register(WC_BUTTONA, ButtonProc, CS_DBLCLKS, SystemBrush(COLOR_BTNFACE));
  Register(WC_COMBOBOXA, ComboBoxProc, CS_DBLCLKS, SystemBrush(COLOR_WINDOW));
  // The drop-down list of combo boxes: a list box in a popup with a shadow.
  Register("ComboLBox", ListBoxProc, CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW,
           SystemBrush(COLOR_WINDOW));
  Register("#32770", MessageBoxWindowProc, CS_SAVEBITS, SystemBrush(COLOR_BTNFACE));
}

}  // namespace win32::controls
