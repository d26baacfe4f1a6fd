// DefWindowProcA: what every window does with the messages its procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "win32/gdi/GdiObjects.h"
#include "win32/text/CodePages.h"
#include "win32/user/DesktopState.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/NonClientPaint.h"
#include "win32/user/ScrollBar.h"
#include "win32/user/WindowPos.h"
#include "win32/user/WindowTree.h"

using namespace win32::user;

namespace {

// WM_MOUSEACTIVATE's default answer.
constexpr LRESULT kMouseActivate = 1;
// WM_SETICON's wParam.
constexpr WPARAM kIconSmall = 0;

// The client rectangle for a proposed window rectangle (both in the same coordinates).
RECT DefaultClient(const Window& w, const RECT& window) {
  // LayoutFrame is given only a size, so its client rectangle counts from the window's own corner
  // and has to be shifted back. A window from (100, 50) to (400, 250) is laid out as 300 by 200,
  // then moved by (100, 50).
  const FrameLayout f = LayoutFrame({window.right - window.left, window.bottom - window.top},
                                    w.style, w.exStyle, win32::gdi::ScreenPixelsPerInch());
  return OffsetRectBy(f.client, window.left, window.top);
}

// A buffer too small takes what fits of whole characters: a UTF-8 character is never cut.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  // The size counts the terminator, so one byte is held back for it: size 5 leaves room for four
  // bytes of text, and size 1 writes just the terminator and returns 0.
  const std::size_t n = win32::text::AnsiFitBytes(text, size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together. Testing for nonzero would also
// accept a window that merely has a border.
bool Captioned(const Window& w) {
  return (w.style & WS_CAPTION) == WS_CAPTION;
}

// The text background and the returned brush use the same colour, so the text blends into the area
// the control fills. The brush belongs to the system: the control must not delete it.
LRESULT ControlColor(WPARAM dc, int text, int back) {
  SetTextColor(reinterpret_cast<HDC>(dc), GetSysColor(text));
  SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(back));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DesktopState* d = CurrentState();
  Window* w = d ? d->windows.Find(hwnd) : nullptr;
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      if (!lParam) return 0;
      // With wParam set, lParam points to NCCALCSIZE_PARAMS, otherwise to a bare RECT. Either way
      // the rectangle comes in as the proposed window and goes out, in place, as the client area.
      if (wParam) {
        RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
        r = DefaultClient(*w, r);
      } else {
        RECT& r = *reinterpret_cast<RECT*>(lParam);
        r = DefaultClient(*w, r);
      }
      return 0;
    case WM_NCPAINT:
      PaintNonClient(*d, *w);
      return 0;
    case WM_NCACTIVATE:
      // Stored before painting, so that the caption is drawn for the new state.
      w->ncActive = wParam != 0;
      if (Captioned(*w)) PaintNonClient(*d, *w);
      return TRUE;
    case WM_NCHITTEST: {
      // The mouse position is in screen coordinates and the frame in window ones: with the origin
      // at (100, 50), a hit at (110, 60) is tested as (10, 10). The frame is laid out around the
      // client area the window really has, which its procedure may have chosen itself in
      // WM_NCCALCSIZE.
      const POINT o = ScreenOrigin(*d, *w);
      const FrameLayout f = LayoutFrameAround({w->Width(), w->Height()}, w->style, w->exStyle,
                                              w->client, win32::gdi::ScreenPixelsPerInch());
      return HitTestFrame(f, w->style, {GET_X_LPARAM(lParam) - o.x, GET_Y_LPARAM(lParam) - o.y},
                          win32::gdi::ScreenPixelsPerInch());
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A double click counts as another press, so quick clicks on a scroll arrow are not lost.
      // The close button acts on release instead, below.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        BeginScrollTracking(*d, hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                            {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_NCLBUTTONUP:
      // WM_CLOSE is sent rather than the window destroyed here, so its procedure can still refuse.
      if (wParam == HTCLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SETCURSOR:
      // The parent decides first; then the class cursor over the client area.
      if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The parent's procedure may have destroyed this window, so the pointer is looked up again
      // before use.
      if (!(w = d->windows.Find(hwnd))) return FALSE;
      if (LOWORD(static_cast<DWORD_PTR>(lParam)) == HTCLIENT && w->cls->info.hCursor) {
        SetCursor(w->cls->info.hCursor);
        return TRUE;
      }
      return FALSE;
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        if (const LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
      }
      return kMouseActivate;
    case WM_ERASEBKGND: {
      const HBRUSH brush = w->cls->info.hbrBackground;
      if (!brush) return 0;
      const RECT rc = w->ClientArea();
      FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, the pair is needed: BeginPaint validates the update region, and
      // without it WM_PAINT would keep coming.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_GETTEXT:
      return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      // Bytes without the terminator: "Open" gives 4, and WM_GETTEXT needs a size of 5 to return
      // it whole.
      return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      NotifyHost(*d, *w);
      if (Captioned(*w)) PaintNonClient(*d, *w);
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
      return TRUE;
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // A reference, so one path serves both icons; a wParam other than kIconSmall means the big
      // one. The replaced handle goes back to the sender and is not destroyed here.
      HICON& slot = wParam == kIconSmall ? w->smallIcon : w->bigIcon;
      const HICON old = slot;
      slot = reinterpret_cast<HICON>(lParam);
      NotifyHost(*d, *w);
      if (Captioned(*w)) PaintNonClient(*d, *w);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MOUSEWHEEL:
      return w->parent ? SendMessageA(w->parent, msg, wParam, lParam) : 0;
    case WM_WINDOWPOSCHANGED:
      ReportSizeAndMove(hwnd);
      return 0;
    case WM_ACTIVATE:
      // ActivateTopLevel records the active window before it sends this message, so SetFocus finds
      // the root already active and does not activate again.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    case WM_SETREDRAW:
      // Redrawing is switched by the visible bit, without painting, as documented (so a hidden
      // child becomes visible). Top-level windows keep showing on the host.
      if (w->parent) w->style = wParam ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
      return 0;
    case WM_CTLCOLORLISTBOX:
      return ControlColor(wParam, COLOR_WINDOWTEXT, COLOR_WINDOW);
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return ControlColor(wParam, COLOR_BTNTEXT, COLOR_3DFACE);
    case WM_DRAWITEM: {
      // An owner that draws nothing still shows where the focus is in a list box.
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // DrawFocusRect inverts pixels, so the same call shows the rectangle when focus arrives and
      // removes it when focus leaves. Other actions must not reach it, or they would flip it.
      if (!dis || dis->CtlType != ODT_LISTBOX || !(dis->itemAction & ODA_FOCUS)) return FALSE;
      DrawFocusRect(dis->hDC, &dis->rcItem);
      return TRUE;
    }
    case WM_CANCELMODE:
      // Tracking goes first and is checked on its own, so it ends even if this window no longer
      // has the capture. Another window's tracking or capture is left alone.
      if (d->tracking.hwnd == hwnd) CancelScrollTracking(*d);
      if (d->capture == hwnd) ReleaseCapture();
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // -1 tells the list box to handle the key in its own default way.
      return -1;
    // This message can also arrive without Alt, when no window has the focus. Bit 29 of lParam is
    // set only while Alt is down.
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)))
        SendMessageA(RootOf(*d, *w).handle, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
