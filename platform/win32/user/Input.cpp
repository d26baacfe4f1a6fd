#include "win32/user/Input.h"

#include "win32/user/Focus.h"
#include "win32/user/InputQueue.h"
#include "win32/user/Paint.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

void Enqueue(RawInput e) {
  DesktopState* d = CurrentState();
  if (!d) return;
  e.time = d->host ? d->host->Now() : 0;
  ApplyKeyChange(d->asyncKeys, e);
  const bool mouse = e.kind == RawInput::Kind::MouseMove || e.kind == RawInput::Kind::MouseDown ||
                     e.kind == RawInput::Kind::MouseUp || e.kind == RawInput::Kind::Wheel;
  if (mouse) d->cursor = e.pt;
  d->input.push_back(std::move(e));
}

RawInput Mouse(RawInput::Kind kind, MouseButton button, POINT screen) {
  RawInput e;
  e.kind = kind;
  e.button = button;
  e.pt = screen;
  return e;
}

}  // namespace

void InjectMouseMove(POINT screen) {
  Enqueue(Mouse(RawInput::Kind::MouseMove, MouseButton::Left, screen));
}

void InjectMouseDown(MouseButton button, POINT screen) {
  Enqueue(Mouse(RawInput::Kind::MouseDown, button, screen));
}

void InjectMouseUp(MouseButton button, POINT screen) {
  Enqueue(Mouse(RawInput::Kind::MouseUp, button, screen));
}

void InjectMouseWheel(int delta, POINT screen) {
  RawInput e = Mouse(RawInput::Kind::Wheel, MouseButton::Left, screen);
  e.delta = delta;
  Enqueue(std::move(e));
}

void InjectKeyDown(int vk, std::optional<std::string> text) {
  RawInput e;
  e.kind = RawInput::Kind::KeyDown;
  e.vk = vk & 0xFF;
  e.text = std::move(text);
  Enqueue(std::move(e));
}

void InjectKeyUp(int vk) {
  RawInput e;
  e.kind = RawInput::Kind::KeyUp;
  e.vk = vk & 0xFF;
  Enqueue(std::move(e));
}

void InjectChar(unsigned char ch) {
  RawInput e;
  e.kind = RawInput::Kind::Char;
  e.ch = ch;
  Enqueue(std::move(e));
}

void InjectCloseRequest(HWND topLevel) {
  RawInput e;
  e.kind = RawInput::Kind::Close;
  e.hwnd = topLevel;
  Enqueue(std::move(e));
}

void InjectActivate(HWND topLevel) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(topLevel) : nullptr;
  if (w && !w->destroying) ActivateTopLevel(*d, RootOf(*d, *w).handle, WA_ACTIVE);
}

void InjectDeactivate() {
  if (DesktopState* d = CurrentState()) ActivateTopLevel(*d, nullptr, WA_INACTIVE);
}

RunResult RunUntilIdle(HWND dialog) {
  // Far more than any real burst of work; reaching it means something regenerates forever.
  constexpr int kLimit = 100000;
  MSG msg;
  for (int n = 0; n < kLimit; ++n) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (DesktopState* d = CurrentState()) PresentDirty(*d);
      return RunResult::Idle;
    }
    if (msg.message == WM_QUIT) {
      if (DesktopState* d = CurrentState()) PresentDirty(*d);
      return RunResult::Quit;
    }
    if (dialog && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (DesktopState* d = CurrentState()) PresentDirty(*d);
  return RunResult::Runaway;
}

}  // namespace win32::user
