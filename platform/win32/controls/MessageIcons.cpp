/*
 * Turns a message box type into an icon, rasterises it from discs, strokes and a triangle, and
 * blends it onto a device context. RenderMessageIcon asks Sample for a colour at a grid of points
 * in each pixel and averages the answers; DrawMessageIcon copies the result into a temporary DIB
 * section for AlphaBlend, then writes the question mark as text on top. Shape coordinates are icon
 * pixels, y growing downwards. Nothing is cached, so a draw renders the icon anew.
 */
#include "win32/controls/MessageIcons.h"

#include <algorithm>
#include <cmath>

namespace win32::controls {

namespace {

constexpr int kSamples = 4;  // per axis

struct Color {
  double r, g, b;
};

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kErrorRed{232, 17, 35};
constexpr Color kInfoBlue{0, 120, 215};
constexpr Color kWarningYellow{255, 185, 0};

struct P {
  double x, y;
};

bool InDisc(P p, P c, double r) {
  return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r;
}

// Within `r` of the segment a-b: a stroke with round ends.
bool InStroke(P p, P a, P b, double r) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is where p projects onto the segment, 0 at a and 1 at b; clamping it makes the round ends.
  // For the stem (16, 14)-(16, 23.5) and p = (16, 25), t = 104.5 / 90.25 is cut to 1, leaving a
  // distance of 1.5. A segment of no length acts as a disc around a.
  const double t =
      len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return InDisc(p, {a.x + t * dx, a.y + t * dy}, r);
}

// p is inside when no two edges see it on opposite sides, so either winding works; points on an
// edge give 0 and count as inside.
bool InTriangle(P p, P a, P b, P c) {
  auto side = [](P p1, P p2, P q) {
    return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
  };
  const double d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// The colour of the icon at one sample point, or nothing (transparent).
bool Sample(MessageIcon icon, P p, Color& out) {
  const P centre{16, 16};
  switch (icon) {
    case MessageIcon::Error:
      if (!InDisc(p, centre, 15)) return false;
      out = (InStroke(p, {10.5, 10.5}, {21.5, 21.5}, 1.7) ||
             InStroke(p, {21.5, 10.5}, {10.5, 21.5}, 1.7))
                ? kWhite
                : kErrorRed;
      return true;
    case MessageIcon::Information:
    case MessageIcon::Question:
      if (!InDisc(p, centre, 15)) return false;
      out = icon == MessageIcon::Information &&
                    (InDisc(p, {16, 9}, 2.2) || InStroke(p, {16, 14}, {16, 23.5}, 1.8))
                ? kWhite
                : kInfoBlue;
      return true;
    case MessageIcon::Warning:
      if (!InTriangle(p, {16, 1.5}, {31, 29.5}, {1, 29.5})) return false;
      out = (InStroke(p, {16, 10}, {16, 19}, 1.8) || InDisc(p, {16, 24}, 2.1)) ? kBlack
                                                                               : kWarningYellow;
      return true;
    case MessageIcon::None:
      return false;
  }
  return false;
}

}  // namespace

MessageIcon IconFor(UINT type) {
  // Keeps only the icon bits: MB_ICONWARNING | MB_YESNO is 0x34, which masks to 0x30.
  switch (type & 0xF0) {
    case MB_ICONERROR:
      return MessageIcon::Error;
    case MB_ICONQUESTION:
      return MessageIcon::Question;
    case MB_ICONWARNING:
      return MessageIcon::Warning;
    case MB_ICONINFORMATION:
      return MessageIcon::Information;
    default:
      return MessageIcon::None;
  }
}

std::vector<std::uint32_t> RenderMessageIcon(MessageIcon icon) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kMessageIconSize) * kMessageIconSize,
                                    0);
  for (int y = 0; y < kMessageIconSize; ++y) {
    for (int x = 0; x < kMessageIconSize; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          Color c{};
          // Samples sit at the centres of the sub-cells, 0.125, 0.375, 0.625 and 0.875 into the
          // pixel. A transparent one adds nothing, yet still counts in the divisor n.
          if (!Sample(icon, {x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples}, c)) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 255;
        }
      }
      // Averaging opaque samples with transparent ones gives premultiplied colour directly.
      const double n = kSamples * kSamples;
      // With 8 of 16 samples in kErrorRed, alpha is 127.5, rounded to 128, and the colour 116, 9,
      // 18: 0x80740912.
      auto byte = [n](double v) { return static_cast<std::uint32_t>(std::lround(v / n)); };
      pixels[static_cast<std::size_t>(y) * kMessageIconSize + x] =
          (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
    }
  }
  return pixels;
}

void DrawMessageIcon(HDC dc, POINT at, MessageIcon icon) {
  if (icon == MessageIcon::None) return;
  BITMAPINFO info{};
  // The negative height asks for top-down rows, the order RenderMessageIcon yields; 32-bit rows
  // have no padding, so one copy fills the bitmap.
  info.bmiHeader = {
      sizeof(BITMAPINFOHEADER), kMessageIconSize, -kMessageIconSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return;
  const std::vector<std::uint32_t> pixels = RenderMessageIcon(icon);
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  AlphaBlend(dc, at.x, at.y, kMessageIconSize, kMessageIconSize, memory, 0, 0, kMessageIconSize,
             kMessageIconSize, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // Deselects the bitmap before it is deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  if (icon == MessageIcon::Question) {
    // The question mark is a glyph of a bold font, centred on the disc.
    const HFONT font = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                                   ANTIALIASED_QUALITY, 0, "Segoe UI");
    // RestoreDC undoes font, background mode and text colour together; it has to run before
    // DeleteObject, while the font is still selected.
    const int saved = SaveDC(dc);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT rc{at.x, at.y, at.x + kMessageIconSize, at.y + kMessageIconSize};
    DrawTextA(dc, "?", 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
    DeleteObject(font);
  }
}

}  // namespace win32::controls
