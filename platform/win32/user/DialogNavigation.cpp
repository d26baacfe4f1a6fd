// IsDialogMessageA: keyboard navigation between the controls of a dialog-like window. Tab and
// Shift+Tab walk the WS_TABSTOP controls in z-order (descending into WS_EX_CONTROLPARENT
// children), arrows move within a WS_GROUP group, Enter and Escape press the default and cancel
// buttons; hidden and disabled controls are skipped; a control keeps keys it claims through
// WM_GETDLGCODE.
#include <algorithm>
#include <vector>

#include "win32/user/DesktopState.h"
#include "win32/user/WindowTree.h"

using namespace win32::user;

namespace {

// The dialog's controls in navigation order: visible, enabled, control parents opened up.
void CollectControls(const DesktopState& d, const Window& container, std::vector<HWND>& out) {
  for (HWND h : container.children) {
    const Window* c = d.windows.Find(h);
    if (!c || !(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
    if (c->exStyle & WS_EX_CONTROLPARENT)
      CollectControls(d, *c, out);
    else
      out.push_back(h);
  }
}

// Index in `controls` of `from` or of the control that contains it; -1 if none.
int IndexOf(const DesktopState& d, const std::vector<HWND>& controls, HWND from) {
  const Window* w = d.windows.Find(from);
  for (std::size_t i = 0; w && i < controls.size(); ++i)
    if (IsSelfOrAncestor(d, controls[i], *w)) return static_cast<int>(i);
  return -1;
}

bool HasStyle(const DesktopState& d, HWND h, DWORD bit) {
  const Window* w = d.windows.Find(h);
  return w && (w->style & bit);
}

HWND NextTabStop(const DesktopState& d, const std::vector<HWND>& controls, HWND from,
                 bool backward) {
  const int n = static_cast<int>(controls.size());
  const int start = IndexOf(d, controls, from);
  for (int step = 1; step <= n; ++step) {
    int i;
    if (start < 0)
      i = backward ? n - step : step - 1;
    else
      i = ((start + (backward ? -step : step)) % n + n) % n;
    if (HasStyle(d, controls[static_cast<std::size_t>(i)], WS_TABSTOP))
      return controls[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// The next control of `from`'s group (a group runs from a WS_GROUP control to the next one),
// wrapping at the group's ends.
HWND NextInGroup(const DesktopState& d, const std::vector<HWND>& controls, HWND from,
                 bool backward) {
  const int at = IndexOf(d, controls, from);
  if (at < 0) return nullptr;
  int first = at;
  while (first > 0 && !HasStyle(d, controls[static_cast<std::size_t>(first)], WS_GROUP)) --first;
  int end = at + 1;
  while (end < static_cast<int>(controls.size()) &&
         !HasStyle(d, controls[static_cast<std::size_t>(end)], WS_GROUP))
    ++end;
  const int size = end - first;
  const int i = first + ((at - first + (backward ? -1 : 1)) % size + size) % size;
  return controls[static_cast<std::size_t>(i)];
}

HWND DefaultButton(const std::vector<HWND>& controls) {
  for (HWND h : controls)
    if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return h;
  return nullptr;
}

void Command(HWND dialog, int id, HWND control) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
}

// Handles a navigation key; false for keys the dialog leaves to the control.
bool Navigate(DesktopState& d, HWND dialog, MSG& msg) {
  const LRESULT code =
      SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & DLGC_WANTMESSAGE) return false;
  const Window* dlg = d.windows.Find(dialog);
  if (!dlg) return false;
  std::vector<HWND> controls;
  CollectControls(d, *dlg, controls);
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      if (HWND next = NextTabStop(d, controls, msg.hwnd, GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      const bool backward = msg.wParam == VK_LEFT || msg.wParam == VK_UP;
      if (HWND next = NextInGroup(d, controls, msg.hwnd, backward)) {
        SetFocus(next);
        if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
          SendMessageA(next, BM_CLICK, 0, 0);
      }
      return true;
    }
    case VK_RETURN: {
      HWND button =
          (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? msg.hwnd : DefaultButton(controls);
      Command(dialog, button ? GetDlgCtrlID(button) : IDOK, button);
      return true;
    }
    case VK_ESCAPE:
      Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return true;
    default:
      return false;
  }
}

}  // namespace

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  DesktopState* d = CurrentState();
  if (!d || !msg || !d->windows.Find(dialog)) return FALSE;
  const Window* target = d->windows.Find(msg->hwnd);
  if (!target || !IsSelfOrAncestor(*d, dialog, *target)) return FALSE;
  if (msg->message == WM_KEYDOWN && Navigate(*d, dialog, *msg)) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
