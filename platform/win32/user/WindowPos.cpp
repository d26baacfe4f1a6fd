// Positions, sizes, z-order and visibility (SetWindowPos and its relatives), coordinate mapping
// and finding the window at a point.
#include "win32/user/WindowPos.h"

#include <algorithm>
#include <cstring>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/Focus.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/Paint.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

SIZE ClientSize(const Window& w) {
  return {w.client.right - w.client.left, w.client.bottom - w.client.top};
}

bool SameSize(SIZE a, SIZE b) {
  return a.cx == b.cx && a.cy == b.cy;
}

// Where WM_MOVE says the client area is: parent client coordinates, or the screen.
POINT ReportedClientOrigin(const Window& w) {
  // A top-level rect is in screen coordinates and a child's is in its parent's client coordinates,
  // so one sum serves both: a child at left 10 whose client area starts 2 pixels in reports 12.
  return {w.rect.left + w.client.left, w.rect.top + w.client.top};
}

// Puts `w` into its sibling list after `insertAfter`. True if the order changed.
bool PlaceInZOrder(DesktopState& d, Window& w, HWND insertAfter) {
  // SiblingList also advances treeVersion, which makes GetDlgItem drop its cached answer. The copy
  // below serves twice: to restore the order when insertAfter is unknown, and to tell whether
  // anything changed.
  auto& list = SiblingList(d, w);
  const std::vector<HWND> before = list;
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
  // Topmost windows form an unbroken run at the front of the top-level list; this finds the first
  // place behind that run.
  auto afterTopmost = [&] {
    auto it = list.begin();
    while (it != list.end()) {
      const Window* o = d.windows.Find(*it);
      if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
      ++it;
    }
    return it;
  };
  const bool topLevel = w.IsTopLevel();
  // The topmost bit changes together with the position. If one changed without the other, the run
  // that afterTopmost relies on would break.
  if (insertAfter == HWND_TOPMOST && topLevel) {
    w.exStyle |= WS_EX_TOPMOST;
    list.insert(list.begin(), w.handle);
  } else if (insertAfter == HWND_NOTOPMOST && topLevel) {
    w.exStyle &= ~WS_EX_TOPMOST;
    list.insert(afterTopmost(), w.handle);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
             insertAfter == HWND_NOTOPMOST) {
    // For a child all three values simply mean the front. A top-level window without the topmost
    // bit stops behind the topmost run, while one that has the bit goes to the very front.
    list.insert(topLevel && !(w.exStyle & WS_EX_TOPMOST) ? afterTopmost() : list.begin(), w.handle);
  } else if (insertAfter == HWND_BOTTOM) {
    list.push_back(w.handle);
  } else {
    // The window has already been taken out of the list, so naming the window itself as
    // insertAfter also ends here as not found and leaves the order alone.
    auto it = std::find(list.begin(), list.end(), insertAfter);
    if (it == list.end()) {
      list = before;  // not a sibling: the order stays
      return false;
    }
    list.insert(it + 1, w.handle);
  }
  return list != before;
}

// What one SetWindowPos call alters, worked out against the old geometry and read by
// InvalidateAfterChange once the new geometry is in the record. oldRect is in parent coordinates,
// oldClient is relative to the window's corner.
struct Change {
  bool moved = false;        // the window's top-left corner moved within its parent
  bool sized = false;        // the window's size changed
  bool clientMoved = false;  // the client area moved inside the window
  bool clientSized = false;
  bool zOrder = false;
  bool shown = false;
  bool hidden = false;
  bool frame = false;
  LRESULT validRects = 0;  // WM_NCCALCSIZE's answer
  RECT oldRect{};
  RECT oldClient{};
};

// What must be painted again after a window moved, changed size or frame, or appeared.
void InvalidateAfterChange(DesktopState& d, Window& w, const Change& c) {
  const UINT everything = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
  Window* parent = ParentOf(d, w);
  // A hidden window has nothing of its own to paint; just the parent's area it covered does. A
  // top-level window has no parent and so leaves no work here.
  if (c.hidden) {
    if (parent) ExposeInParent(d, parent->handle, c.oldRect);
    return;
  }
  if (!IsVisibleChain(d, w)) return;
  if (c.shown) {
    RedrawTree(d, w, nullptr, everything);
    return;
  }
  // Only the part of the old rectangle that the new one no longer covers is exposed: a window 100
  // wide moved 30 to the right uncovers a strip 30 wide.
  if (parent && (c.moved || c.sized)) {
    Region uncovered(c.oldRect);
    uncovered.Subtract(w.rect);
    for (const RECT& r : uncovered.Rects()) ExposeInParent(d, parent->handle, r);
  }
  if (parent && c.zOrder) ExposeInParent(d, parent->handle, w.rect);
  const bool childMoved = parent && c.moved;
  // WVR_REDRAW combines the horizontal and vertical bits, so the whole mask is compared. One bit
  // alone must not count here; it is weighed against the changed dimension further down.
  const bool redrawAll = (c.validRects & WVR_REDRAW) == WVR_REDRAW;
  // A child draws into the surface of its top-level window, so a move leaves its pixels at the old
  // place and everything is painted anew. A top-level window owns its surface and keeps its pixels
  // when it moves.
  if (childMoved || c.clientMoved || redrawAll) {
    RedrawTree(d, w, nullptr, everything);
    return;
  }
  // The frame follows the outer size, so it is marked even when the client area kept its size and
  // the function returns on the next line.
  if (c.sized || c.frame) w.framePending = true;
  if (!c.clientSized) return;
  const SIZE oldSize{c.oldClient.right - c.oldClient.left, c.oldClient.bottom - c.oldClient.top};
  const SIZE newSize = ClientSize(w);
  const UINT style = w.cls->info.style;
  // A redraw style counts only when its own dimension changed: CS_HREDRAW does nothing for a
  // window that merely grew taller.
  const bool hredraw =
      oldSize.cx != newSize.cx && ((style & CS_HREDRAW) || (c.validRects & WVR_HREDRAW));
  const bool vredraw =
      oldSize.cy != newSize.cy && ((style & CS_VREDRAW) || (c.validRects & WVR_VREDRAW));
  if (hredraw || vredraw) {
    RedrawTree(d, w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return;
  }
  // The old client pixels stay where they were; only what is new needs painting, the children's
  // share of it too: whatever the smaller window cut off them was never drawn (or was dropped
  // with the surface), and WS_CLIPCHILDREN must not keep them from their paint.
  Region fresh(w.ClientArea());
  // A client area growing from 200x100 to 250x100 leaves the strip from x 200 to 250. One that
  // only shrinks leaves nothing, and the loop does not run.
  fresh.Subtract(RECT{0, 0, oldSize.cx, oldSize.cy});
  for (const RECT& r : fresh.Rects())
    RedrawTree(d, w, &r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ShowWindow asks this in two places: to activate a window that is already visible, and to decide
// whether SetWindowPos gets SWP_NOACTIVATE.
bool Activates(int cmd) {
  return cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWNA && cmd != SW_MINIMIZE && cmd != SW_HIDE;
}

// Goes down one level per round, turning the screen point into the current window's client
// coordinates each time. The result is never null: at worst it is the window passed in.
Window* DeepestChildAt(DesktopState& d, Window& w, POINT screen) {
  Window* cur = &w;
  for (;;) {
    const POINT origin = ScreenOrigin(d, *cur);
    const POINT inClient{screen.x - origin.x - cur->client.left,
                         screen.y - origin.y - cur->client.top};
    const RECT clientArea = cur->ClientArea();
    // A point on the frame belongs to the window itself; children are looked for only inside the
    // client area.
    if (!(inClient.x >= 0 && inClient.y >= 0 && inClient.x < clientArea.right &&
          inClient.y < clientArea.bottom))
      return cur;
    Window* next = nullptr;
    for (HWND h : cur->children) {
      Window* c = d.windows.Find(h);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      const RECT& r = c->rect;
      if (inClient.x >= r.left && inClient.x < r.right && inClient.y >= r.top &&
          inClient.y < r.bottom) {
        // Children are listed front to back, so the first visible hit settles it. If that child is
        // disabled, siblings behind it are not tried.
        next = c;
        break;
      }
    }
    // A disabled child does not take the mouse: the point belongs to its parent.
    if (!next || (next->style & WS_DISABLED)) return cur;
    cur = next;
  }
}

}  // namespace

// For a window from (100,50) to (300,150) and a proposed client of (104,54)-(400,146), the offset
// gives (4,4)-(300,96) and the clamp cuts the right edge to 200. Left and top are settled first
// because they are the lower bounds for right and bottom. The window rectangle must not be
// inverted, or the clamp limits would be.
RECT ClampClientRect(const RECT& clientInParent, const RECT& windowRect) {
  RECT r = OffsetRectBy(clientInParent, -windowRect.left, -windowRect.top);
  const LONG w = windowRect.right - windowRect.left, h = windowRect.bottom - windowRect.top;
  r.left = std::clamp<LONG>(r.left, 0, w);
  r.top = std::clamp<LONG>(r.top, 0, h);
  r.right = std::clamp<LONG>(r.right, r.left, w);
  r.bottom = std::clamp<LONG>(r.bottom, r.top, h);
  return r;
}

// The new pixels are moved into the existing Surface object instead of replacing the pointer, so
// whoever shares that object sees the new size. Windows without a surface, children among them,
// are left alone.
void FitSurface(Window& top) {
  if (!top.surface) return;
  const int w = std::clamp(top.Width(), 0, kMaxSurfaceSide);
  const int h = std::clamp(top.Height(), 0, kMaxSurfaceSide);
  gdi::Surface& s = *top.surface;
  if (s.width == w && s.height == h) return;
  gdi::Surface fresh(w, h, 0);
  const int cw = std::min(w, s.width), ch = std::min(h, s.height);
  // Rows are copied one at a time because the two surfaces differ in width; what lies outside the
  // common part keeps the 0 it was created with.
  for (int y = 0; y < ch; ++y) std::memcpy(fresh.Row(y), s.Row(y), sizeof(std::uint32_t) * cw);
  s = std::move(fresh);
}

// Compares the current client geometry with what was last reported. The shared pointer keeps the
// record readable after a handler has destroyed the window.
void ReportSizeAndMove(HWND hwnd) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w) return;
  const SIZE size = ClientSize(*w);
  const POINT pos = ReportedClientOrigin(*w);
  const bool sendSize = !w->reported || !SameSize(size, w->reportedSize);
  const bool sendMove = !w->reported || pos.x != w->reportedPos.x || pos.y != w->reportedPos.y;
  // Recorded before anything is sent, so a handler that gets here again without a further change
  // does not cause the same messages twice.
  w->reported = true;
  w->reportedSize = size;
  w->reportedPos = pos;
  if (sendSize)
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
  // Coordinates are cut to 16 bits: -5 travels as 0xFFFB, and the receiver has to sign-extend it.
  if (sendMove && !w->destroyed)
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
}

// PlaceInZOrder puts the window itself forward first; the windows it owns are then placed in front
// of it one by one.
void BringToFront(DesktopState& d, Window& w) {
  PlaceInZOrder(d, w, HWND_TOP);
  if (!w.IsTopLevel()) return;
  // Owned windows stay in front of their owner.
  const std::vector<HWND> order = d.topLevels;
  // Walks a copy, since each placement rewrites the list, and goes back to front to keep the owned
  // windows' order: with A before B, B is placed first and A then lands in front of it.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Window* o = d.windows.Find(*it);
    if (o && o->owner == w.handle) PlaceInZOrder(d, *o, HWND_TOP);
  }
}

HWND WindowAt(DesktopState& d, POINT screen) {
  for (HWND h : d.topLevels) {
    Window* top = d.windows.Find(h);
    if (!top || !(top->style & WS_VISIBLE)) continue;
    // Layered and transparent: shown, but the mouse passes through to what is beneath (tips
    // laid over the text they complete).
    constexpr DWORD kClickThrough = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // Both bits are needed; a window with just one of them still takes the mouse.
    if ((top->exStyle & kClickThrough) == kClickThrough) continue;
    // Right and bottom edges are exclusive, so two windows that touch never both claim a point.
    const RECT& r = top->rect;
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)
      return DeepestChildAt(d, *top, screen)->handle;
  }
  return nullptr;
}

}  // namespace win32::user

using namespace win32::user;

// Works in stages: ask the procedure, compute the new geometry, commit it, invalidate, activate,
// repaint, report. Each message can destroy the window, hence the shared record and the repeated
// checks of destroyed. FALSE means that nothing was committed; after the commit the answer is TRUE
// even if the window is gone.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w) return FALSE;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (w->destroyed) return FALSE;
  }
  // The procedure may have edited position, size and flags in wp, so these are taken from there
  // from now on.
  flags = wp.flags;
  Change c;
  c.oldRect = w->rect;
  c.oldClient = w->client;
  RECT rect = w->rect;
  if (!(flags & SWP_NOMOVE))
    rect = OffsetRectBy(rect, ClampCoord(wp.x) - rect.left, ClampCoord(wp.y) - rect.top);
  if (!(flags & SWP_NOSIZE)) {
    // A negative size becomes 0, so the rectangle is never inverted, as ClampClientRect requires.
    rect.right = rect.left + ClampCoord(std::max(wp.cx, 0));
    rect.bottom = rect.top + ClampCoord(std::max(wp.cy, 0));
  }
  // Compared by value, not by flags: a call that names the present position is no move and causes
  // no painting for one.
  c.moved = rect.left != c.oldRect.left || rect.top != c.oldRect.top;
  c.sized = (rect.right - rect.left) != w->Width() || (rect.bottom - rect.top) != w->Height();
  c.frame = (flags & SWP_FRAMECHANGED) != 0;
  RECT client = w->client;
  // The client rectangle is relative to the window's corner, so a plain move leaves it valid and
  // WM_NCCALCSIZE is not sent.
  if (c.sized || c.frame) {
    NCCALCSIZE_PARAMS p{};
    // All three rectangles go out in parent coordinates, which is why the old client area is
    // shifted by the old window position. The procedure answers in the first one.
    p.rgrc[0] = rect;
    p.rgrc[1] = c.oldRect;
    p.rgrc[2] = OffsetRectBy(c.oldClient, c.oldRect.left, c.oldRect.top);
    p.lppos = &wp;
    c.validRects = SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (w->destroyed) return FALSE;
    client = ClampClientRect(p.rgrc[0], rect);
  }
  c.clientMoved = client.left != c.oldClient.left || client.top != c.oldClient.top;
  c.clientSized = (client.right - client.left) != (c.oldClient.right - c.oldClient.left) ||
                  (client.bottom - client.top) != (c.oldClient.bottom - c.oldClient.top);
  const bool visible = (w->style & WS_VISIBLE) != 0;
  c.shown = (flags & SWP_SHOWWINDOW) && !visible;
  c.hidden = (flags & SWP_HIDEWINDOW) && visible;
  // Input leaves while the window is still marked visible and has its old geometry. This too can
  // destroy the window, so it is done before the commit.
  if (c.hidden) {
    MoveInputAwayFrom(*d, hwnd);
    if (w->destroyed) return FALSE;
  }

  // The commit. Handlers called up to here saw the old geometry in the record; everything below
  // works with the new one.
  w->rect = rect;
  w->client = client;
  if (c.shown) w->style |= WS_VISIBLE;
  if (c.hidden) w->style &= ~WS_VISIBLE;
  if (!(flags & SWP_NOZORDER)) c.zOrder = PlaceInZOrder(*d, *w, insertAfter);
  if (w->IsTopLevel()) {
    // The surface is fitted before the host is notified, so that the view it receives has a
    // surface matching the new rectangle.
    FitSurface(*w);
    NotifyHost(*d, *w);
  }
  if (!(flags & SWP_NOREDRAW)) InvalidateAfterChange(*d, *w, c);

  // Appearing or being put at HWND_TOP counts as coming forward; a mere move or resize does not
  // activate the window.
  const bool bringsForward = c.shown || (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP);
  if (w->IsTopLevel() && !(flags & SWP_NOACTIVATE) && bringsForward && (w->style & WS_VISIBLE) &&
      d->active != hwnd) {
    ActivateTopLevel(*d, hwnd, WA_ACTIVE);
    if (w->destroyed) return TRUE;
  }
  // Frame and background are repainted before the change is reported; the client later.
  if (!(flags & (SWP_NOREDRAW | SWP_DEFERERASE))) {
    // When the change touched the parent's area the paint starts at the parent, otherwise at the
    // window itself.
    if (Window* parent = ParentOf(*d, *w); parent && (c.moved || c.sized || c.hidden || c.zOrder))
      ProcessPaintNow(*d, parent->handle, false, true);
    else
      ProcessPaintNow(*d, hwnd, false, true);
    if (w->destroyed) return TRUE;
  }

  // WM_WINDOWPOSCHANGED carries the geometry the record holds now, not the one asked for. The
  // added flags tell the procedure which parts stayed as they were.
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->Width();
  wp.cy = w->Height();
  if (!c.moved) wp.flags |= SWP_NOMOVE;
  if (!c.sized) wp.flags |= SWP_NOSIZE;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

// The null insertAfter equals HWND_TOP, but SWP_NOZORDER keeps it from having any effect.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Returns whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w) return FALSE;
  const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  const bool show = cmd != SW_HIDE;
  // Without a change of visibility no message about showing is sent; at most an inactive top-level
  // window is activated.
  if (show == static_cast<bool>(wasVisible)) {
    if (show && w->IsTopLevel() && Activates(cmd) && d->active != hwnd)
      ActivateTopLevel(*d, hwnd, WA_ACTIVE);
    return wasVisible;
  }
  SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (w->destroyed) return wasVisible;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (!Activates(cmd) || !w->IsTopLevel()) flags |= SWP_NOACTIVATE;
  // The zero position and size are ignored because of the flags. SetWindowPos does the style bit,
  // the painting and the activation.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
  if (!w->destroyed)
    NotifyWinEvent(show ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, hwnd, OBJID_WINDOW, CHILDID_SELF);
  return wasVisible;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rc) {
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w || !rc) return FALSE;
  const POINT o = ScreenOrigin(*d, *w);
  *rc = {o.x, o.y, o.x + w->Width(), o.y + w->Height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rc) {
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w || !rc) return FALSE;
  *rc = w->ClientArea();
  return TRUE;
}

namespace {

// The screen position of a window's client (0, 0); the screen itself for null.
bool ClientOriginOnScreen(HWND hwnd, POINT& out) {
  // Accepting null as the screen lets MapWindowPoints convert to or from screen coordinates
  // without a special case. Only a handle that names no window fails.
  if (!hwnd) {
    out = {0, 0};
    return true;
  }
  DesktopState* d = CurrentState();
  const Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return false;
  const POINT o = ScreenOrigin(*d, *w);
  out = {o.x + w->client.left, o.y + w->client.top};
  return true;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  POINT o;
  // Null is refused first, because ClientOriginOnScreen would take it for the screen.
  if (!hwnd || !pt || !ClientOriginOnScreen(hwnd, o)) return FALSE;
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  POINT o;
  if (!hwnd || !pt || !ClientOriginOnScreen(hwnd, o)) return FALSE;
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  POINT a, b;
  if (!ClientOriginOnScreen(from, a) || !ClientOriginOnScreen(to, b)) return 0;
  // With client origins at (100,50) and (30,20) the offset is (70,30), so the point (5,5) becomes
  // (75,35).
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  if (pts) {
    for (UINT i = 0; i < count; ++i) {
      pts[i].x += dx;
      pts[i].y += dy;
    }
  }
  // The offset is packed with x in the low word and y in the high word. Two windows with the same
  // client origin give 0, the same value as a failure.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

HWND WindowFromPoint(POINT pt) {
  DesktopState* d = CurrentState();
  return d ? WindowAt(*d, pt) : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  DesktopState* d = CurrentState();
  const Window* p = d ? d->windows.Find(parent) : nullptr;
  if (!p) return nullptr;
  // `pt` is in the parent's client coordinates; hidden and disabled children count, as documented.
  const RECT outer = OffsetRectBy({0, 0, p->Width(), p->Height()}, -p->client.left, -p->client.top);
  // The parent's frame counts as inside: with the client area starting at (3,25), points from
  // (-3,-25) on are accepted and yield the parent.
  if (pt.x < outer.left || pt.x >= outer.right || pt.y < outer.top || pt.y >= outer.bottom)
    return nullptr;
  // Direct children only, front to back; the first one containing the point wins.
  for (HWND h : p->children) {
    const Window* c = d->windows.Find(h);
    if (c && pt.x >= c->rect.left && pt.x < c->rect.right && pt.y >= c->rect.top &&
        pt.y < c->rect.bottom)
      return h;
  }
  return parent;
}

int GetSystemMetrics(int index) {
  return GetSystemMetricsForDpi(index, static_cast<UINT>(win32::gdi::ScreenPixelsPerInch()));
}

int GetSystemMetricsForDpi(int index, UINT dpi) {
  // The limit also keeps the later conversion to int positive. Without a host the screen counts as
  // 1024x768.
  if (dpi == 0 || dpi > 0x7FFF) return 0;
  DesktopState* d = CurrentState();
  const SIZE screen = d && d->host ? d->host->ScreenSize() : SIZE{1024, 768};
  return SystemMetricForDpi(index, screen, static_cast<int>(dpi));
}

BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle) {
  return AdjustWindowRectExForDpi(rc, style, menu, exStyle,
                                  static_cast<UINT>(win32::gdi::ScreenPixelsPerInch()));
}

BOOL AdjustWindowRectExForDpi(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle, UINT dpiValue) {
  if (!rc || dpiValue == 0 || dpiValue > 0x7FFF) return FALSE;
  const int dpi = static_cast<int>(dpiValue);
  const FrameInsets in = InsetsFor(style, exStyle, dpi);
  // Grows a client rectangle to the window around it: insets of 8 on the left and right turn a
  // width of 100 into 116. A menu adds its height at the top only.
  rc->left -= in.left;
  rc->top -= in.top + (menu ? SystemMetricForDpi(SM_CYMENU, {}, dpi) : 0);
  rc->right += in.right;
  rc->bottom += in.bottom;
  return TRUE;
}
