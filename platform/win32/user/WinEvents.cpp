// NotifyWinEvent, SetWinEventHook, UnhookWinEvent, RealGetWindowClassA and the WM_GETOBJECT
// helpers.
#include "win32/user/WinEvents.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "win32/user/DesktopState.h"

namespace win32::user {

namespace {

DWORD EventTime(DesktopState& d) {
  return d.host ? d.host->Now() : 0;
}

// NotifyWinEvent walks a copy of the hooks and asks here whether one is still registered.
bool IsSet(const DesktopState& d, HWINEVENTHOOK hook) {
  return std::any_of(d.winEventHooks.begin(), d.winEventHooks.end(),
                     [&](const WinEventHook& h) { return h.handle == hook; });
}

// The time is left out, so a repeat raised later still counts as the same, and the queued event
// keeps its first time.
bool SameEvent(const QueuedWinEvent& a, const QueuedWinEvent& b) {
  return a.hook == b.hook && a.event == b.event && a.hwnd == b.hwnd && a.object == b.object &&
         a.child == b.child;
}

}  // namespace

void DeliverWinEvents(DesktopState& d) {
  if (d.winEvents.empty() || d.ended) return;
  std::vector<QueuedWinEvent> events;
  // Taking the whole queue first lets a hook raise events, which go into the emptied queue without
  // disturbing this loop.
  events.swap(d.winEvents);
  for (const QueuedWinEvent& e : events) {
    // The previous hook may have ended the desktop or changed the current one. The pointers are
    // compared before d is read, and the events left over are dropped.
    DesktopState* now = CurrentState();
    if (now != &d || d.ended) return;
    // A hook removed after the event was raised no longer hears it.
    const auto hook = std::find_if(d.winEventHooks.begin(), d.winEventHooks.end(),
                                   [&](const WinEventHook& h) { return h.handle == e.hook; });
    if (hook == d.winEventHooks.end()) continue;
    const WINEVENTPROC proc = hook->proc;
    proc(e.hook, e.event, e.hwnd, e.object, e.child, 0, e.time);
  }
}

// Keeps the pointer, not a copy. Null makes RealGetWindowClassA fall back on the registered name;
// an unknown window is ignored.
void SetRealClassName(HWND hwnd, const char* name) {
  DesktopState* d = CurrentState();
  if (Window* w = d ? d->windows.Find(hwnd) : nullptr) w->realClass = name;
}

}  // namespace win32::user

using namespace win32::user;

// In-context hooks are called before this returns; for the others the event is queued until
// DeliverWinEvents runs.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  DesktopState* d = win32::user::detail::currentDesktop ? CurrentState() : nullptr;
  if (!d || d->winEventHooks.empty() || d->ended) return;
  const DWORD time = EventTime(*d);
  // Copied: an in-context hook may set or remove hooks.
  const std::vector<WinEventHook> hooks = d->winEventHooks;
  for (const WinEventHook& hook : hooks) {
    // Both ends of the range are included.
    if (event < hook.eventMin || event > hook.eventMax) continue;
    if (hook.inContext) {
      // A hook called earlier in this loop may have removed this one, which the copy would not
      // show.
      if (IsSet(*d, hook.handle)) hook.proc(hook.handle, event, hwnd, idObject, idChild, 0, time);
      // Fetched again because the hook procedure may have changed or ended the desktop.
      d = CurrentState();
      if (!d) return;
      continue;
    }
    const QueuedWinEvent queued{hook.handle, event, hwnd, idObject, idChild, time};
    // The same event twice in a row says nothing new: a list filled with a million rows raises
    // its reorder once per row, and the hook hears it once.
    if (!d->winEvents.empty() && SameEvent(d->winEvents.back(), queued)) continue;
    d->winEvents.push_back(queued);
  }
}

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC proc, DWORD,
                              DWORD, DWORD flags) {
  DesktopState* d = CurrentState();
  if (!d) {
    SetLastError(ERROR_NOT_READY);
    return nullptr;
  }
  // Refusing eventMin 0 also keeps the range empty when eventMax is set to 0 below: no event is
  // both at least 1 and at most 0.
  if (!proc || eventMin > eventMax || eventMin == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WinEventHook hook;
  // Handles count up instead of naming a place in the list, so events still queued for a removed
  // hook do not reach one set later.
  hook.handle = reinterpret_cast<HWINEVENTHOOK>(++d->lastWinEventHook);
  hook.eventMin = eventMin;
  hook.eventMax = eventMax;
  hook.proc = proc;
  hook.inContext = (flags & WINEVENT_INCONTEXT) != 0;
  // Every event comes from the program itself, so skipping its own leaves nothing to hear.
  if (flags & (WINEVENT_SKIPOWNPROCESS | WINEVENT_SKIPOWNTHREAD)) hook.eventMax = 0;
  d->winEventHooks.push_back(hook);
  return hook.handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
  DesktopState* d = CurrentState();
  const auto found = d ? std::find_if(d->winEventHooks.begin(), d->winEventHooks.end(),
                                      [&](const WinEventHook& h) { return h.handle == hook; })
                       : std::vector<WinEventHook>::iterator{};
  // Without a desktop `found` belongs to no list, so !d must be tested before the comparison with
  // end().
  if (!d || !hook || found == d->winEventHooks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Events already queued for the hook stay in the queue; DeliverWinEvents skips them.
  d->winEventHooks.erase(found);
  return TRUE;
}

UINT RealGetWindowClassA(HWND hwnd, LPSTR buffer, UINT size) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  // Size 0 has to leave here, since size - 1 below would wrap to a huge unsigned value.
  if (!w || !buffer || size == 0) return 0;
  const std::string_view name = w->realClass ? std::string_view(w->realClass) : w->cls->name;
  const std::size_t n = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = '\0';
  return static_cast<UINT>(n);
}

// The answer is the pointer itself, and no reference is added; ObjectFromLresult casts it back.
LRESULT LresultFromObject(WPARAM, IAccessible* object) {
  return reinterpret_cast<LRESULT>(object);
}

IAccessible* ObjectFromLresult(LRESULT result, WPARAM) {
  return reinterpret_cast<IAccessible*>(result);
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, IAccessible** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if (!IsWindow(hwnd)) return E_FAIL;
  // Going through DWORD keeps a negative id from being sign-extended in a 64-bit LPARAM: -4
  // arrives as 0xFFFFFFFC.
  const LRESULT answer =
      SendMessageA(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(objectId)));
  *object = ObjectFromLresult(answer, 0);
  // A window that answers WM_GETOBJECT with 0 has no object to give, which counts as failure.
  return *object ? S_OK : E_FAIL;
}
