// The per-window state of a built-in control, kept behind the first pointer-sized extra bytes of
// its window. A control's window procedure hands every message to RouteToControl, which creates
// the state on WM_NCCREATE and deletes it after WM_NCDESTROY, but never while one of the
// window's messages is still being handled further up the stack: a control that sends a
// notification whose handler destroys the control itself finds its state intact when the
// notification returns.
#pragma once

#include <memory>

#include "win32/WinUser.h"

namespace win32::controls {

class ControlInstance {
 public:
  virtual ~ControlInstance() = default;
  virtual LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;

 private:
  friend LRESULT RouteToControl(HWND, UINT, WPARAM, LPARAM,
                                std::unique_ptr<ControlInstance> (*)(HWND, const CREATESTRUCTA&));
  friend void ReleaseUnheard(HWND);
  int depth_ = 0;
  bool dead_ = false;
};

// Extra window bytes every control class registers.
constexpr int kControlExtraBytes = static_cast<int>(sizeof(LONG_PTR));

using ControlFactory = std::unique_ptr<ControlInstance> (*)(HWND, const CREATESTRUCTA&);

// WM_NCCREATE fails (the window is not created) when the window has no room for the state, as
// when a program derives a class from a control's without keeping its extra bytes.
LRESULT RouteToControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, ControlFactory factory);

// Frees the state of a control window removed without WM_NCDESTROY; at once, or when the
// control's own procedure, still running, returns.
void ReleaseUnheard(HWND hwnd);

// The factory for a control class constructed from its window and creation data.
template <class T>
std::unique_ptr<ControlInstance> MakeControl(HWND hwnd, const CREATESTRUCTA& cs) {
  return std::make_unique<T>(hwnd, cs);
}

// WM_PAINT of a control that paints itself whole: into the context in wParam when the message
// brings one (a parent printing the control), else between BeginPaint and EndPaint.
template <class PaintFn>
void PaintWhole(HWND hwnd, WPARAM wParam, PaintFn paint) {
  if (wParam) {
    paint(reinterpret_cast<HDC>(wParam));
    return;
  }
  PAINTSTRUCT ps;
  if (!BeginPaint(hwnd, &ps)) return;
  paint(ps.hdc);
  EndPaint(hwnd, &ps);
}

}  // namespace win32::controls
