/*
 * Ties a control object's lifetime to its window: from WM_NCCREATE on, the window's extra bytes
 * hold the owning pointer, and clearing them cuts the object off from later messages. An object
 * marked dead_ is deleted once depth_, its count of running handlers, is back at zero.
 */
#include "win32/controls/ControlInstance.h"
#include "base/ScopeExit.h"
#include "win32/user/WindowLookup.h"

namespace win32::controls {

namespace {

// Asked for every message a control gets: the record's extra bytes directly.
ControlInstance* Lookup(HWND hwnd) {
  return reinterpret_cast<ControlInstance*>(user::WindowExtraPointer(hwnd, 0));
}

// Reads the slot back because SetWindowLongPtrA returns the previous value, here 0 on success and
// on failure alike.
bool Attach(HWND hwnd, ControlInstance* instance) {
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(instance));
  return Lookup(hwnd) == instance;
}

}  // namespace

void ReleaseUnheard(HWND hwnd) {
  ControlInstance* self = Lookup(hwnd);
  if (!self) return;
  SetWindowLongPtrA(hwnd, 0, 0);
  if (self->depth_ > 0)
    self->dead_ = true;
  else
    delete self;
}

LRESULT RouteToControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, ControlFactory factory) {
  if (msg == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (!cs || !DefWindowProcA(hwnd, msg, wParam, lParam)) return FALSE;
    if (Lookup(hwnd)) return TRUE;  // a second WM_NCCREATE keeps the state it has
    std::unique_ptr<ControlInstance> instance = factory(hwnd, *cs);
    if (!instance || !Attach(hwnd, instance.get())) return FALSE;
    instance.release();
    return TRUE;
  }
  ControlInstance* self = Lookup(hwnd);
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // If a handler at depth 1 destroys its window, WM_NCDESTROY runs at depth 2 and drops to 1, so
  // the outer call deletes.
  const zest::ScopeExit depth([self] {
    if (--self->depth_ == 0 && self->dead_) delete self;
  });
  ++self->depth_;
  if (msg == WM_NCDESTROY) {
    // Cleared before the handler runs, so messages sent meanwhile go to DefWindowProcA.
    SetWindowLongPtrA(hwnd, 0, 0);
    self->dead_ = true;
  }
  return self->HandleMessage(hwnd, msg, wParam, lParam);
}

}  // namespace win32::controls
