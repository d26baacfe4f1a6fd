/*
 * Turns client points into screen points and passes them to the window layer's injection calls;
 * keys and characters go there without a point.
 */
#include "host/headless/HeadlessInput.h"

namespace win32::headless {

namespace {

POINT OnScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

}  // namespace

void MoveMouseTo(HWND hwnd, POINT client) {
  user::InjectMouseMove(OnScreen(hwnd, client));
}

void MouseDownAt(HWND hwnd, POINT client, user::MouseButton button) {
  user::InjectMouseDown(button, OnScreen(hwnd, client));
}

void MouseUpAt(HWND hwnd, POINT client, user::MouseButton button) {
  user::InjectMouseUp(button, OnScreen(hwnd, client));
}

void ClickAt(HWND hwnd, POINT client, user::MouseButton button) {
  // Worked out once, so that press and release share one screen point even if the window moves in
  // between.
  const POINT at = OnScreen(hwnd, client);
  user::InjectMouseMove(at);
  user::InjectMouseDown(button, at);
  user::InjectMouseUp(button, at);
}

void WheelAt(HWND hwnd, POINT client, int delta) {
  user::InjectMouseWheel(delta, OnScreen(hwnd, client));
}

void PressKey(int vk) {
  user::InjectKeyDown(vk);
  user::InjectKeyUp(vk);
}

void TypeText(const std::string& text) {
  // Without the cast a byte such as 0xE9 would arrive as -23 where char is signed.
  for (char c : text) user::InjectChar(static_cast<unsigned char>(c));
}

}  // namespace win32::headless
