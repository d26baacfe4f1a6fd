// How outside events reach the window layer: a host (or a test, or a tool) injects mouse and
// keyboard input at screen points; the message loop turns each event into window messages when
// it is read, as a real input queue does (hit testing, capture, focus and the key state apply at
// that moment, so a batch of injected events behaves like the same events typed one by one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win32/WinUser.h"

namespace win32::user {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseDown(MouseButton button, POINT screen);
void InjectMouseUp(MouseButton button, POINT screen);
// The pointer left the desktop's windows (to another program's, or off the screen): windows
// tracking it (TrackMouseEvent) hear WM_MOUSELEAVE.
void InjectMouseOutside();
// `delta` in WHEEL_DELTA units (120 = one notch away from the user). Goes to the focus window.
void InjectMouseWheel(int delta, POINT screen);

// `text` is what TranslateMessage turns the key press into: nullopt derives it from the key
// (letters, digits, space, Enter, Tab, Backspace, Escape, with Shift and Caps Lock); "" gives no
// character, for hosts that deliver typed text separately through InjectChar.
void InjectKeyDown(int vk, std::optional<std::string> text = std::nullopt);
void InjectKeyUp(int vk);
void InjectChar(unsigned char ch);  // a WM_CHAR to the focus window

// The user asked to close a top-level window (the title bar's close button): WM_CLOSE.
void InjectCloseRequest(HWND topLevel);
// The host's window gained or lost the system's focus.
void InjectActivate(HWND topLevel);
void InjectDeactivate();

// The desktop's clipboard may have changed (another program copied): clipboard listeners hear of
// it when the text differs from what the window layer knows.
void NotifyClipboardChanged();

enum class RunResult : std::uint8_t {
  Idle,     // every message and paint was handled
  Quit,     // WM_QUIT was read (PostQuitMessage); it is consumed
  Runaway,  // a window kept generating work (e.g. WM_PAINT that never validates); stopped
};

// Reads and dispatches messages (and the paints they cause) until nothing is left, then presents
// the dirty pixels. With `dialog`, messages pass through IsDialogMessageA(dialog) first.
RunResult RunUntilIdle(HWND dialog = nullptr);

}  // namespace win32::user
