// Input at points relative to a window, for tests and tools: the screen points are worked out
// from where the window is now, then injected like a host would.
#pragma once

#include <string>

#include "win32/user/Input.h"

namespace win32::headless {

// `client` is relative to the window's client area.
void MoveMouseTo(HWND hwnd, POINT client);
void MouseDownAt(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);
void MouseUpAt(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);
// Move, press and release.
void ClickAt(HWND hwnd, POINT client, user::MouseButton button = user::MouseButton::Left);
void WheelAt(HWND hwnd, POINT client, int delta);

// Key down then up; the character it types comes from TranslateMessage.
void PressKey(int vk);
// Each character as a WM_CHAR to the focus window.
void TypeText(const std::string& text);

}  // namespace win32::headless
