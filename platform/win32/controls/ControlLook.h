// How the built-in controls draw their parts, in the two looks: themed (flat, as common controls
// 6 draw: light grey one-pixel borders, a flat check box, a chevron on drop-down lists, the
// highlight blue) when the program asks for visual styles, classic 3-D (sunken and raised
// edges) otherwise. Pure drawing on a DC; the controls decide what state to draw.
#pragma once

#include <string>

#include "win32/Win32.h"
#include "win32/WinUser.h"

namespace win32::controls {

// Whether the themed look is on (the window layer's switch, win32::user::SetVisualStyles).
bool Themed();

// The background brush a control's owner chooses with WM_CTLCOLORxxx (which may also set the
// DC's text and background colours); the system colour `fallback` when it answers nothing
// usable.
HBRUSH AskControlBrush(HWND owner, UINT message, HDC dc, HWND control, int fallback);

// The control's font, or the default GUI font when it has none.
HGDIOBJ FontOrDefault(HFONT font);

void FillSolid(HDC dc, const RECT& rc, COLORREF color);
void FrameSolid(HDC dc, const RECT& rc, COLORREF color);  // a one-pixel frame inside rc

// The check box square, 13 x 13 at 96 DPI; at the screen's density, as every glyph here is
// drawn.
constexpr int kCheckBoxSize = 13;
int CheckBoxSize();
struct CheckGlyph {
  WPARAM check = BST_UNCHECKED;  // BST_CHECKED, BST_INDETERMINATE
  bool pushed = false;           // the button is held down
  bool disabled = false;
};
void DrawCheckBoxGlyph(HDC dc, POINT topLeft, const CheckGlyph& glyph, bool themed);

struct ButtonFace {
  bool pushed = false;
  bool isDefault = false;  // the button Enter presses
  bool focused = false;
  bool disabled = false;
};
// Draws a push button's face over `rc` and answers the rectangle its text goes in.
RECT DrawPushButtonFace(HDC dc, const RECT& rc, const ButtonFace& face, bool themed);

// Control text with & prefixes, in `color`, or greyed (etched in the classic look) when
// disabled. Answers DrawTextA's result.
int DrawControlText(HDC dc, const std::string& text, RECT rc, UINT format, COLORREF color,
                    bool disabled, bool themed);

// A drop-down list's button with its arrow (classic: a raised 3-D button with a black
// triangle; themed: a chevron on the control's own face).
void DrawDropButton(HDC dc, const RECT& rc, bool pushed, bool disabled, bool themed);

}  // namespace win32::controls
