#include "win32/controls/ControlLook.h"

#include <algorithm>
#include <cstdint>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/Desktop.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/ThemePalette.h"

namespace win32::controls {

namespace {

// The check mark, seven columns wide: each column's first row inside a 9 x 9 interior. Classic
// columns are three pixels tall, themed ones two.
constexpr int kMarkTop[7] = {3, 4, 5, 4, 3, 2, 1};

int Dpi() {
  return gdi::ScreenPixelsPerInch();
}

int Scaled(int value) {
  return user::ScaleForDpi(value, Dpi());
}

// Glyphs are designed on the 96-DPI pixel grid. A design pixel `cells` away from `origin`
// covers the screen pixels between the scaled edges of its cell, so a glyph keeps its shape
// (and stays sharp) at any density.
void Pixel(HDC dc, POINT origin, int x, int y, COLORREF color) {
  if (Dpi() == 96) {
    SetPixel(dc, origin.x + x, origin.y + y, color);
    return;
  }
  FillSolid(dc,
            {origin.x + Scaled(x), origin.y + Scaled(y), origin.x + Scaled(x + 1),
             origin.y + Scaled(y + 1)},
            color);
}

void DrawCheckMark(HDC dc, POINT interior, int thickness, COLORREF color) {
  for (int col = 0; col < 7; ++col)
    for (int k = 0; k < thickness; ++k) Pixel(dc, interior, 1 + col, kMarkTop[col] + k, color);
}

// A classic edge whose lines are as thick as one pixel at the screen's density.
void DrawThickEdge(HDC dc, RECT& rc, UINT edge, UINT flags) {
  const int thickness = std::max(1, Scaled(1));
  if (thickness == 1) {
    DrawEdge(dc, &rc, edge, flags);
    return;
  }
  const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  RECT box = rc;
  for (UINT line : {outer, inner})
    for (int i = 0; line && i < thickness; ++i) DrawEdge(dc, &box, line, BF_RECT | BF_ADJUST);
  if (flags & BF_MIDDLE) FillSolid(dc, box, GetSysColor(COLOR_BTNFACE));
  if (flags & BF_ADJUST) rc = box;
}

}  // namespace

bool Themed() {
  return user::VisualStylesEnabled();
}

HBRUSH AskControlBrush(HWND owner, UINT message, HDC dc, HWND control, int fallback) {
  const auto answer = reinterpret_cast<HBRUSH>(SendMessageA(
      owner, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  // FillRect also takes a system colour index + 1 in place of a brush.
  const auto value = reinterpret_cast<std::uintptr_t>(answer);
  if ((value > 0 && value <= COLOR_MENUBAR + 1) || (answer && GetObjectType(answer) == OBJ_BRUSH))
    return answer;
  return GetSysColorBrush(fallback);
}

HGDIOBJ FontOrDefault(HFONT font) {
  return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rc, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  FrameRect(dc, &rc, brush);
  DeleteObject(brush);
}

int CheckBoxSize() {
  return Scaled(kCheckBoxSize);
}

void DrawCheckBoxGlyph(HDC dc, POINT at, const CheckGlyph& g, bool themed) {
  RECT box{at.x, at.y, at.x + CheckBoxSize(), at.y + CheckBoxSize()};
  COLORREF mark;
  if (themed) {
    COLORREF border = g.disabled ? theme::kDisabledMark : theme::kCheckBorder;
    COLORREF fill = GetSysColor(COLOR_WINDOW);
    if (g.pushed && !g.disabled) {
      border = theme::kPressedBorder;
      fill = theme::kPressedFace;
    }
    FillSolid(dc, box, fill);
    for (int i = 0, n = std::max(1, Scaled(1)); i < n; ++i) {
      FrameSolid(dc, box, border);
      InflateRect(&box, -1, -1);
    }
    mark = g.disabled ? theme::kDisabledMark : theme::kCheckBorder;
  } else {
    DrawThickEdge(dc, box, EDGE_SUNKEN, BF_RECT);
    const int edge = Scaled(2);
    const RECT inner{box.left + edge, box.top + edge, box.right - edge, box.bottom - edge};
    FillSolid(dc, inner, GetSysColor((g.pushed || g.disabled) ? COLOR_BTNFACE : COLOR_WINDOW));
    mark = GetSysColor(g.disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  }
  const POINT interior{at.x + Scaled(2), at.y + Scaled(2)};
  if (g.check == BST_CHECKED) {
    DrawCheckMark(dc, interior, themed ? 2 : 3, mark);
  } else if (g.check == BST_INDETERMINATE) {
    FillSolid(dc,
              {interior.x + Scaled(1), interior.y + Scaled(1), interior.x + Scaled(8),
               interior.y + Scaled(8)},
              themed ? mark : GetSysColor(COLOR_GRAYTEXT));
  }
}

RECT DrawPushButtonFace(HDC dc, const RECT& rc, const ButtonFace& f, bool themed) {
  RECT face = rc;
  if (themed) {
    COLORREF fill = theme::kButtonFace;
    COLORREF border = (f.isDefault || f.focused) ? theme::kAccent : theme::kButtonBorder;
    if (f.disabled) {
      fill = theme::kDisabledButtonFace;
      border = theme::kDisabledButtonBorder;
    } else if (f.pushed) {
      fill = theme::kPressedFace;
      border = theme::kPressedBorder;
    }
    FillSolid(dc, face, fill);
    FrameSolid(dc, face, border);
    if (f.focused && !f.disabled) {
      InflateRect(&face, -1, -1);
      FrameSolid(dc, face, border);
    }
    InflateRect(&face, -2, -2);
    return face;
  }
  FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
  if (f.isDefault || f.focused) {
    FrameSolid(dc, face, GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&face, -1, -1);
  }
  if (f.pushed) {
    FrameSolid(dc, face, GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&face, -2, -2);
    OffsetRect(&face, 1, 1);
  } else {
    DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_ADJUST);
  }
  return face;
}

int DrawControlText(HDC dc, const std::string& text, RECT rc, UINT format, COLORREF color,
                    bool disabled, bool themed) {
  SetBkMode(dc, TRANSPARENT);
  const int n = static_cast<int>(text.size());
  if (disabled && !themed) {
    // Etched: a white copy one pixel down and right, the shadow colour on top.
    RECT offset = rc;
    OffsetRect(&offset, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(dc, text.c_str(), n, &offset, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    return DrawTextA(dc, text.c_str(), n, &rc, format);
  }
  SetTextColor(dc, disabled ? GetSysColor(COLOR_GRAYTEXT) : color);
  return DrawTextA(dc, text.c_str(), n, &rc, format);
}

void DrawDropButton(HDC dc, const RECT& rc, bool pushed, bool disabled, bool themed) {
  // The glyphs are centred on the button: their design grid starts half a glyph up and left.
  const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  if (themed) {
    // A chevron: two diagonal strokes, two pixels thick, meeting at the bottom.
    const COLORREF color = disabled ? theme::kDisabledMark : theme::kGlyph;
    const POINT origin{centre.x - Scaled(4), centre.y - Scaled(2)};
    for (int i = 0; i < 4; ++i) {
      for (int t = 0; t < 2; ++t) {
        Pixel(dc, origin, i, i + t, color);
        Pixel(dc, origin, 7 - i, i + t, color);
      }
    }
    return;
  }
  RECT face = rc;
  FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
  if (pushed) {
    FrameSolid(dc, face, GetSysColor(COLOR_BTNSHADOW));
  } else {
    DrawThickEdge(dc, face, EDGE_RAISED, BF_RECT);
  }
  const int shift = pushed ? Scaled(1) : 0;
  // A solid triangle, seven pixels wide at the top.
  const COLORREF color = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  const POINT origin{centre.x - Scaled(3) + shift, centre.y - Scaled(2) + shift};
  for (int row = 0; row < 4; ++row)
    for (int x = row; x <= 6 - row; ++x) Pixel(dc, origin, x, row, color);
}

}  // namespace win32::controls
