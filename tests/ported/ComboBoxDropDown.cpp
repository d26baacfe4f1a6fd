// A drop-down list combo box as a ported program sees it: the extended interface and the keys
// that open its list, the dropped list's width and rectangle, and the list closing when the
// focus leaves, each with the notifications its owner receives.
#include <win32/Win32.h>

#include <string>
#include <vector>

#include "PortedCheck.h"

namespace {

using ported::Pump;

HWND g_combo = nullptr;
std::vector<WORD> g_codes;  // the combo box's notifications, CBN_SETFOCUS left out

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == g_combo &&
      HIWORD(wParam) != CBN_SETFOCUS) {
    g_codes.push_back(HIWORD(wParam));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CB(UINT msg, WPARAM w = 0, LPARAM l = 0) {
  return SendMessageA(g_combo, msg, w, l);
}

void Key(int vk, bool alt = false) {
  const LPARAM altBit = alt ? (LPARAM{1} << 29) : 0;
  SendMessageA(g_combo, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), 1 | altBit);
  Pump();
}

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string Names(const std::vector<WORD>& codes) {
  static const char* const kNames[] = {"?",         "SELCHANGE",  "DBLCLK",      "SETFOCUS",
                                       "KILLFOCUS", "EDITCHANGE", "EDITUPDATE",  "DROPDOWN",
                                       "CLOSEUP",   "SELENDOK",   "SELENDCANCEL"};
  std::string s;
  for (WORD c : codes) s += std::string(s.empty() ? "" : " ") + (c <= 10 ? kNames[c] : "?");
  return "[" + s + "]";
}

// Compares the notifications since the last check, then starts afresh.
void CheckCodes(const std::vector<WORD>& expected, const std::string& what) {
  ported::Check(g_codes == expected, what, Names(g_codes) + ", expected " + Names(expected));
  g_codes.clear();
}

// The dropped list: a top-level "ComboLBox" window owned by the combo box's top-level window.
HWND DropList(HWND owner) {
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassNameA(h, name, sizeof name);
    if (std::string(name) == "ComboLBox" && GetWindow(h, GW_OWNER) == owner) return h;
  }
  return nullptr;
}

}  // namespace

int main() {
  const HWND owner = ported::MakeOwner("ComboOwner", "Combo", OwnerProc, 360, 240);
  g_combo = CreateWindowExA(
      0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 20, 20, 120, 200,
      owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)), nullptr, nullptr);
  const HWND button =
      CreateWindowExA(0, "BUTTON", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 20, 80, 24,
                      owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(6)), nullptr, nullptr);
  ported::Check(owner && g_combo && button, "the windows are made");
  if (!owner || !g_combo || !button) return ported::Verdict("ComboBoxDropDown");
  for (const char* s : {"Red", "Green", "Blue"}) CB(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  CB(CB_SETCURSEL, 0);
  SetFocus(g_combo);
  Pump();
  g_codes.clear();

  // The default interface: F4 toggles, Down steps the closed box's selection.
  ported::CheckEq(CB(CB_GETEXTENDEDUI), FALSE, "CB_GETEXTENDEDUI starts FALSE");
  Key(VK_DOWN);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), FALSE, "Down leaves the list closed");
  ported::CheckEq(CB(CB_GETCURSEL), 1, "Down steps the selection");
  CheckCodes({CBN_SELENDOK, CBN_SELCHANGE}, "Down on the closed box");
  Key(VK_F4);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), TRUE, "F4 opens the list");
  Key(VK_F4);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), FALSE, "F4 closes it again");
  CheckCodes({CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}, "F4 twice");

  // The extended interface: F4 is off, Down opens.
  ported::CheckEq(CB(CB_SETEXTENDEDUI, TRUE), CB_OKAY, "CB_SETEXTENDEDUI TRUE");
  ported::CheckEq(CB(CB_GETEXTENDEDUI), TRUE, "CB_GETEXTENDEDUI after it");
  Key(VK_F4);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), FALSE, "extended: F4 does nothing");
  Key(VK_DOWN);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), TRUE, "extended: Down opens the list");
  ported::CheckEq(CB(CB_GETCURSEL), 1, "extended: opening keeps the selection");
  Key(VK_UP, true);
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), FALSE, "extended: Alt+Up closes it");
  CheckCodes({CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}, "extended: F4, Down, Alt+Up");
  CB(CB_SETEXTENDEDUI, FALSE);

  // The dropped width: never less than the combo box's 120 pixels.
  struct Width {
    const char* what;
    UINT msg;
    WPARAM w;
    LRESULT expected;
  };
  const Width widths[] = {
      {"CB_GETDROPPEDWIDTH at first: the combo box's", CB_GETDROPPEDWIDTH, 0, 120},
      {"CB_SETDROPPEDWIDTH 200", CB_SETDROPPEDWIDTH, 200, 200},
      {"CB_SETDROPPEDWIDTH 50: the combo box's", CB_SETDROPPEDWIDTH, 50, 120},
      {"CB_SETDROPPEDWIDTH 0x8000 refused", CB_SETDROPPEDWIDTH, 0x8000, CB_ERR},
      {"CB_GETDROPPEDWIDTH after the refusal", CB_GETDROPPEDWIDTH, 0, 120},
      {"CB_SETDROPPEDWIDTH 220", CB_SETDROPPEDWIDTH, 220, 220},
  };
  for (const Width& w : widths) ported::CheckEq(CB(w.msg, w.w), w.expected, w.what);

  RECT field{}, dropped{}, list{};
  GetWindowRect(g_combo, &field);
  ported::CheckEq(CB(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)), TRUE,
                  "CB_GETDROPPEDCONTROLRECT");
  Key(VK_F4);
  const HWND listWindow = DropList(owner);
  ported::Check(listWindow && IsWindowVisible(listWindow), "the dropped list shows");
  GetWindowRect(listWindow, &list);
  ported::CheckEq(list.left, field.left, "the list starts at the combo box's left edge");
  ported::CheckEq(list.right - list.left, 220, "the list is as wide as CB_SETDROPPEDWIDTH said");
  const RECT together{field.left, field.top, field.left + 220, list.bottom};
  ported::Check(EqualRect(&dropped, &together) != FALSE,
                "CB_GETDROPPEDCONTROLRECT is the field and the list together",
                Str(dropped) + ", expected " + Str(together));

  // The focus leaving closes the list first, as a cancel.
  Key(VK_DOWN);  // moves the selection while open: the cancel takes it back
  g_codes.clear();
  SetFocus(button);
  Pump();
  ported::CheckEq(CB(CB_GETDROPPEDSTATE), FALSE, "the focus leaving closes the list");
  ported::Check(!IsWindowVisible(listWindow), "the list is hidden once the focus leaves");
  ported::CheckEq(CB(CB_GETCURSEL), 1, "the cancel restores the selection");
  CheckCodes({CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP, CBN_KILLFOCUS},
             "the focus leaving while dropped");

  DestroyWindow(owner);
  Pump();
  return ported::Verdict("ComboBoxDropDown");
}
