/*
 * Puts input from outside into the current desktop's queue and pumps messages until none are left.
 * Mouse, key, character and close events become a RawInput that Enqueue stamps and appends; they
 * turn into window messages only when the message loop reads them. Activation changes skip the
 * queue and act at once. SendInput goes through the same Inject functions, so its events share the
 * queue's order and the cursor and key state.
 */
#include "win32/user/Input.h"

#include "win32/user/Focus.h"
#include "win32/user/InputQueue.h"
#include "win32/user/Paint.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

// Drops the event when there is no current desktop. asyncKeys and the cursor change here, at
// injection, so they can be ahead of the messages a program has read so far.
void Enqueue(RawInput e) {
  DesktopState* d = CurrentState();
  if (!d) return;
  e.time = d->host ? d->host->Now() : 0;
  ApplyKeyChange(d->asyncKeys, e);
  const bool mouse = e.kind == RawInput::Kind::MouseMove || e.kind == RawInput::Kind::MouseDown ||
                     e.kind == RawInput::Kind::MouseUp || e.kind == RawInput::Kind::Wheel;
  if (mouse) {
    d->cursor = e.pt;
    d->cursorOutside = false;
  }
  // Not counted as a mouse event above, so the last cursor position is kept; the next mouse event
  // clears the flag.
  if (e.kind == RawInput::Kind::MouseOutside) d->cursorOutside = true;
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

void InjectMouseOutside() {
  RawInput e;
  e.kind = RawInput::Kind::MouseOutside;
  if (DesktopState* d = CurrentState()) e.pt = d->cursor;
  Enqueue(std::move(e));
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
  // Keeps the code within 0 to 255, so 0x141 becomes 0x41. InjectKeyUp masks the same way, so a
  // release matches its press.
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

// Takes effect before any events still waiting in the queue. A child's handle activates its root
// window; an unknown handle or a window being destroyed is ignored.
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
    // Checked before dispatching, as WM_QUIT belongs to no window. Messages behind it stay queued
    // for the next call.
    if (msg.message == WM_QUIT) {
      if (DesktopState* d = CurrentState()) PresentDirty(*d);
      return RunResult::Quit;
    }
    // A message the dialog has handled must not be dispatched a second time; it still counts
    // towards kLimit.
    if (dialog && IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (DesktopState* d = CurrentState()) PresentDirty(*d);
  return RunResult::Runaway;
}

}  // namespace win32::user

namespace {

using win32::user::MouseButton;

// Needs a current desktop, which SendInput checks first. The move is queued before buttons and
// wheel, so those happen at the new position.
void SendMouse(const MOUSEINPUT& mi) {
  win32::user::DesktopState* d = win32::user::CurrentState();
  POINT at = d->cursor;
  if (mi.dwFlags & MOUSEEVENTF_MOVE) {
    if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
      // Absolute positions are normalized: 0 to 65535 across the screen.
      const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
      // On a screen 1920 wide, 32768 gives 960 and 65535 gives 1919, the last column.
      at = {static_cast<LONG>(std::int64_t{mi.dx} * cx / 65536),
            static_cast<LONG>(std::int64_t{mi.dy} * cy / 65536)};
    } else {
      // Enqueue updates d->cursor with every move, so two relative moves of 5 in one batch add up
      // to 10.
      at = {at.x + mi.dx, at.y + mi.dy};
    }
    win32::user::InjectMouseMove(at);
  }
  const struct {
    DWORD down, up;
    MouseButton button;
  } buttons[] = {{MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MouseButton::Left},
                 {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, MouseButton::Right},
                 {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, MouseButton::Middle}};
  // Down goes before up, so a record with both flags makes a click.
  for (const auto& b : buttons) {
    if (mi.dwFlags & b.down) win32::user::InjectMouseDown(b.button, at);
    if (mi.dwFlags & b.up) win32::user::InjectMouseUp(b.button, at);
  }
  // mouseData is unsigned; the cast restores the sign, turning 0xFFFFFF88 into -120.
  if (mi.dwFlags & MOUSEEVENTF_WHEEL)
    win32::user::InjectMouseWheel(static_cast<int>(static_cast<std::int32_t>(mi.mouseData)), at);
}

}  // namespace

// Each event joins the input queue behind what is already there, as the user's own input would.
// Keys are given by virtual key (KEYEVENTF_UNICODE and KEYEVENTF_SCANCODE are not supported and
// end the batch); hardware input is not supported.
UINT SendInput(UINT count, LPINPUT inputs, int cbSize) {
  if (!inputs || cbSize != static_cast<int>(sizeof(INPUT)) || !win32::user::CurrentState())
    return 0;
  UINT sent = 0;
  // sent is both index and result: if the second of three events is unsupported, the answer is 1
  // and the third is not looked at.
  for (; sent < count; ++sent) {
    const INPUT& in = inputs[sent];
    if (in.type == INPUT_KEYBOARD) {
      if (in.ki.dwFlags & (KEYEVENTF_UNICODE | KEYEVENTF_SCANCODE)) break;
      if (in.ki.dwFlags & KEYEVENTF_KEYUP)
        win32::user::InjectKeyUp(in.ki.wVk);
      else
        win32::user::InjectKeyDown(in.ki.wVk);
    } else if (in.type == INPUT_MOUSE) {
      SendMouse(in.mi);
    } else {
      break;
    }
  }
  return sent;
}
