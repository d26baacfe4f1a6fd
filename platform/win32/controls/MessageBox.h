// MessageBoxA's window: a modal top-level window of class "#32770" sized to its text (wrapped
// at kMessageTextWidth pixels), with an icon and a row of push buttons, centred on its owner's
// top-level window (on the screen without one). While it runs its own message loop the owner is
// disabled; it is enabled and activated again before MessageBoxA returns.
//
// Answers: the id of the button pressed (a click, Space, or Enter on the focused or default
// button). Escape and the caption's close button answer IDCANCEL when there is a Cancel button
// and IDOK for a lone OK button; otherwise they do nothing. A NULL caption shows "Error".
// MB_DEFBUTTON2..4 (0x100, 0x200, 0x300) choose the default button. WM_QUIT (or a host that can
// deliver nothing more) ends the box as Escape would, or with 0 when Escape does nothing, and is
// posted again for the caller's loop. Without a desktop MessageBoxA fails with 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/WinUser.h"

namespace win32::controls {

constexpr int kMessageTextWidth = 360;

// What a message box shows, as handed to the hook.
struct MessageBoxRequest {
  HWND box = nullptr;
  HWND owner = nullptr;  // the top-level window disabled meanwhile, or null
  std::string text;
  std::string caption;
  UINT type = MB_OK;
};

// Called once a box is shown, before it waits for input. An answer other than 0 closes the box
// at once with that result; 0 lets it run its message loop (the hook may queue input first,
// e.g. a press of Enter). Tests and tools use it to find and answer message boxes.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
// Installs `hook` for the current desktop (an empty one removes it; a new desktop has none) and
// answers the one it replaces. Without a desktop (and none started on first use) it does nothing.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The box's geometry, client coordinates, for a text of `textSize` pixels.
struct MessageBoxLayout {
  SIZE client{};
  POINT icon{};  // top-left corner of the 32 x 32 icon, when there is one
  RECT text{};
  RECT buttonBand{};  // themed: the grey strip holding the buttons; empty in the classic look
  std::vector<RECT> buttons;
};
MessageBoxLayout LayoutMessageBox(SIZE textSize, bool hasIcon, int buttonCount, bool themed);

LRESULT MessageBoxWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32::controls
