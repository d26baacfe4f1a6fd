/*
 * Paints the parts of a window outside its client area: border, caption with icon and close glyph,
 * client or static edge, scroll bars and the box in the corner. Each full or partial repaint
 * computes a frame layout in window coordinates, issues a window DC clipped to what is visible,
 * draws through small helpers and retires the DC. The helpers choose between a themed palette and
 * the classic system colours by asking VisualStylesEnabled. Scroll bars take their pressed part
 * and dragged thumb position from the desktop's shared tracking record, so painting follows a drag
 * without changing the window's stored values.
 */
#include "win32/user/NonClientPaint.h"

#include <algorithm>
#include <vector>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/PixelRows.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/Paint.h"
#include "win32/user/ScrollBar.h"
#include "win32/user/ThemePalette.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// A handle that resolves to no DC object draws nothing, so callers need not check it first.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  if (gdi::DCObject* o = gdi::ResolveDC(dc)) gdi::FillSolid(*o, r, color);
}

// A 50 % checkerboard of two colours, the classic scroll bar track.
void FillChecker(HDC dc, const RECT& r, COLORREF a, COLORREF b) {
  gdi::DCObject* o = gdi::ResolveDC(dc);
  if (!o) return;
  gdi::Surface* s = gdi::TargetOf(*o);
  // Parity is counted from where the DC's (0,0) lands on the surface, not from the edge of the
  // part. A bar repainted in pieces therefore keeps one unbroken pattern, whatever the clip.
  const POINT origin = gdi::ToSurface(*o, {0, 0});
  const std::uint32_t pa = gdi::ColorToPixel(a), pb = gdi::ColorToPixel(b);
  const gdi::PixelRowKernels& rows = gdi::PixelRows();
  // Kept between calls so that its storage is reused; every part rewrites the n + 1 entries it
  // reads.
  thread_local std::vector<std::uint32_t> pattern;
  for (const RECT& part : gdi::VisibleParts(*o, r)) {
    // One row of the pattern a pixel longer than the part: odd rows copy it from its second
    // pixel on.
    const auto n = static_cast<std::size_t>(part.right - part.left);
    pattern.resize(n + 1);
    // With colours a and b and a part starting 4 pixels right of the origin, n = 3 gives a b a b.
    // Even rows copy a b a, odd rows start one entry later and copy b a b.
    for (std::size_t i = 0; i <= n; ++i)
      pattern[i] = ((part.left - origin.x + static_cast<LONG>(i)) & 1) ? pb : pa;
    for (LONG y = part.top; y < part.bottom; ++y)
      rows.copy(s->Row(y) + part.left, pattern.data() + ((y - origin.y) & 1), n, 0xFFFFFFFFu);
  }
}

// Draws a one-pixel outline just inside `r`. Right and bottom are exclusive, so a rectangle from 0
// to 10 gets its lines at 0 and 9. Thicker borders come from calling this on rectangles shrunk by
// one pixel a time.
void Frame(HDC dc, const RECT& r, COLORREF color) {
  Fill(dc, {r.left, r.top, r.right, r.top + 1}, color);
  Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
  Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, color);
  Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, color);
}

// A solid triangle pointing `dir`, centred in `box`: 7 wide and 4 deep in a 17-pixel button.
void Triangle(HDC dc, const RECT& box, Direction dir, COLORREF color) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  const bool vertical = dir == Direction::Up || dir == Direction::Down;
  const int across = vertical ? w : h;
  // For a 17-pixel side, (17 - 4) / 2 = 6, made odd gives 7, and the height is 4. Boxes too small
  // for that still get a single pixel, because the result is held to at least 1.
  const int base = std::max(1, ((across - 4) / 2) | 1);  // odd, so the tip is one pixel
  const int height = (base + 1) / 2;
  const int cx = box.left + w / 2, cy = box.top + h / 2;
  // Row 0 is the tip and later rows move away from it, so Up counts downwards and Down counts
  // upwards. With height 4, Up covers cy - 2 to cy + 1 and Down covers cy + 2 to cy - 1.
  for (int i = 0; i < height; ++i) {
    const int half = i;  // row i (from the tip) spans 2i+1 pixels
    if (vertical) {
      const int y = dir == Direction::Up ? cy - height / 2 + i : cy + height / 2 - i;
      Fill(dc, {cx - half, y, cx + half + 1, y + 1}, color);
    } else {
      const int x = dir == Direction::Left ? cx - height / 2 + i : cx + height / 2 - i;
      Fill(dc, {x, cy - half, x + 1, cy + half + 1}, color);
    }
  }
}

// The caption's close glyph: two diagonals, `size` pixels square.
void Cross(HDC dc, const RECT& box, int size, COLORREF color) {
  // When the space left over is odd, the extra pixel ends up on the right, and likewise at the
  // bottom for y0.
  const int x0 = box.left + (box.right - box.left - size) / 2;
  const int y0 = box.top + (box.bottom - box.top - size) / 2;
  // Each row sets one pixel per diagonal. At size 10, row 0 sets columns 0 and 9, and rows 4 and 5
  // set columns 4 and 5, so an even size crosses in a 2 by 2 block.
  for (int i = 0; i < size; ++i) {
    Fill(dc, {x0 + i, y0 + i, x0 + i + 1, y0 + i + 1}, color);
    Fill(dc, {x0 + size - 1 - i, y0 + i, x0 + size - i, y0 + i + 1}, color);
  }
}

// A classic two-line 3-D edge, each line as thick as the density makes one pixel: at 96 DPI
// exactly DrawEdge's outer-and-inner edge.
void DrawScaledEdge(HDC dc, const RECT& r, UINT outer, UINT inner) {
  const int thickness = std::max(1, ScaleForDpi(1, win32::gdi::ScreenPixelsPerInch()));
  RECT box = r;
  // One DrawEdge call with both flags draws the two lines nested, so no adjusting is needed here.
  if (thickness == 1) {
    DrawEdge(dc, &box, outer | inner, BF_RECT);
    return;
  }
  // BF_ADJUST shrinks the box after each pass, so the next line lands inside the last. A thickness
  // of 2 gives two outer lines followed by two inner ones, four pixels in all; without the
  // adjustment they would overwrite each other.
  for (UINT line : {outer, inner})
    for (int i = 0; i < thickness; ++i) {
      DrawEdge(dc, &box, line, BF_RECT | BF_ADJUST);
    }
}

// Paints one scroll bar button and its glyph. In the themed look the face follows `pressed` alone,
// while a disabled glyph colour wins over the pressed one.
void PaintArrow(HDC dc, const RECT& r, Direction dir, bool enabled, bool pressed) {
  if (IsEmptyRect(r)) return;
  if (VisualStylesEnabled()) {
    Fill(dc, r, pressed ? theme::kPressedArrowFace : theme::kScrollTrack);
    Triangle(dc, r, dir,
             !enabled  ? theme::kDisabledGlyph
             : pressed ? theme::kPressedArrowGlyph
                       : theme::kGlyph);
    return;
  }
  RECT box = r;
  if (pressed) {
    Fill(dc, box, GetSysColor(COLOR_3DFACE));
    Frame(dc, box, GetSysColor(COLOR_3DSHADOW));
    // Moved only after the face and frame are drawn, so the glyph alone shifts down and right and
    // the button looks pushed in.
    box = OffsetRectBy(box, 1, 1);
  } else {
    // Without BF_ADJUST the box keeps its full size, so the glyph is centred in the whole button
    // and not inside the edge.
    DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  if (enabled) {
    Triangle(dc, box, dir, GetSysColor(COLOR_BTNTEXT));
  } else {
    // Disabled glyphs are embossed: a highlight copy below and right, the shadow on top.
    Triangle(dc, OffsetRectBy(box, 1, 1), dir, GetSysColor(COLOR_3DHILIGHT));
    // Must come second: the copies overlap, and the highlight would otherwise cover the shadow.
    Triangle(dc, box, dir, GetSysColor(COLOR_3DSHADOW));
  }
}

// Paints a stretch of track on one side of the thumb, or the whole track when there is no thumb.
// `pressed` marks the stretch being held for paging.
void PaintTrack(HDC dc, const RECT& r, bool pressed) {
  if (IsEmptyRect(r)) return;
  if (VisualStylesEnabled()) {
    Fill(dc, r, pressed ? theme::kScrollThumb : theme::kScrollTrack);
  } else if (pressed) {
    Fill(dc, r, GetSysColor(COLOR_3DDKSHADOW));
  } else {
    FillChecker(dc, r, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DFACE));
  }
}

void PaintThumb(HDC dc, const RECT& r, bool vertical, bool pressed) {
  if (IsEmptyRect(r)) return;
  if (VisualStylesEnabled()) {
    // The themed thumb is a pixel narrower on each long side. PaintScrollBar paints no track
    // beneath the thumb, so those two strips have to be filled here.
    Fill(dc, r, theme::kScrollTrack);
    const RECT inner = vertical ? RECT{r.left + 1, r.top, r.right - 1, r.bottom}
                                : RECT{r.left, r.top + 1, r.right, r.bottom - 1};
    Fill(dc, inner, pressed ? theme::kPressedArrowFace : theme::kScrollThumb);
    return;
  }
  RECT box = r;
  DrawEdge(dc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// The client edge takes precedence: a window with both edge styles gets only that one.
void PaintEdge(HDC dc, const RECT& edge, DWORD exStyle) {
  if (IsEmptyRect(edge)) return;
  const bool themed = VisualStylesEnabled();
  const int dpi = win32::gdi::ScreenPixelsPerInch();
  if (exStyle & WS_EX_CLIENTEDGE) {
    if (themed) {
      // The border line as thick as a pixel at this density, the window colour inside it.
      const int line = std::max(1, ScaleForDpi(1, dpi)), width = EdgeWidth(exStyle, dpi);
      // Rings run from the outside in. With a width of 2 and a line of 1, ring 0 is the border
      // line and ring 1 the window colour.
      for (int i = 0; i < width; ++i)
        Frame(dc, {edge.left + i, edge.top + i, edge.right - i, edge.bottom - i},
              i < line ? theme::kEdgeLine : GetSysColor(COLOR_WINDOW));
    } else {
      DrawScaledEdge(dc, edge, BDR_SUNKENOUTER, BDR_SUNKENINNER);
    }
  } else if (exStyle & WS_EX_STATICEDGE) {
    RECT r = edge;
    if (themed) {
      for (int i = 0; i < EdgeWidth(exStyle, dpi); ++i)
        Frame(dc, {r.left + i, r.top + i, r.right - i, r.bottom - i}, theme::kEdgeLine);
    } else {
      // Each pass draws one sunken line and BF_ADJUST moves `r` inwards for the next.
      for (int i = 0; i < EdgeWidth(exStyle, dpi); ++i)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
  }
}

void PaintBorder(HDC dc, const FrameLayout& f, DWORD style, DWORD exStyle, bool active) {
  const int border = BorderWidth(style, exStyle, win32::gdi::ScreenPixelsPerInch());
  if (border == 0) return;
  const bool themed = VisualStylesEnabled();
  if (border == 1) {
    Frame(dc, f.window, themed ? theme::kEdgeLine : GetSysColor(COLOR_WINDOWFRAME));
    return;
  }
  // Sizing and dialog frames: a raised edge, the rest in the border colour.
  const COLORREF fill = themed ? theme::kCaptionFace
                               : GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
  // All rings are filled first, since the frame line or raised edge below is drawn over the
  // outermost ones.
  for (int i = 0; i < border; ++i)
    Frame(dc, {f.window.left + i, f.window.top + i, f.window.right - i, f.window.bottom - i}, fill);
  if (themed) {
    Frame(dc, f.window, active ? theme::kActiveFrameLine : theme::kInactiveFrameLine);
  } else {
    DrawScaledEdge(dc, f.window, BDR_RAISEDOUTER, BDR_RAISEDINNER);
  }
}

// Paints the caption background, then icon, title and close glyph over it. The themed close glyph
// shares the title's colour, so both dim together when the window is inactive.
void PaintCaption(HDC dc, const Window& w, const FrameLayout& f, bool active) {
  if (IsEmptyRect(f.caption)) return;
  const bool themed = VisualStylesEnabled();
  COLORREF text;
  if (themed) {
    Fill(dc, f.caption, theme::kCaptionFace);
    text = active ? theme::kCaptionText : theme::kInactiveCaptionText;
  } else {
    // A horizontal gradient from the caption colour to its gradient partner.
    const COLORREF a = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF b =
        GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // Only where the DC can draw: a window may be far wider than its surface.
    if (gdi::DCObject* o = gdi::ResolveDC(dc))
      gdi::FillHorizontalGradient(*o, f.caption, f.caption, a, b);
    text = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  }
  const int dpi = win32::gdi::ScreenPixelsPerInch();
  // The title stops at the close button if the layout has one, else at the caption's right end. At
  // 96 DPI it starts 8 pixels in, or 8 + 16 + 6 = 30 pixels in after an icon.
  RECT textRect{f.caption.left + ScaleForDpi(8, dpi), f.caption.top,
                f.closeButton.left > 0 ? f.closeButton.left : f.caption.right, f.caption.bottom};
  if (HICON icon = w.ShownIcon()) {
    const int size = ScaleForDpi(16, dpi);
    const int y = f.caption.top + (f.caption.bottom - f.caption.top - size) / 2;
    DrawIconEx(dc, textRect.left, y, icon, size, size, 0, nullptr, DI_NORMAL);
    textRect.left += size + ScaleForDpi(6, dpi);
  }
  // A negative height asks for the character height instead of the cell height.
  const HFONT font = CreateFontA(ScaleForDpi(-12, dpi), 0, 0, 0, themed ? FW_NORMAL : FW_BOLD, 0, 0,
                                 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Segoe UI");
  const HGDIOBJ old = SelectObject(dc, font);
  // Transparent, so that the gradient stays visible between the letters.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next letter.
  DrawTextA(dc, w.text.c_str(), -1, &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The font has to leave the DC before it is deleted, as GDI objects must not be deleted while
  // selected.
  SelectObject(dc, old);
  DeleteObject(font);
  if (!IsEmptyRect(f.closeButton)) {
    if (themed) {
      Cross(dc, f.closeButton, ScaleForDpi(10, dpi), text);
    } else {
      const int inset = ScaleForDpi(2, dpi);
      RECT button{f.closeButton.left + inset, f.closeButton.top + inset,
                  f.closeButton.right - inset, f.closeButton.bottom - inset};
      DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE);
      Cross(dc, button, ScaleForDpi(8, dpi), GetSysColor(COLOR_BTNTEXT));
    }
  }
}

// There is one tracking record for the whole desktop, so both window and bar must match; otherwise
// the answer is None and the bar is painted unpressed.
ScrollPart PressedPart(const DesktopState& d, const Window& w, int bar) {
  return d.tracking.hwnd == w.handle && d.tracking.bar == bar
             ? static_cast<ScrollPart>(d.tracking.part)
             : ScrollPart::None;
}

// While the thumb is dragged its position comes from the tracking record. Only the local copy
// changes, so w.scroll keeps its own position.
ScrollValues ShownValues(const DesktopState& d, const Window& w, int bar) {
  ScrollValues v = ValuesOf(w.scroll[bar]);
  if (PressedPart(d, w, bar) == ScrollPart::Thumb) v.pos = d.tracking.trackPos;
  return v;
}

}  // namespace

void PaintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollValues& values,
                    bool enabled, ScrollPart pressed) {
  if (IsEmptyRect(bar)) return;
  const ScrollBarLayout l = LayoutScrollBar(bar, vertical, values, enabled);
  // The arrows also look disabled when the values leave nothing to scroll, even on an enabled bar.
  const bool active = enabled && CanScroll(Normalized(values));
  PaintArrow(dc, l.lineUp, vertical ? Direction::Up : Direction::Left, active,
             pressed == ScrollPart::LineUp);
  PaintArrow(dc, l.lineDown, vertical ? Direction::Down : Direction::Right, active,
             pressed == ScrollPart::LineDown);
  if (IsEmptyRect(l.thumb)) {
    PaintTrack(dc, l.track, false);
    return;
  }
  // The track is painted as two stretches around the thumb, so nothing is drawn twice. With a
  // vertical track from 17 to 183 and a thumb from 50 to 80, they are 17 to 50 and 80 to 183. A
  // thumb at either end leaves an empty stretch, which PaintTrack skips.
  const RECT before = vertical ? RECT{l.track.left, l.track.top, l.track.right, l.thumb.top}
                               : RECT{l.track.left, l.track.top, l.thumb.left, l.track.bottom};
  const RECT after = vertical ? RECT{l.track.left, l.thumb.bottom, l.track.right, l.track.bottom}
                              : RECT{l.thumb.right, l.track.top, l.track.right, l.track.bottom};
  PaintTrack(dc, before, pressed == ScrollPart::PageUp);
  PaintTrack(dc, after, pressed == ScrollPart::PageDown);
  PaintThumb(dc, l.thumb, vertical, pressed == ScrollPart::Thumb);
}

// Repaints the whole frame. Parts the layout leaves empty are skipped by the helpers, so the calls
// below need no style checks, and the issued DC must reach RetireDC at the end.
void PaintNonClient(DesktopState& d, Window& w) {
  const Region clip = VisibleRegion(d, w, DCArea::NonClient, false);
  if (clip.IsEmpty()) return;
  const FrameLayout f = LayoutFrameAround({w.Width(), w.Height()}, w.style, w.exStyle, w.client,
                                          win32::gdi::ScreenPixelsPerInch());
  const HDC dc = IssueDC(d, w, DCArea::Window, clip, DCKind::Window);
  // The active look follows the window's own ncActive flag, not a comparison with the desktop's
  // active window.
  const bool active = w.ncActive;
  PaintBorder(dc, f, w.style, w.exStyle, active);
  PaintCaption(dc, w, f, active);
  PaintEdge(dc, f.edge, w.exStyle);
  const bool enabled = !(w.style & WS_DISABLED);
  PaintScrollBar(dc, f.vscroll, true, ShownValues(d, w, SB_VERT),
                 enabled && !w.scroll[SB_VERT].disabled, PressedPart(d, w, SB_VERT));
  PaintScrollBar(dc, f.hscroll, false, ShownValues(d, w, SB_HORZ),
                 enabled && !w.scroll[SB_HORZ].disabled, PressedPart(d, w, SB_HORZ));
  if (!IsEmptyRect(f.sizeBox))
    Fill(dc, f.sizeBox, VisualStylesEnabled() ? theme::kScrollTrack : GetSysColor(COLOR_3DFACE));
  RetireDC(d, dc);
}

// Repaints one bar alone, for example as its thumb moves. `bar` is SB_VERT or SB_HORZ and also
// indexes w.scroll.
void RedrawScrollBar(DesktopState& d, Window& w, int bar) {
  const FrameLayout f = LayoutFrameAround({w.Width(), w.Height()}, w.style, w.exStyle, w.client,
                                          win32::gdi::ScreenPixelsPerInch());
  const RECT& rect = bar == SB_VERT ? f.vscroll : f.hscroll;
  if (IsEmptyRect(rect)) return;
  const POINT o = SurfaceOrigin(d, w);
  Region clip = VisibleRegion(d, w, DCArea::NonClient, false);
  // The layout is relative to the window but the clip is in surface coordinates, hence the offset.
  // With the window at x = 100, a bar from 183 to 200 clips to 283 to 300. Painting below uses the
  // unshifted rectangle, because the DC has the window's origin.
  clip.Intersect(OffsetRectBy(rect, o.x, o.y));
  if (clip.IsEmpty()) return;
  const HDC dc = IssueDC(d, w, DCArea::Window, clip, DCKind::Window);
  PaintScrollBar(dc, rect, bar == SB_VERT, ShownValues(d, w, bar),
                 !(w.style & WS_DISABLED) && !w.scroll[bar].disabled, PressedPart(d, w, bar));
  RetireDC(d, dc);
}

}  // namespace win32::user
