// The scroll bars of windows: SetScrollInfo and relatives, and pressing or dragging them with the
// mouse. Auto-repeat while an arrow is held is not done: each press scrolls once.
#include "win32/user/ScrollBar.h"

#include <climits>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/NonClientPaint.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

DWORD StyleBit(int bar) {
  return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}
UINT ScrollMessage(int bar) {
  return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
}

WORD RequestFor(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp:
      return SB_LINEUP;
    case ScrollPart::PageUp:
      return SB_PAGEUP;
    case ScrollPart::PageDown:
      return SB_PAGEDOWN;
    case ScrollPart::LineDown:
      return SB_LINEDOWN;
    // Thumb and None end up here, but BeginScrollTracking asks only for arrows and page areas.
    default:
      return SB_ENDSCROLL;
  }
}

// The position travels in the high word and is cut to 16 bits: 70000 arrives as 4464. A handler
// can read the full value during a drag with GetScrollInfo and SIF_TRACKPOS. The message is sent,
// not posted, so the window may be gone on return.
void Notify(HWND hwnd, int bar, WORD request, int pos) {
  SendMessageA(hwnd, ScrollMessage(bar), MAKEWPARAM(request, static_cast<WORD>(pos)), 0);
}

RECT BarRect(const Window& w, int bar) {
  const FrameLayout f = LayoutFrameAround({w.Width(), w.Height()}, w.style, w.exStyle, w.client,
                                          win32::gdi::ScreenPixelsPerInch());
  return bar == SB_VERT ? f.vscroll : f.hscroll;
}

ScrollBarLayout CurrentLayout(const Window& w, int bar) {
  return LayoutScrollBar(BarRect(w, bar), bar == SB_VERT, ValuesOf(w.scroll[bar]),
                         !(w.style & WS_DISABLED) && !w.scroll[bar].disabled);
}

LONG Along(POINT p, bool vertical) {
  return vertical ? p.y : p.x;
}

// Guards the per-bar arrays, which are indexed with `bar` directly; SB_BOTH does not pass.
bool ValidBar(int bar) {
  return bar == SB_HORZ || bar == SB_VERT;
}

// Sets `d` on every path, so a caller that gets a window back may use `d` without testing it.
Window* Resolve(HWND hwnd, DesktopState*& d) {
  d = CurrentState();
  return d ? d->windows.Find(hwnd) : nullptr;
}

}  // namespace

ScrollValues ValuesOf(const ScrollBarState& s) {
  return ScrollValues{s.min, s.max, s.page, s.pos};
}

void BeginScrollTracking(DesktopState& d, HWND hwnd, int bar, POINT screen) {
  Window* w = d.windows.Find(hwnd);
  if (!w || !ValidBar(bar)) return;
  const POINT o = ScreenOrigin(d, *w);
  const POINT p{screen.x - o.x, screen.y - o.y};
  const ScrollBarLayout l = CurrentLayout(*w, bar);
  const ScrollPart part = HitScrollBar(l, p);
  if (part == ScrollPart::None || !CanScroll(Normalized(ValuesOf(w->scroll[bar])))) return;
  SetCapture(hwnd);
  // SetCapture may send messages that destroy the window, so it is looked up again.
  w = d.windows.Find(hwnd);
  if (!w) return;
  const bool vertical = bar == SB_VERT;
  // The grab offset is how far into the thumb the press landed: a thumb starting at 40 pressed at
  // 47 gives 7, and a mouse later at 60 puts the thumb's start at 53. Without it the thumb would
  // jump to the pointer on the first move.
  d.tracking =
      ScrollTracking{hwnd, bar, static_cast<int>(part),
                     static_cast<int>(Along(p, vertical) - (vertical ? l.thumb.top : l.thumb.left)),
                     w->scroll[bar].pos};
  w->scroll[bar].trackPos = w->scroll[bar].pos;
  RedrawScrollBar(d, *w, bar);
  // An arrow or page press acts at once; the thumb reports only when it moves.
  if (part != ScrollPart::Thumb) Notify(hwnd, bar, RequestFor(part), 0);
}

// True means the message was used up by the tracking, including mouse messages that change nothing
// here. The wheel and messages to other windows pass through.
bool RouteToScrollTracking(DesktopState& d, const MSG& msg) {
  if (!d.tracking.hwnd || msg.hwnd != d.tracking.hwnd) return false;
  if (msg.message < WM_MOUSEFIRST || msg.message > WM_MOUSELAST || msg.message == WM_MOUSEWHEEL)
    return false;
  Window* w = d.windows.Find(msg.hwnd);
  if (!w) {
    d.tracking = ScrollTracking{};
    return false;
  }
  const int bar = d.tracking.bar;
  const bool vertical = bar == SB_VERT;
  const auto part = static_cast<ScrollPart>(d.tracking.part);
  // While the mouse is captured, positions come in client coordinates.
  const POINT p{GET_X_LPARAM(msg.lParam) + w->client.left,
                GET_Y_LPARAM(msg.lParam) + w->client.top};
  if (msg.message == WM_MOUSEMOVE && part == ScrollPart::Thumb) {
    const ScrollBarLayout l = CurrentLayout(*w, bar);
    const int pos =
        PositionForThumb(l, ValuesOf(w->scroll[bar]), Along(p, vertical) - d.tracking.grabOffset);
    // Only a changed position is reported. It is stored before Notify so that a handler asking for
    // SIF_TRACKPOS gets the new value; the bar's own `pos` stays until the window sets it.
    if (pos != d.tracking.trackPos) {
      d.tracking.trackPos = pos;
      w->scroll[bar].trackPos = pos;
      RedrawScrollBar(d, *w, bar);
      Notify(msg.hwnd, bar, SB_THUMBTRACK, pos);
    }
  } else if (msg.message == WM_LBUTTONUP) {
    const ScrollTracking t = d.tracking;
    // Cleared before the redraw and the messages, so handlers already find the drag over; `t`
    // keeps the last position for SB_THUMBPOSITION.
    d.tracking = ScrollTracking{};
    RedrawScrollBar(d, *w, bar);
    if (part == ScrollPart::Thumb) Notify(msg.hwnd, bar, SB_THUMBPOSITION, t.trackPos);
    Notify(msg.hwnd, bar, SB_ENDSCROLL, 0);
    // A handler may have given the capture to another window, which must keep it.
    if (d.capture == msg.hwnd) ReleaseCapture();
  }
  return true;
}

// Drops the press without telling the window: no SB_ENDSCROLL is sent and `pos` is untouched.
void CancelScrollTracking(DesktopState& d) {
  const ScrollTracking t = d.tracking;
  d.tracking = ScrollTracking{};
  if (Window* w = d.windows.Find(t.hwnd)) RedrawScrollBar(d, *w, t.bar);
}

}  // namespace win32::user

using namespace win32::user;

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw) {
  DesktopState* d;
  Window* w = Resolve(hwnd, d);
  // The size test also accepts the shorter SCROLLINFO that ends before nTrackPos, a field not read
  // here.
  if (!w || !si || !ValidBar(bar) || si->cbSize < sizeof(SCROLLINFO) - sizeof(int)) return 0;
  ScrollBarState& s = w->scroll[bar];
  if (si->fMask & SIF_RANGE) {
    s.min = si->nMin;
    s.max = si->nMax;
  }
  if (si->fMask & SIF_PAGE) s.page = si->nPage;
  if (si->fMask & SIF_POS) s.pos = si->nPos;
  // Runs over all four values, also those the mask left out, because a new range can leave the old
  // page or position outside it.
  const ScrollValues v = Normalized(ValuesOf(s));
  s.min = v.min;
  s.max = v.max;
  s.page = v.page;
  s.pos = v.pos;
  w->scrollInfoSet[bar] = true;
  // Kept because ShowScrollBar can lead to messages whose handlers change or destroy the state
  // behind `s`.
  const int pos = s.pos;
  if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes away, or with SIF_DISABLENOSCROLL stays but turns inert.
    const bool needed = CanScroll(v);
    const bool shown = (w->style & StyleBit(bar)) != 0;
    bool show = needed;
    if (si->fMask & SIF_DISABLENOSCROLL) {
      s.disabled = !needed;
      show = shown || needed;
    } else {
      s.disabled = false;
    }
    if (show != shown) {
      ShowScrollBar(hwnd, bar, show ? TRUE : FALSE);
      return pos;  // the frame change repaints the bar
    }
  }
  if (redraw && (w->style & StyleBit(bar))) RedrawScrollBar(*d, *w, bar);
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* si) {
  DesktopState* d;
  const Window* w = Resolve(hwnd, d);
  if (!w || !si || !ValidBar(bar) || !w->scrollInfoSet[bar]) return FALSE;
  const ScrollBarState& s = w->scroll[bar];
  if (si->fMask & SIF_RANGE) {
    si->nMin = s.min;
    si->nMax = s.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = s.page;
  if (si->fMask & SIF_POS) si->nPos = s.pos;
  if (si->fMask & SIF_TRACKPOS) {
    const bool tracking = d->tracking.hwnd == hwnd && d->tracking.bar == bar;
    // Outside a drag of this very bar the tracked position is simply the current one.
    si->nTrackPos = tracking ? d->tracking.trackPos : s.pos;
  }
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  DesktopState* d;
  const Window* w = Resolve(hwnd, d);
  if (!w || !ValidBar(bar)) return 0;
  const int old = w->scroll[bar].pos;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  DesktopState* d;
  const Window* w = Resolve(hwnd, d);
  return w && ValidBar(bar) ? w->scroll[bar].pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  DesktopState* d;
  // Widened first, since max - min can overflow an int: -2000000000 to 2000000000 spans 4000000000
  // and is refused.
  if (!Resolve(hwnd, d) || !ValidBar(bar) || static_cast<long long>(max) - min > INT_MAX)
    return FALSE;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  DesktopState* d;
  Window* w = Resolve(hwnd, d);
  if (!w || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) return FALSE;
  DWORD bits = 0;
  if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
  if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
  const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  // Makes GetScrollInfo succeed for a bar that was shown but never given values.
  if (show) {
    if (bits & WS_HSCROLL) w->scrollInfoSet[SB_HORZ] = true;
    if (bits & WS_VSCROLL) w->scrollInfoSet[SB_VERT] = true;
  }
  if (style == w->style) return TRUE;
  // Changed first, because the frame is recalculated from the style.
  w->style = style;
  // Showing or hiding a bar changes the frame: a new WM_NCCALCSIZE and a repaint.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
