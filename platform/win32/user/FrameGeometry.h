// The non-client area as pure geometry: system metrics, the frame around the client area, where
// the caption and scroll bars go, and what a point hits. WM_NCCALCSIZE, WM_NCPAINT, WM_NCHITTEST
// and AdjustWindowRectEx all read it from here.
#pragma once

#include "win32/WinUser.h"

namespace win32::user {

// GetSystemMetrics at 96 DPI for a screen of the given size; 0 for unknown indices.
int SystemMetric(int index, SIZE screen);

// A size given for 96 DPI at `dpi` (rounded to the nearest pixel), as a program that declares
// itself DPI-aware sees every size of the non-client area.
int ScaleForDpi(int value, int dpi);

// SystemMetric at `dpi`: the sizes of parts scale, the screen size does not.
int SystemMetricForDpi(int index, SIZE screen, int dpi);

// Widths of the frame parts around the client area, scroll bars excluded.
struct FrameInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Border (sizing frame 4, dialog frame 3, WS_BORDER 1), caption (SM_CYCAPTION when the style has
// WS_CAPTION, SM_CYSMCAPTION for a WS_EX_TOOLWINDOW) and edge (WS_EX_CLIENTEDGE 2,
// WS_EX_STATICEDGE 1). Each at 96 DPI unless given another density.
int BorderWidth(DWORD style, DWORD exStyle, int dpi = 96);
int CaptionHeight(DWORD style, DWORD exStyle, int dpi = 96);
int EdgeWidth(DWORD exStyle, int dpi = 96);
FrameInsets InsetsFor(DWORD style, DWORD exStyle, int dpi = 96);

// The parts of a window, all relative to the window's top-left corner.
struct FrameLayout {
  RECT window{};   // {0, 0, width, height}
  RECT caption{};  // empty without a caption
  RECT closeButton{};
  RECT edge{};  // inside the border and below the caption: client edge + scroll bars + client
  RECT client{};
  RECT vscroll{};  // empty when not shown
  RECT hscroll{};
  RECT sizeBox{};  // the corner between two scroll bars
};

// The default layout of a window of this size and style (what DefWindowProc's WM_NCCALCSIZE
// gives). Scroll bars sit beside the client area and shrink it; nothing is ever inverted.
FrameLayout LayoutFrame(SIZE window, DWORD style, DWORD exStyle, int dpi = 96);

// The same frame around a client rectangle that a window procedure may have chosen itself: the
// scroll bars are placed beside `client` (window-relative).
FrameLayout LayoutFrameAround(SIZE window, DWORD style, DWORD exStyle, const RECT& client,
                              int dpi = 96);

// WM_NCHITTEST's answer for a point relative to the window's top-left corner.
LRESULT HitTestFrame(const FrameLayout& layout, DWORD style, POINT p, int dpi = 96);

}  // namespace win32::user
