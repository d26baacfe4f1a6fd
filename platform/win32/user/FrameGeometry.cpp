/*
 * Works out where the parts of a window's frame lie and which part a point hits, from size, styles
 * and DPI alone. Both layout functions begin with PlaceFrame, settle the client rectangle and only
 * then call PlaceScrollBars, which reads it, so that order is fixed. HitTestFrame takes a finished
 * layout and needs the style and DPI it was built with. Sizes are kept for 96 DPI and each part is
 * scaled on its own before any adding up.
 */
#include "win32/user/FrameGeometry.h"

#include <algorithm>

#include "win32/user/Region.h"

namespace win32::user {

namespace {

constexpr int kScrollBar = 17;
constexpr int kCaption = 26;         // a sizeable captioned window's top frame is then 4 + 26 = 30
constexpr int kSmallCaption = 20;    // WS_EX_TOOLWINDOW: the short caption
constexpr int kMinTrackWidth = 136;  // the smallest a user can drag a window's frame to
constexpr int kMinTrackHeight = 39;
constexpr int kDragDistance = 4;  // pointer travel from the press before a drag begins
constexpr int kMouseButtons = 3;  // left, right and middle: what the hosts report
constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;
constexpr int kCloseButtonWidth = 36;

// Right and bottom are exclusive, so neighbouring parts never share a pixel and an empty rectangle
// contains no point.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Never let a part turn inside out when the window is smaller than its frame.
RECT Normalized(RECT r) {
  // Left and top stay put: a 6-pixel-wide window with a border of 4 gives 4 to 2 here, which
  // becomes the empty span 4 to 4.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// Needs f.client to be set. The bars lie outside it, to its right and below, at full thickness
// even when the client has shrunk to nothing.
void PlaceScrollBars(FrameLayout& f, DWORD style, int dpi) {
  f.vscroll = f.hscroll = f.sizeBox = {};
  const RECT& c = f.client;
  const int bar = ScaleForDpi(kScrollBar, dpi);
  if (style & WS_VSCROLL) f.vscroll = {c.right, c.top, c.right + bar, c.bottom};
  if (style & WS_HSCROLL) f.hscroll = {c.left, c.bottom, c.right, c.bottom + bar};
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
    f.sizeBox = {c.right, c.bottom, c.right + bar, c.bottom + bar};
}

void PlaceFrame(FrameLayout& f, SIZE window, DWORD style, DWORD exStyle, int dpi) {
  f.window = {0, 0, std::max<LONG>(window.cx, 0), std::max<LONG>(window.cy, 0)};
  const int border = BorderWidth(style, exStyle, dpi);
  const int caption = CaptionHeight(style, exStyle, dpi);
  const RECT inner =
      Normalized({border, border, f.window.right - border, f.window.bottom - border});
  f.caption =
      caption ? Normalized({inner.left, inner.top, inner.right, inner.top + caption}) : RECT{};
  // Without a caption or WS_SYSMENU the rectangle stays empty, which is what keeps HitTestFrame
  // from answering HTCLOSE.
  f.closeButton = caption && (style & WS_SYSMENU)
                      ? Normalized({f.caption.right - ScaleForDpi(kCloseButtonWidth, dpi),
                                    f.caption.top, f.caption.right, f.caption.bottom})
                      : RECT{};
  // The caption may be taller than the space inside the border. In a 20-pixel-high sizeable window
  // inner runs from 4 to 16 and the caption would end at 30, so the top is held at 16 and the edge
  // area is empty.
  f.edge = Normalized(
      {inner.left, std::min(inner.top + caption, inner.bottom), inner.right, inner.bottom});
}

}  // namespace

// Adding half of 96 with the value's own sign before the truncating division rounds halves away
// from zero: 17 at 144 DPI is 25.5 and gives 26, and -17 gives -26. The product is 64-bit so that
// it cannot overflow.
int ScaleForDpi(int value, int dpi) {
  if (dpi == 96) return value;
  return static_cast<int>((static_cast<long long>(value) * dpi + (value < 0 ? -48 : 48)) / 96);
}

// Scaling is by explicit list: a size added to SystemMetric must be added here as well, or it
// keeps its 96 DPI value at every density.
int SystemMetricForDpi(int index, SIZE screen, int dpi) {
  const int value = SystemMetric(index, screen);
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYCAPTION:
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
    case SM_CYMENU:
    case SM_CXMIN:
    case SM_CYMIN:
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXEDGE:
    case SM_CYEDGE:
    case SM_CXSMICON:
    case SM_CYSMICON:
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
    case SM_CXPADDEDBORDER:
    case SM_CYSMCAPTION:
    case SM_CXDRAG:
    case SM_CYDRAG:
    case SM_CXMINTRACK:
    case SM_CYMINTRACK:
      return ScaleForDpi(value, dpi);
    default:
      return value;  // the screen size, counts and flags
  }
}

// The caption and frame sizes come from the same constants the layout functions use, so a program
// that adds up metrics arrives at the frame that is really laid out.
int SystemMetric(int index, SIZE screen) {
  switch (index) {
    case SM_CXSCREEN:
      return screen.cx;
    case SM_CYSCREEN:
      return screen.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return kScrollBar;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
      return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return kFixedFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CYMENU:
      return 20;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return kMinTrackHeight;
    case SM_CXDRAG:
    case SM_CYDRAG:
      return kDragDistance;
    case SM_CMOUSEBUTTONS:
      return kMouseButtons;
    case SM_MOUSEWHEELPRESENT:
      return TRUE;
    case SM_SWAPBUTTON:
      return FALSE;  // the hosts never swap the buttons
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kCaption;
    case SM_CXSIZEFRAME:
    case SM_CYSIZEFRAME:
      return kSizingFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXPADDEDBORDER:
      return 0;  // our sizing frame is 4 in all
    default:
      return 0;
  }
}

// The first match wins, widest first. WS_CAPTION includes the WS_DLGFRAME bit, so a captioned
// window without a sizing frame gets 3, not 1.
int BorderWidth(DWORD style, DWORD exStyle, int dpi) {
  if (style & WS_THICKFRAME) return ScaleForDpi(kSizingFrame, dpi);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
    return ScaleForDpi(kFixedFrame, dpi);
  if (style & WS_BORDER) return ScaleForDpi(1, dpi);
  return 0;
}

int CaptionHeight(DWORD style, DWORD exStyle, int dpi) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and either one alone means no caption;
  // hence the comparison with the whole mask.
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return ScaleForDpi((exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption, dpi);
}

// The 2 matches SM_CXEDGE and SM_CYEDGE in SystemMetric but is written out separately, so change
// them together.
int EdgeWidth(DWORD exStyle, int dpi) {
  if (exStyle & WS_EX_CLIENTEDGE) return ScaleForDpi(2, dpi);
  if (exStyle & WS_EX_STATICEDGE) return ScaleForDpi(1, dpi);
  return 0;
}

FrameInsets InsetsFor(DWORD style, DWORD exStyle, int dpi) {
  // Adds widths that are already scaled, as LayoutFrame does, so both agree to the pixel. A dialog
  // frame with a static edge at 144 DPI is 5 + 2 = 7, where scaling the sum of 4 would give 6.
  const int side = BorderWidth(style, exStyle, dpi) + EdgeWidth(exStyle, dpi);
  return {side, side + CaptionHeight(style, exStyle, dpi), side, side};
}

// A 200 by 100 sizeable captioned window with WS_VSCROLL at 96 DPI has the edge area {4, 30, 196,
// 96}. The bar takes 17 from the right, leaving the client {4, 30, 179, 96} and the bar {179, 30,
// 196, 96}.
FrameLayout LayoutFrame(SIZE window, DWORD style, DWORD exStyle, int dpi) {
  FrameLayout f;
  PlaceFrame(f, window, style, exStyle, dpi);
  const int edge = EdgeWidth(exStyle, dpi);
  const int bar = ScaleForDpi(kScrollBar, dpi);
  RECT c = Normalized(
      {f.edge.left + edge, f.edge.top + edge, f.edge.right - edge, f.edge.bottom - edge});
  if (style & WS_VSCROLL) c.right = std::max(c.left, c.right - bar);
  if (style & WS_HSCROLL) c.bottom = std::max(c.top, c.bottom - bar);
  f.client = c;
  PlaceScrollBars(f, style, dpi);
  return f;
}

FrameLayout LayoutFrameAround(SIZE window, DWORD style, DWORD exStyle, const RECT& client,
                              int dpi) {
  FrameLayout f;
  PlaceFrame(f, window, style, exStyle, dpi);
  // Taken as given, neither normalized nor clipped to f.edge.
  f.client = client;
  PlaceScrollBars(f, style, dpi);
  return f;
}

LRESULT HitTestFrame(const FrameLayout& f, DWORD style, POINT p, int dpi) {
  // Must come first: in a window smaller than its scroll bars their rectangles reach past the
  // window.
  if (!Contains(f.window, p)) return HTNOWHERE;
  if (Contains(f.client, p)) return HTCLIENT;
  if (Contains(f.vscroll, p)) return HTVSCROLL;
  if (Contains(f.hscroll, p)) return HTHSCROLL;
  if (Contains(f.sizeBox, p)) return HTBORDER;
  // The button lies inside the caption, so it has to be tested before it.
  if (Contains(f.closeButton, p)) return HTCLOSE;
  if (Contains(f.caption, p)) return HTCAPTION;
  if (style & WS_THICKFRAME) {
    // Corners reach a caption's height along each side, as sizing grips usually do.
    const int corner = ScaleForDpi(kCaption, dpi);
    const int frame = ScaleForDpi(kSizingFrame, dpi);
    const bool left = p.x < frame, right = p.x >= f.window.right - frame;
    const bool top = p.y < frame, bottom = p.y >= f.window.bottom - frame;
    const bool nearLeft = p.x < corner, nearRight = p.x >= f.window.right - corner;
    const bool nearTop = p.y < corner, nearBottom = p.y >= f.window.bottom - corner;
    // Corners go before sides, since a corner point also lies on a side: at 96 DPI (10, 2) is in
    // the top frame and within 26 of the left, so it is HTTOPLEFT, while (100, 2) in a 200-wide
    // window is HTTOP. Where corners overlap in a small window, the earlier test wins.
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // Left over are the borders of windows that cannot be sized and the client edge.
  return HTBORDER;
}

}  // namespace win32::user
