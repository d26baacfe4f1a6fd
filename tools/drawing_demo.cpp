// Draws a small scene with the platform's drawing and text layers into a memory bitmap and
// writes it as PNG: text in several fonts and alignments, a skin bitmap stretched by its nine
// pieces, an icon with alpha, edges and a focus rectangle. Usage: drawing_demo OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "imaging/Png.h"
#include "win32/Win32.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 300;

// A memory DC with a 32-bit DIB section of the given size; the caller deletes both.
HDC MakeCanvas(int w, int h, HBITMAP& bitmap, std::uint32_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* raw = nullptr;
  bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
  if (bits) *bits = static_cast<std::uint32_t*>(raw);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  return dc;
}

// The 17 × 20 selection skin: a rounded blue frame with a light gradient inside.
HDC MakeSkin(HBITMAP& bitmap) {
  std::uint32_t* px = nullptr;
  HDC dc = MakeCanvas(17, 20, bitmap, &px);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 17; ++x) {
      const bool edge = x == 0 || y == 0 || x == 16 || y == 19;
      const bool corner = (x == 0 || x == 16) && (y == 0 || y == 19);
      std::uint32_t c;
      if (corner)
        c = 0xFFFFFF;
      else if (edge)
        c = 0x2B6CB0;
      else {
        const int t = 235 - y * 3;
        c = (static_cast<std::uint32_t>(t - 40) << 16) | (static_cast<std::uint32_t>(t - 10) << 8) |
            255u;
      }
      px[y * 17 + x] = c;
    }
  }
  return dc;
}

// Draws src (sw × sh) onto dst at (x, y, w, h), corners 1:1 and the rest stretched.
void NinePieces(HDC dst, int x, int y, int w, int h, HDC src, int sw, int sh, int m) {
  const int xs[] = {0, m, sw - m}, ws[] = {m, sw - 2 * m, m};
  const int ys[] = {0, m, sh - m}, hs[] = {m, sh - 2 * m, m};
  const int xd[] = {x, x + m, x + w - m}, wd[] = {m, w - 2 * m, m};
  const int yd[] = {y, y + m, y + h - m}, hd[] = {m, h - 2 * m, m};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      StretchBlt(dst, xd[col], yd[row], wd[col], hd[row], src, xs[col], ys[row], ws[col], hs[row],
                 SRCCOPY);
}

// A 32 × 32 icon with straight alpha: a shaded orange disc with a soft edge.
HICON MakeIcon() {
  HBITMAP color = nullptr, mask = nullptr;
  std::uint32_t* px = nullptr;
  HDC dc = MakeCanvas(32, 32, color, &px);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double dx = x - 15.5, dy = y - 15.5, d = std::sqrt(dx * dx + dy * dy);
      const double a = std::clamp(14.5 - d, 0.0, 1.0);
      const double light = std::clamp(1.0 - (dx + dy) / 40.0, 0.4, 1.3);
      const auto r = static_cast<std::uint32_t>(std::min(255.0, 240 * light));
      const auto g = static_cast<std::uint32_t>(std::min(255.0, 140 * light));
      const auto b = static_cast<std::uint32_t>(std::min(255.0, 30 * light));
      px[y * 32 + x] = (static_cast<std::uint32_t>(a * 255) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  HDC mdc = MakeCanvas(32, 32, mask, nullptr);
  PatBlt(mdc, 0, 0, 32, 32, BLACKNESS);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  DeleteDC(dc);
  DeleteDC(mdc);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

HFONT MakeFont(int height, LONG weight, const char* face, BYTE charset = DEFAULT_CHARSET) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
  return CreateFontIndirectA(&lf);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  HBITMAP canvasBitmap = nullptr;
  std::uint32_t* pixels = nullptr;
  HDC dc = MakeCanvas(kWidth, kHeight, canvasBitmap, &pixels);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));

  // Header band and alternating rows, as a list would show them.
  HBRUSH header = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
  RECT band{10, 10, 250, 28};
  FillRect(dc, &band, header);
  DeleteObject(header);
  HFONT bold = MakeFont(-11, FW_BOLD, "Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, bold);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  DrawTextA(dc, "This is header", -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  HFONT normal = MakeFont(-11, FW_NORMAL, "MS Sans Serif");
  SelectObject(dc, normal);
  SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF rowColors[] = {RGB(0xFF, 0xFF, 0xE0), RGB(0xE0, 0xF0, 0xFF)};
  for (int i = 0; i < 3; ++i) {
    RECT row{10, 28 + i * 22, 250, 50 + i * 22};
    HBRUSH b = CreateSolidBrush(rowColors[i % 2]);
    FillRect(dc, &row, b);
    DeleteObject(b);
    InflateRect(&row, -3, 0);
    const UINT align[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    DrawTextA(dc, "A caption that is rather too long to fit", -1, &row,
              DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | align[i]);
  }

  // A selected row on the stretched skin, with an icon and wrapped text.
  HBITMAP skinBitmap = nullptr;
  HDC skin = MakeSkin(skinBitmap);
  NinePieces(dc, 10, 100, 233, 54, skin, 17, 20, 3);
  HICON icon = MakeIcon();
  DrawIconEx(dc, 13, 103, icon, 0, 0, 0, nullptr, DI_NORMAL);
  RECT text{13 + 32 + 2, 103, 10 + 233 - 3, 100 + 54 - 3};
  const int used = DrawTextA(dc, "Selected row with an &underlined letter", -1, &text,
                             DT_END_ELLIPSIS | DT_WORDBREAK);
  text.top += used + 2;
  HFONT italic = MakeFont(-11, FW_NORMAL, "Segoe UI");
  SelectObject(dc, italic);
  SetTextColor(dc, RGB(0x80, 0, 0));
  DrawTextA(dc, "Extended text under the caption", -1, &text, DT_END_ELLIPSIS | DT_WORDBREAK);

  // The skin itself, enlarged by plain stretching, for comparison.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 10, 170, 68, 80, skin, 0, 0, 17, 20, SRCCOPY);
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 90, 170, 68, 80, skin, 0, 0, 17, 20, SRCCOPY);
  DrawIconEx(dc, 170, 170, icon, 64, 64, 0, nullptr, DI_NORMAL);

  // Edges, a focus rectangle, and Cyrillic text decoded through the font's character set.
  RECT edge{270, 10, 510, 120};
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &edge, GetSysColorBrush(COLOR_WINDOW));
  RECT focus{280, 20, 500, 40};
  DrawFocusRect(dc, &focus);
  HFONT cyrillic = MakeFont(-13, FW_NORMAL, "Tahoma", RUSSIAN_CHARSET);
  SelectObject(dc, cyrillic);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOutA(dc, 284, 22, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!", 12);
  RECT wrap{280, 48, 500, 115};
  SelectObject(dc, normal);
  DrawTextA(dc,
            "Word wrapping keeps whole words together and breaks lines at spaces; "
            "lines that do not fit are cut with an ellipsis.",
            -1, &wrap, DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL);
  RECT button{270, 130, 380, 156};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
  DrawTextA(dc, "&Button", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

  imaging::Image image;
  image.width = kWidth;
  image.height = kHeight;
  image.pixels.assign(pixels, pixels + kWidth * kHeight);
  for (auto& p : image.pixels) p |= 0xFF000000u;
  std::string error;
  const bool ok = imaging::WritePng(image, argv[1], &error);

  SelectObject(dc, oldFont);
  for (HFONT f : {bold, normal, italic, cyrillic}) DeleteObject(f);
  DestroyIcon(icon);
  DeleteDC(skin);
  DeleteObject(skinBitmap);
  DeleteDC(dc);
  DeleteObject(canvasBitmap);
  if (!ok) {
    std::fprintf(stderr, "drawing_demo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
