// The paint cycle: update regions, invalidation through the tree, WM_NCPAINT / WM_ERASEBKGND /
// WM_PAINT, window DCs clipped to what is visible, scrolling pixels, and presenting to the host.
#include "win32/user/Paint.h"

#include <algorithm>
#include <cstring>

#include "base/ScopeExit.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

// `client` is kept relative to the window's own corner, so adding it to the surface origin gives
// where client (0,0) lies on the top-level's surface: a window at (100,50) with client.left 4 and
// client.top 23 yields (104,73).
POINT ClientOrigin(const DesktopState& d, const Window& w) {
  const POINT o = SurfaceOrigin(d, w);
  return {o.x + w.client.left, o.y + w.client.top};
}

RECT SurfaceBounds(const Window& top) {
  return top.surface ? top.surface->Bounds() : RECT{0, 0, 0, 0};
}

// Invalidation and validation of one window and, as the flags say, the windows below it.
// `area` is in the window's own coordinates (frame included); null means all of it.
void RedrawInWindow(DesktopState& d, Window& w, const Region* area, UINT flags, bool target) {
  Region clientPart(w.ClientArea());
  bool touchesFrame = true;
  // Splits the area at the client edge, since `update` is kept in client coordinates and the frame
  // only has a flag. With client {4,23,104,123}, an area {0,0,50,50} gives the client part
  // {0,0,46,27} and, because something is left outside, touches the frame.
  if (area) {
    Region inClient = *area;
    inClient.Intersect(w.client);
    inClient.Offset(-w.client.left, -w.client.top);
    clientPart = inClient;
    Region outside = *area;
    outside.Subtract(w.client);
    touchesFrame = !outside.IsEmpty();
  }
  if ((flags & RDW_INVALIDATE) && IsVisibleChain(d, w)) {
    w.update.Add(clientPart);
    if ((flags & RDW_ERASE) && !clientPart.IsEmpty()) w.erase = ErasePending::Send;
    // A parent that paints over a child spoils its frame too; the window asked about gets its
    // frame repainted only when the caller says so.
    if (touchesFrame && (!target || (flags & RDW_FRAME))) w.framePending = true;
  }
  if ((flags & RDW_INTERNALPAINT) && IsVisibleChain(d, w)) w.internalPaint = true;
  if (flags & RDW_VALIDATE) {
    if (area)
      w.update.Subtract(Region(clientPart));
    else
      w.update.Clear();
    if (flags & RDW_NOFRAME) w.framePending = false;
    if (flags & RDW_NOERASE) w.erase = ErasePending::None;
    if (flags & RDW_NOINTERNALPAINT) w.internalPaint = false;
    if (w.update.IsEmpty()) w.erase = ErasePending::None;
  }
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, a WS_CLIPCHILDREN window stops here,
  // because its painting leaves its children's pixels alone.
  const bool children =
      (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
  if (!children) return;
  for (HWND h : std::vector<HWND>(w.children)) {
    Window* c = d.windows.Find(h);
    if (!c) continue;
    // A child's rect is in its parent's client coordinates, as clientPart is; after the shift the
    // area is in the child's window coordinates, which the recursion expects. For a child at
    // {10,10,60,60}, {0,0,30,30} becomes {0,0,20,20}.
    Region childArea = clientPart;
    childArea.Intersect(c->rect);
    childArea.Offset(-c->rect.left, -c->rect.top);
    if (!childArea.IsEmpty()) RedrawInWindow(d, *c, &childArea, flags, false);
  }
}

// Sends WM_ERASEBKGND for the pending update region but leaves the region in place, so WM_PAINT
// still follows. Share keeps the Window object alive while the procedure runs, which may destroy
// the window; `destroyed` tells afterwards.
void SendErase(DesktopState& d, HWND hwnd) {
  auto w = d.windows.Share(hwnd);
  if (!w || w->erase != ErasePending::Send || w->update.IsEmpty()) return;
  Region clip = w->update;
  const POINT o = ClientOrigin(d, *w);
  clip.Offset(o.x, o.y);
  clip = clip.Intersection(VisibleRegion(d, *w, DCArea::Client, (w->style & WS_CLIPCHILDREN) != 0));
  const HDC dc = IssueDC(d, *w, DCArea::Client, clip, DCKind::Client);
  // Runs also when the window procedure throws, so the DC does not stay in d.dcs; RetireDC also
  // marks the erased pixels for presenting.
  const zest::ScopeExit retire([&d, dc] { RetireDC(d, dc); });
  const LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // A declined erase is remembered rather than sent again: BeginPaint then reports it through
  // fErase.
  if (!w->destroyed) w->erase = erased ? ErasePending::None : ErasePending::Declined;
}

}  // namespace

// Climbs from the window to its top-level, cutting the region at each step, with curOrigin holding
// the surface position of `cur`'s frame corner throughout. After the climb the region is clipped
// to the surface.
Region VisibleRegion(const DesktopState& d, const Window& w, DCArea area, bool clipChildren) {
  if (!IsVisibleChain(d, w)) return {};
  const POINT o = SurfaceOrigin(d, w);
  const RECT whole{o.x, o.y, o.x + w.Width(), o.y + w.Height()};
  const RECT client = OffsetRectBy(w.client, o.x, o.y);
  Region reg(area == DCArea::Client ? client : whole);
  const Window* cur = &w;
  POINT curOrigin = o;
  while (const Window* p = ParentOf(d, *cur)) {
    // Since cur->rect is in the parent's client coordinates, subtracting it gives the surface
    // position of the parent's client (0,0): a child at (54,83) with rect corner (10,10) puts it
    // at (44,73).
    const POINT pClient{curOrigin.x - cur->rect.left, curOrigin.y - cur->rect.top};
    reg.Intersect(OffsetRectBy(p->ClientArea(), pClient.x, pClient.y));
    if (cur->style & WS_CLIPSIBLINGS) {
      for (HWND h : p->children) {
        if (h == cur->handle) break;
        const Window* s = d.windows.Find(h);
        if (s && (s->style & WS_VISIBLE)) reg.Subtract(OffsetRectBy(s->rect, pClient.x, pClient.y));
      }
    }
    curOrigin = {pClient.x - p->client.left, pClient.y - p->client.top};
    cur = p;
  }
  reg.Intersect(SurfaceBounds(*cur));
  if (area == DCArea::NonClient) reg.Subtract(client);
  if (clipChildren) {
    for (HWND h : w.children) {
      const Window* c = d.windows.Find(h);
      if (c && (c->style & WS_VISIBLE))
        reg.Subtract(OffsetRectBy(c->rect, client.left, client.top));
    }
  }
  return reg;
}

void RedrawTree(DesktopState& d, Window& w, const RECT* area, UINT flags) {
  if (!area) {
    RedrawInWindow(d, w, nullptr, flags, true);
    return;
  }
  // The caller's rectangle can reach only client pixels; clipped and shifted by client.left and
  // client.top it is in the window coordinates RedrawInWindow takes. If nothing is left, the flags
  // have no effect at all.
  const Region inWindow(
      OffsetRectBy(IntersectRects(*area, w.ClientArea()), w.client.left, w.client.top));
  if (inWindow.IsEmpty()) return;
  RedrawInWindow(d, w, &inWindow, flags, true);
}

void ExposeInParent(DesktopState& d, HWND parent, const RECT& area) {
  if (Window* p = d.windows.Find(parent))
    RedrawTree(d, *p, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void DeliverPaint(DesktopState& d, HWND hwnd) {
  // Works on a copy because RetireDC erases from d.dcs. Only paint DCs of this window are
  // collected; those from GetDC wait for ReleaseDC.
  const zest::ScopeExit cleanup([&d, hwnd] {
    for (const IssuedDC& issued : std::vector<IssuedDC>(d.dcs))
      if (issued.hwnd == hwnd && issued.kind == DCKind::Paint) RetireDC(d, issued.dc);
  });
  SendMessageA(hwnd, WM_PAINT, 0, 0);
}

// A pending frame alone is enough to ask for WM_PAINT, because BeginPaint is what sends WM_NCPAINT
// on that path.
bool NeedsPaint(const DesktopState& d, const Window& w) {
  return (!w.update.IsEmpty() || w.internalPaint || w.framePending) && IsVisibleChain(d, w);
}

HWND FindWindowToPaint(const DesktopState& d, HWND filter) {
  if (filter) {
    const Window* w = d.windows.Find(filter);
    return w && NeedsPaint(d, *w) ? filter : nullptr;
  }
  struct Search {
    const DesktopState& d;
    HWND Find(HWND h) const {
      const Window* w = d.windows.Find(h);
      if (!w || !(w->style & WS_VISIBLE)) return nullptr;
      if (NeedsPaint(d, *w)) return h;
      for (HWND c : w->children)
        if (HWND found = Find(c)) return found;
      return nullptr;
    }
  } search{d};
  for (HWND top : d.topLevels)
    if (HWND found = search.Find(top)) return found;
  return nullptr;
}

void ProcessPaintNow(DesktopState& d, HWND hwnd, bool paint, bool children) {
  auto w = d.windows.Share(hwnd);
  if (!w || !IsVisibleChain(d, *w)) return;
  if (paint) {
    // The frame and the erase are not sent here: the procedure's BeginPaint sends them before it
    // returns the DC.
    if (NeedsPaint(d, *w)) DeliverPaint(d, hwnd);
  } else {
    if (w->framePending) {
      // Cleared before sending, so that a frame invalidated by the handler stays pending for
      // another round.
      w->framePending = false;
      SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    }
    if (!w->destroyed) SendErase(d, hwnd);
  }
  if (!children || w->destroyed) return;
  // The list is copied because each message may create or destroy children; a handle that has died
  // meanwhile is dropped by Share at the top.
  for (HWND c : std::vector<HWND>(w->children)) ProcessPaintNow(d, c, paint, true);
}

HDC IssueDC(DesktopState& d, Window& w, DCArea area, const Region& clip, DCKind kind) {
  Window& top = RootOf(d, w);
  POINT origin = SurfaceOrigin(d, w);
  if (area == DCArea::Client) origin = {origin.x + w.client.left, origin.y + w.client.top};
  const HDC dc = gdi::CreateSurfaceDC(top.surface, origin, clip.Rects());
  if (dc) d.dcs.push_back(IssuedDC{dc, w.handle, top.handle, kind});
  return dc;
}

bool RetireDC(DesktopState& d, HDC dc) {
  const auto it =
      std::find_if(d.dcs.begin(), d.dcs.end(), [dc](const IssuedDC& i) { return i.dc == dc; });
  if (it == d.dcs.end()) return false;
  const HWND top = it->topLevel;
  d.dcs.erase(it);
  // What was really drawn is not tracked, so the box around the whole clip is marked. This must
  // come before DeleteDC, while the DC object still exists.
  if (const gdi::DCObject* o = gdi::ResolveDC(dc); o && o->systemClip) {
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : *o->systemClip) bounds = BoundingRect(bounds, r);
    if (top) MarkDirty(d, top, bounds);
  }
  DeleteDC(dc);
  return true;
}

void MarkDirty(DesktopState& d, HWND topLevel, const RECT& surfaceRect) {
  if (IsEmptyRect(surfaceRect)) return;
  for (auto& [hwnd, rect] : d.dirty) {
    if (hwnd == topLevel) {
      rect = BoundingRect(rect, surfaceRect);
      return;
    }
  }
  d.dirty.emplace_back(topLevel, surfaceRect);
}

void PresentDirty(DesktopState& d) {
  // The list is taken out first, so anything marked while Present runs lands in a fresh list for
  // the next call. Without a host, or after the end, the marks are dropped.
  const auto pending = std::move(d.dirty);
  d.dirty.clear();
  if (!d.host || d.ended) return;
  for (const auto& [hwnd, rect] : pending)
    if (d.windows.Find(hwnd)) d.host->Present(hwnd, rect);
}

}  // namespace win32::user

using namespace win32::user;

namespace {

// Applies `fn` to one window, or to every top-level window for a null handle. False for a bad
// handle.
template <class F>
BOOL ForWindowOrAll(HWND hwnd, F&& fn) {
  DesktopState* d = CurrentState();
  if (!d) return FALSE;
  if (!hwnd) {
    // Copied because `fn` may send messages that change the list; each handle is looked up again
    // before use.
    for (HWND top : std::vector<HWND>(d->topLevels))
      if (Window* w = d->windows.Find(top)) fn(*d, *w);
    return TRUE;
  }
  Window* w = d->windows.Find(hwnd);
  if (!w) return FALSE;
  fn(*d, *w);
  return TRUE;
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
  const UINT flags =
      RDW_INVALIDATE | (erase ? RDW_ERASE : 0) | (hwnd ? 0 : RDW_FRAME | RDW_ALLCHILDREN);
  return ForWindowOrAll(
      hwnd, [&](DesktopState& d, Window& w) { RedrawTree(d, w, hwnd ? rc : nullptr, flags); });
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
  return ForWindowOrAll(hwnd, [&](DesktopState& d, Window& w) {
    RedrawTree(d, w, hwnd ? rc : nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
  });
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
  // Regions are not supported as update areas: a region means the whole window.
  const RECT* area = rgn ? nullptr : rc;
  return ForWindowOrAll(hwnd, [&](DesktopState& d, Window& w) {
    // The handle and `children` are read before ProcessPaintNow, whose messages may destroy the
    // window behind `w`.
    const HWND h = w.handle;
    RedrawTree(d, w, area, flags);
    const bool children =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w.style & WS_CLIPCHILDREN));
    if (flags & RDW_UPDATENOW) {
      ProcessPaintNow(d, h, true, children);
    } else if (flags & RDW_ERASENOW) {
      ProcessPaintNow(d, h, false, children);
    }
  });
}

// Paints the window now if it needs it, and then its descendants that need it.
BOOL UpdateWindow(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d || !d->windows.Find(hwnd)) return FALSE;
  ProcessPaintNow(*d, hwnd, true, true);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return FALSE;
  const RECT bounds = IntersectRects(w->update.Bounds(), w->ClientArea());
  if (rc) *rc = bounds;
  const bool pending = !IsEmptyRect(bounds);
  if (pending && erase) ProcessPaintNow(*d, hwnd, false, false);
  return pending ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  DesktopState* d = CurrentState();
  auto w = d ? d->windows.Share(hwnd) : nullptr;
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  // The frame goes first, before the update region is copied, so client pixels that the WM_NCPAINT
  // handler invalidates are still part of this paint.
  if (w->framePending && IsVisibleChain(*d, *w)) {
    w->framePending = false;
    SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    if (w->destroyed) return nullptr;
  }
  // The update region is validated now: whatever is invalidated while painting paints again.
  const Region update = w->update;
  w->update.Clear();
  w->internalPaint = false;
  const ErasePending erase = w->erase;
  w->erase = ErasePending::None;

  Region clip = update;
  const POINT o = ClientOrigin(*d, *w);
  clip.Offset(o.x, o.y);
  clip =
      clip.Intersection(VisibleRegion(*d, *w, DCArea::Client, (w->style & WS_CLIPCHILDREN) != 0));
  const HDC dc = IssueDC(*d, *w, DCArea::Client, clip, DCKind::Paint);
  ps->hdc = dc;
  // One box in client coordinates around all pieces, not reduced by what covers the window, so it
  // can be larger than the DC's clip: {0,0,10,10} and {50,50,60,60} give {0,0,60,60}.
  ps->rcPaint = IntersectRects(update.Bounds(), w->ClientArea());
  if (erase == ErasePending::Send) {
    const LRESULT erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ps->fErase = erased ? FALSE : TRUE;
  } else {
    ps->fErase = erase == ErasePending::Declined ? TRUE : FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  DesktopState* d = CurrentState();
  if (!d || !ps) return FALSE;
  RetireDC(*d, ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  DesktopState* d = CurrentState();
  if (!d) return nullptr;
  if (!hwnd) {
    // The screen: good for measuring text; drawing on it shows nowhere.
    const HDC dc =
        win32::gdi::CreateSurfaceDC(std::make_shared<win32::gdi::Surface>(1, 1, 0), {0, 0}, {});
    if (dc) d->dcs.push_back(IssuedDC{dc, nullptr, nullptr, DCKind::Client});
    return dc;
  }
  Window* w = d->windows.Find(hwnd);
  if (!w) return nullptr;
  const Region clip = VisibleRegion(*d, *w, DCArea::Client, (w->style & WS_CLIPCHILDREN) != 0);
  return IssueDC(*d, *w, DCArea::Client, clip, DCKind::Client);
}

HDC GetWindowDC(HWND hwnd) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return nullptr;
  return IssueDC(*d, *w, DCArea::Window, VisibleRegion(*d, *w, DCArea::Window, false),
                 DCKind::Window);
}

int ReleaseDC(HWND, HDC dc) {
  DesktopState* d = CurrentState();
  return d && RetireDC(*d, dc) ? 1 : 0;
}

namespace {

// Moves the pixels of `from` (surface coordinates) by (dx, dy) within one surface.
void ShiftPixels(win32::gdi::Surface& s, const RECT& from, int dx, int dy) {
  // Only the destination is clipped, so the caller must pass a `from` that lies on the surface.
  const RECT to = IntersectRects(OffsetRectBy(from, dx, dy), s.Bounds());
  if (IsEmptyRect(to)) return;
  const auto width = static_cast<std::size_t>(to.right - to.left);
  auto copyRow = [&](LONG y) {
    // memmove, because with dy 0 source and destination share a row and may overlap.
    std::memmove(s.Row(y) + to.left, s.Row(y - dy) + (to.left - dx), width * sizeof(std::uint32_t));
  };
  // Moving down copies from the bottom up, so no row is overwritten before it has been read. With
  // dy 2, row 7 reads row 5, which must not yet hold row 3's pixels.
  if (dy > 0) {
    for (LONG y = to.bottom - 1; y >= to.top; --y) copyRow(y);
  } else {
    for (LONG y = to.top; y < to.bottom; ++y) copyRow(y);
  }
}

}  // namespace

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return FALSE;
  dx = std::clamp(dx, -kCoordLimit, kCoordLimit);
  dy = std::clamp(dy, -kCoordLimit, kCoordLimit);
  const RECT area = w->ClientArea();
  const RECT source = scroll ? IntersectRects(*scroll, area) : area;
  const RECT bounds = clip ? IntersectRects(*clip, area) : area;
  if ((dx == 0 && dy == 0) || IsEmptyRect(source)) return TRUE;

  // The part of the moved pixels that survives the clip. Scrolling a 100 by 100 client by dy -10
  // gives {0,0,100,90}, copied from {0,10,100,100}, and leaves {0,90,100,100} stale.
  const RECT landed = IntersectRects(OffsetRectBy(source, dx, dy), bounds);
  const POINT o = ClientOrigin(*d, *w);
  const Region visible = VisibleRegion(*d, *w, DCArea::Client, (w->style & WS_CLIPCHILDREN) != 0);
  Region needed(OffsetRectBy(BoundingRect(source, landed), o.x, o.y));
  // Anything left after this is a pixel hidden or off the surface. Visible children count as such
  // under WS_CLIPCHILDREN, so scrolling across them repaints.
  needed.Subtract(visible);
  Region stale(IntersectRects(source, bounds));
  // Pixels move only when every one involved is on the surface and unobscured; otherwise the
  // whole area is painted again, which is slower but right.
  if (needed.IsEmpty() && !IsEmptyRect(landed)) {
    Window& top = RootOf(*d, *w);
    ShiftPixels(*top.surface, OffsetRectBy(OffsetRectBy(landed, -dx, -dy), o.x, o.y), dx, dy);
    MarkDirty(*d, top.handle, OffsetRectBy(landed, o.x, o.y));
    stale.Subtract(landed);
  }
  // The pending update moves with the pixels.
  Region moving = w->update;
  moving.Intersect(source);
  // Subtracted before the shifted copy goes in, since the two may overlap and a later subtraction
  // would take new pixels out again.
  w->update.Subtract(moving);
  moving.Offset(dx, dy);
  moving.Intersect(bounds);
  w->update.Add(moving);
  // Scrolling the whole client carries the children along. This comes before the invalidation
  // below, which finds children by their new rects.
  if (!scroll) {
    for (HWND h : w->children) {
      if (Window* c = d->windows.Find(h)) c->rect = OffsetRectBy(c->rect, dx, dy);
    }
  }
  for (const RECT& r : stale.Rects())
    RedrawTree(*d, *w, &r, RDW_INVALIDATE | RDW_ERASE | (scroll ? 0 : RDW_ALLCHILDREN));
  return TRUE;
}
