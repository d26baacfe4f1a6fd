// Creating and destroying windows, the tree's queries, window longs and window text.
#include "win32/user/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/Focus.h"
#include "win32/user/Paint.h"
#include "win32/user/Timers.h"
#include "win32/user/WindowClass.h"
#include "win32/user/WindowPos.h"

namespace win32::user {

// Takes a 64-bit value so that sums and products can be formed without overflow before they are
// limited.
LONG ClampCoord(long long v, LONG limit) {
  return static_cast<LONG>(std::clamp<long long>(v, -limit, limit));
}

Window* ParentOf(const DesktopState& d, const Window& w) {
  return d.windows.Find(w.parent);
}

// Follows the parent links up to the window that has none; a top-level window is its own root.
// Owners play no part.
Window& RootOf(const DesktopState& d, Window& w) {
  Window* cur = &w;
  while (Window* p = ParentOf(d, *cur)) cur = p;
  return *cur;
}

std::vector<HWND>& SiblingList(DesktopState& d, const Window& w) {
  // GetDlgItem trusts its cached answer only while treeVersion is unchanged, so this makes it
  // search again. The reference returned points into the parent's record or the desktop and must
  // not be kept across messages, which can destroy that parent.
  ++d.treeVersion;  // the caller may reorder the list
  if (Window* p = ParentOf(d, w)) return p->children;
  return d.topLevels;
}

// One hidden ancestor is enough to make the whole branch invisible, whatever the window's own
// style says.
bool IsVisibleChain(const DesktopState& d, const Window& w) {
  for (const Window* cur = &w; cur; cur = ParentOf(d, *cur))
    if (!(cur->style & WS_VISIBLE)) return false;
  return true;
}

// The window counts as its own ancestor. EnableWindow and SetParent rely on this, while IsChild
// rules that case out itself.
bool IsSelfOrAncestor(const DesktopState& d, HWND ancestor, const Window& w) {
  for (const Window* cur = &w; cur; cur = ParentOf(d, *cur))
    if (cur->handle == ancestor) return true;
  return false;
}

POINT SurfaceOrigin(const DesktopState& d, const Window& w) {
  long long x = 0, y = 0;
  // Each step adds the window's place in its parent's client area and that client area's offset in
  // the parent: a child at (10,20) in a parent whose client starts at (3,25) lies at (13,45). The
  // root's own screen position is left out, so a top-level window gives (0,0).
  for (const Window* cur = &w; const Window* p = ParentOf(d, *cur); cur = p) {
    x += cur->rect.left + p->client.left;
    y += cur->rect.top + p->client.top;
  }
  // Deep trees of far-off windows could add up past 32 bits; nothing that far is ever drawn.
  return {ClampCoord(x, 2 * kCoordLimit), ClampCoord(y, 2 * kCoordLimit)};
}

// The position on the shared surface plus the root's place on the screen. The result is the
// window's outer corner, not its client area.
POINT ScreenOrigin(const DesktopState& d, const Window& w) {
  const Window& root = RootOf(d, const_cast<Window&>(w));
  const POINT o = SurfaceOrigin(d, w);
  return {root.rect.left + o.x, root.rect.top + o.y};
}

// Hands the host a fresh view of a top-level window; for children and without a host it does
// nothing, so callers need not check.
void NotifyHost(DesktopState& d, const Window& w) {
  if (!w.IsTopLevel() || !d.host) return;
  TopLevelView view;
  view.hwnd = w.handle;
  view.windowRect = w.rect;
  view.clientRect = OffsetRectBy(w.client, w.rect.left, w.rect.top);
  view.title = w.text;
  view.visible = (w.style & WS_VISIBLE) != 0;
  // WS_CAPTION consists of two bits, one of which is WS_BORDER, so a plain border must not pass
  // for a caption. A popup with a full caption is reported as captioned, not as popup.
  view.captioned = (w.style & WS_CAPTION) == WS_CAPTION;
  view.popup = (w.style & WS_POPUP) && !view.captioned;
  view.owner = w.owner;
  view.surface = w.surface;
  view.icon = w.ShownIcon();
  d.host->TopLevelChanged(view);
}

namespace {

// Removes one window whose children are already gone: out of the tree and the handle table.
void Unlink(DesktopState& d, HWND hwnd) {
  Window* w = d.windows.Find(hwnd);
  if (!w) return;
  // Children that are still there go first, while this window can still be found: SiblingList
  // looks the parent up and would otherwise pick the top-level list. The loop runs over a copy
  // because each removal shortens the original.
  for (HWND child : std::vector<HWND>(w->children)) ForceRemoveSubtree(d, child);
  auto& siblings = SiblingList(d, *w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  if (w->IsTopLevel()) {
    d.dirty.erase(std::remove_if(d.dirty.begin(), d.dirty.end(),
                                 [hwnd](const auto& e) { return e.first == hwnd; }),
                  d.dirty.end());
    if (d.host) d.host->TopLevelDestroyed(hwnd);
  }
  // The desktop must not go on naming a dead window as focused, active or captured; scroll
  // tracking, the last click and timers follow for the same reason.
  for (HWND* slot : {&d.focus, &d.active, &d.capture})
    if (*slot == hwnd) *slot = nullptr;
  if (d.tracking.hwnd == hwnd) d.tracking = ScrollTracking{};
  if (d.lastClick.hwnd == hwnd) d.lastClick = ClickRecord{};
  KillTimersOf(d, hwnd);
  // Has to happen before Remove, while the record and its class can still be read through w.
  if (const SystemWindowRelease release = GetSystemWindowRelease())
    release(hwnd, w->cls->info.lpfnWndProc);
  --w->cls->windowCount;
  // Last of all, since the table may hold the final reference and w can dangle afterwards.
  d.windows.Remove(hwnd);
}

// Marks the whole subtree before any destruction message goes out. A handler that calls
// DestroyWindow on one of these windows then returns at once, and CreateWindowExA and SetParent
// refuse them as parents.
void MarkDestroying(DesktopState& d, Window& w) {
  w.destroying = true;
  for (HWND child : w.children)
    if (Window* c = d.windows.Find(child)) MarkDestroying(d, *c);
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(DesktopState& d, HWND hwnd) {
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // Looked up again because the handler may have removed the window. The children are copied and
  // checked one by one for the same reason.
  Window* w = d.windows.Find(hwnd);
  if (!w) return;
  for (HWND child : std::vector<HWND>(w->children))
    if (d.windows.Find(child)) SendDestroy(d, child);
}

// WM_NCDESTROY goes to the children first; each window leaves the tree right after its own.
void SendNcDestroy(DesktopState& d, HWND hwnd) {
  Window* w = d.windows.Find(hwnd);
  if (!w) return;
  // Children are fully unlinked before their parent hears WM_NCDESTROY, so a procedure receiving
  // it normally finds no children left.
  for (HWND child : std::vector<HWND>(w->children))
    if (d.windows.Find(child)) SendNcDestroy(d, child);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_WINDOW, CHILDID_SELF);
  // The handle stays valid through the message and the event above and stops resolving here.
  Unlink(d, hwnd);
}

// Destroys a window the creation of which failed or threw: the proper way when possible, the
// forced way when the window procedure throws again.
void AbandonCreation(DesktopState& d, HWND hwnd, bool ncCreated) {
  // The procedure may already have destroyed the window itself, which leaves nothing to do.
  if (!d.windows.Find(hwnd)) return;
  try {
    if (ncCreated) {
      DestroyWindow(hwnd);
    } else {
      // A window that did not get past WM_NCCREATE hears WM_NCDESTROY but no WM_DESTROY.
      SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
      Unlink(d, hwnd);
    }
  } catch (...) {
    // The second exception ends here; when CreateWindowExA came here because of a first one, it
    // rethrows that.
    ForceRemoveSubtree(d, hwnd);
  }
}

RECT DefaultPlacement(DesktopState& d, DWORD style, int x, int y, int width, int height) {
  const SIZE screen = d.host ? d.host->ScreenSize() : SIZE{1024, 768};
  const bool child = (style & WS_CHILD) != 0;
  if (x == CW_USEDEFAULT) {
    // New windows cascade: with no top-level windows the step is 26, with seven it is 208, and
    // with eight it starts at 26 again. A default x decides y as well.
    const int step = 26 * static_cast<int>(1 + d.topLevels.size() % 8);
    x = child ? 0 : step;
    y = child ? 0 : step;
  }
  // A default width decides the height too: three quarters of the screen, 768x576 on one of
  // 1024x768. Children get 0 instead.
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : screen.cx * 3 / 4;
    height = child ? 0 : screen.cy * 3 / 4;
  }
  if (height == CW_USEDEFAULT) height = child ? 0 : screen.cy * 3 / 4;
  const LONG left = ClampCoord(x), top = ClampCoord(y);
  return {left, top, left + ClampCoord(std::max(width, 0)), top + ClampCoord(std::max(height, 0))};
}

// New top-level windows go in front, but behind the topmost ones unless topmost themselves.
void InsertTopLevel(DesktopState& d, HWND hwnd, bool topmost) {
  // Keeps the same order as PlaceInZOrder: topmost windows in one run at the front, all others
  // behind it.
  auto pos = d.topLevels.begin();
  if (!topmost) {
    while (pos != d.topLevels.end()) {
      const Window* other = d.windows.Find(*pos);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++pos;
    }
  }
  d.topLevels.insert(pos, hwnd);
}

template <class T>
bool ReadExtra(const Window& w, int index, T& out) {
  // The sign is checked before the conversion to an unsigned type, where a negative index would
  // turn into a huge one. The bytes are copied because the index need not be aligned for T.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extraBytes.size()) return false;
  std::memcpy(&out, w.extraBytes.data() + index, sizeof(T));
  return true;
}

Window* Resolve(HWND hwnd) {
  DesktopState* d = CurrentState();
  return d ? d->windows.Find(hwnd) : nullptr;
}

}  // namespace

// Removes a window and everything below it, children first, without sending them destruction
// messages. It does nothing for a handle that is already gone, so it can follow an ordinary
// destruction.
void ForceRemoveSubtree(DesktopState& d, HWND hwnd) {
  Window* w = d.windows.Find(hwnd);
  if (!w) return;
  w->destroying = true;
  for (HWND child : std::vector<HWND>(w->children)) ForceRemoveSubtree(d, child);
  Unlink(d, hwnd);
}

}  // namespace win32::user

using namespace win32::user;

namespace {

HWND CreationFailed(DWORD code) {
  SetLastError(code);
  return nullptr;
}

// The window's own procedure ended its creation (refused WM_NCCREATE or WM_CREATE, or destroyed
// it): a code the procedure set says why; otherwise the creation counts as cancelled.
HWND CreationRefused() {
  // Relies on CreateWindowExA having cleared the last error just before its first message;
  // otherwise an old code would pass for the procedure's reason.
  if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_CANCELLED);
  return nullptr;
}

}  // namespace

// Checks class and parent, builds the record, puts it into the handle table and the tree, and then
// lets the procedure take part through WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE. After each of
// these the window may be gone, which the shared record w reveals.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  DesktopState* d = CurrentState();
  if (!d) return CreationFailed(ERROR_NOT_READY);
  auto cls = FindClass(*d, className);
  if (!cls) return CreationFailed(ERROR_CANNOT_FIND_WND_CLASS);
  Window* parentWindow = nullptr;
  HWND owner = nullptr;
  if (style & WS_CHILD) {
    if (!parent) return CreationFailed(ERROR_TLW_WITH_WSCHILD);
    parentWindow = d->windows.Find(parent);
    // A window being destroyed takes no new children, since its subtree is already being taken
    // apart.
    if (!parentWindow || parentWindow->destroying)
      return CreationFailed(ERROR_INVALID_WINDOW_HANDLE);
  } else if (parent) {
    Window* o = d->windows.Find(parent);
    if (!o || o->destroying) return CreationFailed(ERROR_INVALID_WINDOW_HANDLE);
    owner = RootOf(*d, *o).handle;  // an owner is always a top-level window
  }
  // An overlapped window always has a caption.
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  std::shared_ptr<Window> w;
  // The record, its extra bytes and its surface are allocated before the window enters the table,
  // so running out of memory here leaves nothing to undo.
  try {
    w = std::make_shared<Window>();
    w->extraBytes.assign(static_cast<std::size_t>(cls->info.cbWndExtra), 0);
    w->rect = DefaultPlacement(*d, style, x, y, width, height);
    if (!parentWindow) {
      w->surface = std::make_shared<win32::gdi::Surface>();
      FitSurface(*w);
    }
  } catch (const std::bad_alloc&) {
    return CreationFailed(ERROR_NOT_ENOUGH_MEMORY);
  }
  w->cls = cls;
  w->proc = cls->info.lpfnWndProc;
  w->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
  w->exStyle = exStyle;
  w->instance = instance;
  // The menu argument carries the control's identifier when a child is created; a top-level window
  // gets 0.
  w->id = parentWindow ? reinterpret_cast<LONG_PTR>(menu) : 0;
  w->owner = owner;
  // Until WM_NCCALCSIZE has been answered the client area covers the whole window.
  w->client = {0, 0, w->Width(), w->Height()};
  w->scrollInfoSet[SB_HORZ] = (style & WS_HSCROLL) != 0;
  w->scrollInfoSet[SB_VERT] = (style & WS_VSCROLL) != 0;
  // From here on the handle resolves and failures have to go through AbandonCreation. The raw
  // parentWindow pointer is used only up to the first message, because any procedure could destroy
  // the parent.
  const HWND hwnd = d->windows.Add(w);
  ++cls->windowCount;
  if (parentWindow) {
    w->parent = parentWindow->handle;
    parentWindow->children.push_back(hwnd);  // creation order: each new child goes to the bottom
    ++d->treeVersion;
  } else {
    InsertTopLevel(*d, hwnd, (exStyle & WS_EX_TOPMOST) != 0);
  }

  // From here on a failure is the window's own doing; a code its procedure sets is kept.
  SetLastError(ERROR_SUCCESS);
  // Tells AbandonCreation which way to go: a full DestroyWindow once WM_NCCREATE has been
  // accepted, just WM_NCDESTROY before that.
  bool ncCreated = false;
  try {
    CREATESTRUCTA cs{param,       instance,     menu,
                     parent,      w->Height(),  w->Width(),
                     w->rect.top, w->rect.left, static_cast<LONG>(style),
                     windowName,  className,    exStyle};
    const auto cp = reinterpret_cast<LPARAM>(&cs);
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, cp)) {
      AbandonCreation(*d, hwnd, false);
      return CreationRefused();
    }
    ncCreated = true;
    if (w->destroyed) return CreationRefused();
    // With FALSE the message carries a single rectangle: the window in parent coordinates going
    // in, its client area in the same coordinates coming out. ClampClientRect makes it relative to
    // the window.
    RECT proposed = w->rect;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    if (w->destroyed) return CreationRefused();
    w->client = ClampClientRect(proposed, w->rect);
    if (SendMessageA(hwnd, WM_CREATE, 0, cp) == -1) {
      AbandonCreation(*d, hwnd, true);
      return CreationRefused();
    }
    if (w->destroyed) return CreationRefused();
    // The host hears of the window while it is still hidden; ShowWindow leads to a second notice
    // when it appears.
    NotifyHost(*d, *w);
    if (style & WS_VISIBLE) {
      if (w->IsTopLevel()) {
        ShowWindow(hwnd, SW_SHOW);  // reports size and position through WM_WINDOWPOSCHANGED
      } else {
        // A child gets the bit and a paint request directly, so no WM_SHOWWINDOW is sent for it
        // here.
        w->style |= WS_VISIBLE;
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      }
      if (w->destroyed) return CreationRefused();
    }
    ReportSizeAndMove(hwnd);  // whatever WM_WINDOWPOSCHANGED did not report yet
  } catch (...) {
    // An exception from a procedure passes on to the caller, but not before the half-made window
    // has left the tree.
    AbandonCreation(*d, hwnd, ncCreated);
    throw;
  }
  if (w->destroyed) return CreationRefused();
  NotifyWinEvent(EVENT_OBJECT_CREATE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  return hwnd;
}

// Destroys owned windows, then marks the subtree, moves the input away, sends WM_DESTROY from the
// top down and WM_NCDESTROY from the bottom up. A second call for a window already on its way out
// reports success and does nothing.
BOOL DestroyWindow(HWND hwnd) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->destroying) return TRUE;  // already on its way out
  if (d->ended) {
    // No procedure hears of it any more, owned windows included.
    for (HWND other : std::vector<HWND>(d->topLevels)) {
      const Window* o = d->windows.Find(other);
      if (o && o->owner == hwnd) ForceRemoveSubtree(*d, other);
    }
    ForceRemoveSubtree(*d, hwnd);
    return TRUE;
  }
  // Owned windows go first, each completely.
  for (HWND other : std::vector<HWND>(d->topLevels)) {
    // Looked up anew in each round, since destroying one owned window may have taken others of the
    // copied list with it.
    const Window* o = d->windows.Find(other);
    if (o && o->owner == hwnd) DestroyWindow(other);
  }
  // Handlers of the owned windows may have destroyed this window in the meantime.
  if (w->destroyed || w->destroying) return TRUE;
  // Visibility, parent and area are noted now, because the record has left the tree by the time
  // the parent is told to repaint the gap.
  const bool wasVisible = IsVisibleChain(*d, *w);
  const HWND parent = w->parent;
  const RECT area = w->rect;
  MarkDestroying(*d, *w);
  try {
    MoveInputAwayFrom(*d, hwnd);
    SendDestroy(*d, hwnd);
    SendNcDestroy(*d, hwnd);
  } catch (...) {
    // When a procedure throws midway, the rest of the subtree goes without messages, so no
    // half-destroyed window stays behind.
    ForceRemoveSubtree(*d, hwnd);
    throw;
  }
  ForceRemoveSubtree(*d, hwnd);  // in case a child was added behind our back
  if (wasVisible && parent) ExposeInParent(*d, parent, area);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Resolve(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  return w && IsVisibleChain(*d, *w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const Window* w = Resolve(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call, so 0 comes back for a window that was
// enabled as well as for an invalid handle.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // Already in the wanted state: enabling an enabled window compares true with true and returns
  // without sending a message.
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (!enable) {
    // Sent while the window is still enabled, so that it can end a drag or similar mode before the
    // style bit changes.
    SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
    if (w->destroyed) return wasDisabled;
    w->style |= WS_DISABLED;
    // A disabled window keeps neither the focus nor the mouse.
    if (const Window* f = d->windows.Find(d->focus); f && IsSelfOrAncestor(*d, hwnd, *f))
      SetFocus(nullptr);
    // Looked up only after the focus has moved, since handlers running there may have changed the
    // capture. A capture held by a descendant is released too.
    if (const Window* c = d->windows.Find(d->capture); c && IsSelfOrAncestor(*d, hwnd, *c))
      ReleaseCapture();
  } else {
    w->style &= ~WS_DISABLED;
  }
  if (!w->destroyed) SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  // A window is not its own child, but IsSelfOrAncestor would say yes, so equality is excluded
  // first.
  if (!w || !d->windows.Find(parent) || parent == hwnd) return FALSE;
  return IsSelfOrAncestor(*d, parent, *w) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  const Window* w = Resolve(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;  // documented: a popup's owner
}

HWND SetParent(HWND hwnd, HWND newParent) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  auto p = d ? d->windows.Share(newParent) : nullptr;
  // Only child windows move between parents here; a window never goes below itself.
  if (!w || !p || !w->parent || w->destroying || p->destroying || IsSelfOrAncestor(*d, hwnd, *p))
    return nullptr;
  const HWND old = w->parent;
  if (old == newParent) return old;
  const Window* f = d->windows.Find(d->focus);
  // Within the same top-level window the focus may stay where it is; it is dropped only when the
  // move leads under another root.
  if (f && IsSelfOrAncestor(*d, hwnd, *f) && &RootOf(*d, *p) != &RootOf(*d, *w)) {
    SetFocus(nullptr);  // the focus does not follow into another top-level window
    // Handlers of the focus change may have destroyed either window or moved this one already;
    // then the move is given up.
    if (w->destroyed || p->destroyed || w->parent != old) return nullptr;
  }
  const bool wasVisible = IsVisibleChain(*d, *w);
  const RECT area = w->rect;
  // Must be fetched while w->parent still names the old parent, as SiblingList goes by that field.
  auto& siblings = SiblingList(*d, *w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  w->parent = newParent;
  p->children.insert(p->children.begin(), hwnd);  // documented: top of the new parent's z-order
  ++d->treeVersion;
  // The old parent repaints the area the window left; the window itself is then invalidated in
  // full at its new place.
  if (wasVisible) ExposeInParent(*d, old, area);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  // Lists run front to back, so the next window is the one behind and the previous one the one in
  // front. Top-level windows and children are handled alike.
  const auto& list = SiblingList(*d, *w);
  const auto it = std::find(list.begin(), list.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return it + 1 < list.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
      return it > list.begin() ? *(it - 1) : nullptr;
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d) return nullptr;
  // Null stands for the desktop, whose children are the top-level windows.
  if (!hwnd) return d->topLevels.empty() ? nullptr : d->topLevels.front();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return nullptr;
  switch (flags) {
    // Unlike GetParent, this does not fall back to a popup's owner.
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      return RootOf(*d, *w).handle;
    case GA_ROOTOWNER: {
      Window* cur = &RootOf(*d, *w);
      while (Window* o = d->windows.Find(cur->owner)) cur = o;
      return cur->handle;
    }
    default:
      return nullptr;
  }
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  const Window* w = Resolve(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // A child answers with its parent and a top-level window with its owner, popup or not;
      // GetParent names an owner for popups only.
      return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
      return w->userData;
    default: {
      LONG_PTR value = 0;
      // Any other index is an offset into the extra bytes and must leave room for a whole value:
      // with 16 bytes and an 8-byte LONG_PTR, 8 is the last one that works.
      return ReadExtra(*w, index, value) ? value : 0;
    }
  }
}

LONG GetWindowLongA(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return 0;
  // Read before the change through the getter, so both functions agree on what an index means. A
  // returned 0 can be a failure or simply an old value of 0.
  const LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is refused, as the window's messages would have nowhere to go.
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT: {
      if (w->parent) return 0;  // a child's parent changes through SetParent
      Window* o = d->windows.Find(reinterpret_cast<HWND>(value));
      if (value && (!o || &RootOf(*d, *o) == w)) return 0;
      w->owner = o ? RootOf(*d, *o).handle : nullptr;
      break;
    }
    case GWLP_ID:
      w->id = value;
      // The identifier is what GetDlgItem searches for, so its cached answers must be given up
      // just as after a change of the tree.
      ++d->treeVersion;
      break;
    // Style changes take effect on the frame only after SetWindowPos(SWP_FRAMECHANGED), as
    // documented; the visible and disabled bits act at once, without redrawing.
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    default:
      if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extraBytes.size())
        return 0;
      std::memcpy(w->extraBytes.data() + index, &value, sizeof(value));
      break;
  }
  // Style and owner are part of the view the host holds. For a child NotifyHost returns without
  // doing anything.
  if (index == GWL_STYLE || index == GWLP_HWNDPARENT) NotifyHost(*d, *w);
  return old;
}

int GetDlgCtrlID(HWND hwnd) {
  const Window* w = Resolve(hwnd);
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  DesktopState* d = CurrentState();
  const Window* p = d ? d->windows.Find(parent) : nullptr;
  if (!p) return nullptr;
  Window::DialogItemCache& cache = p->dialogItem;
  // One answer is remembered per parent, a miss included. treeVersion belongs to the whole
  // desktop, so a change in any sibling list makes the entry outdated.
  if (cache.version == d->treeVersion && cache.id == id) return cache.child;
  HWND found = nullptr;
  // Searches direct children only; when several share an identifier, the frontmost one is found.
  for (HWND child : p->children)
    if (const Window* c = d->windows.Find(child); c && static_cast<int>(c->id) == id) {
      found = child;
      break;
    }
  cache = {d->treeVersion, id, found};
  return found;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // The text goes through the window's procedure instead of straight into the record, so a control
  // can treat it in its own way; a result of 0 becomes FALSE.
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                       : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || !IsWindow(hwnd)) return 0;
  // Terminated up front, so the caller gets a valid string even when the procedure writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(
      SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  // Checked first so that an invalid handle gives 0 without a message being sent; otherwise the
  // procedure decides the length.
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
