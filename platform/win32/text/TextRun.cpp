#include "win32/text/TextRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "win32/gdi/PixelRows.h"
#include "win32/text/Shaping.h"

namespace win32::text {

namespace {

// Pen positions beyond this are far outside any surface: such glyphs are skipped, and nothing
// near INT_MAX is ever computed in 32 bits.
constexpr std::int64_t kPenLimit = std::int64_t{1} << 30;

// A glyph of shaped text: where its pen is (whole pixels from the run start), how far its
// bitmap is moved from there, and the advance its underline mark spans.
struct PlacedGlyph {
  std::size_t index = 0;  // byte of the character it starts at
  std::int64_t pen = 0;
  int dx = 0;
  int dy = 0;  // downwards
  int advance = 0;
  const Glyph* glyph = nullptr;
};

struct ShapedText {
  std::vector<PlacedGlyph> glyphs;  // visual order
  std::int64_t advance = 0;
};

int Pixels(std::int64_t v26_6) {
  return static_cast<int>((v26_6 + 32) >> 6);
}

// Lays out text that needs shaping. Tabs end a piece of text shaped on its own (each in its own
// bidi paragraph) and move the pen to the next stop. Pens are rounded from the exact sum of
// the advances, so the run's advance is the rounded sum whatever the glyphs are.
void LayOutShaped(const TextFont& f, std::string_view text, const RunStyle& style,
                  ShapedText& out) {
  thread_local std::vector<ShapedRun> runs;
  out.glyphs.clear();
  std::int64_t pen = 0;  // 1/64 pixel
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t stop = style.tabWidth > 0 ? text.find('\t', start) : std::string_view::npos;
    if (stop == std::string_view::npos) stop = text.size();
    ShapeText(*f.font, f.decode, text.substr(start, stop - start), style.rtlReading, runs);
    for (const ShapedRun& run : runs) {
      for (std::size_t g = 0; g < run.glyphs.size(); ++g) {
        PlacedGlyph placed;
        placed.index = start + run.clusters[g];
        placed.pen = Pixels(pen);
        placed.dx = Pixels(pen + run.xOffsets[g]) - Pixels(pen);
        placed.dy = -Pixels(run.yOffsets[g]);
        placed.advance = Pixels(pen + run.advances[g]) - Pixels(pen);
        placed.glyph = &run.font->GlyphAt(run.glyphs[g]);
        out.glyphs.push_back(placed);
        pen = std::clamp<std::int64_t>(pen + run.advances[g], -(kPenLimit << 6), kPenLimit << 6);
      }
    }
    if (stop == text.size()) break;
    const std::int64_t px = Pixels(pen);
    pen = (px / style.tabWidth + 1) * style.tabWidth * 64;
    start = stop + 1;
  }
  out.advance = Pixels(pen);
}

// A right-to-left paragraph reorders even Latin text (its closing punctuation goes to the
// left), so it always takes the shaped path; left-to-right Latin keeps the per-character one.
bool UsesShaping(const TextFont& f, std::string_view text, const RunStyle& style) {
  return !style.dx && (style.rtlReading || NeedsShaping(*f.font, f.decode, text));
}

ShapedText& ScratchShaped() {
  thread_local ShapedText shaped;
  return shaped;
}

// Calls fn(index, pen, glyph, dx, dy, advance) for each drawn glyph, pen relative to the run
// start; returns the run's advance. `shaped` is the run's shaped layout, or null for one glyph
// per character.
template <class F>
std::int64_t ForEachGlyph(const TextFont& f, std::string_view text, const RunStyle& style,
                          const ShapedText* shaped, F&& fn) {
  if (shaped) {
    for (const PlacedGlyph& p : shaped->glyphs) fn(p.index, p.pen, *p.glyph, p.dx, p.dy, p.advance);
    return shaped->advance;
  }
  std::int64_t pen = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\t' && style.tabWidth > 0 && !style.dx) {
      pen = (pen / style.tabWidth + 1) * style.tabWidth;
      ++i;
      continue;
    }
    // A character of several bytes (UTF-8) is one glyph at its first byte; ExtTextOut's advances
    // count bytes, and the character moves the pen by those of all its bytes.
    const CharAt c = f.decode.At(text, i);
    const Glyph& g = f.font->GlyphFor(c.codePoint);
    fn(i, pen, g, 0, 0, g.advance);
    if (style.dx) {
      for (std::size_t k = i; k < i + c.length; ++k) pen += style.dx[k];
    } else {
      pen += g.advance;
    }
    pen = std::clamp(pen, -kPenLimit, kPenLimit);
    i += c.length;
  }
  return pen;
}

// Half-open box in logical coordinates, 64-bit while it is being grown. The default is empty.
struct Box {
  std::int64_t left = kPenLimit, top = kPenLimit, right = -kPenLimit, bottom = -kPenLimit;

  // Grows to enclose `b` (a negative advance can give it a right edge left of its left).
  void Add(Box b) {
    if (b.left > b.right) std::swap(b.left, b.right);
    if (b.Empty()) return;
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
  bool Empty() const { return left >= right || top >= bottom; }
  RECT Clamped() const {
    auto c = [](std::int64_t v) { return static_cast<LONG>(std::clamp(v, -kPenLimit, kPenLimit)); };
    return {c(left), c(top), c(right), c(bottom)};
  }
};

// The part of `box` (logical) that can show on the DC's target, in logical coordinates.
RECT VisibleBox(gdi::DCObject& dc, const RECT& box, const RECT* clip) {
  RECT bounds{0, 0, 0, 0};
  for (const RECT& part : gdi::VisibleParts(dc, box, clip)) {
    if (IsRectEmpty(&bounds))
      bounds = part;
    else
      UnionRect(&bounds, &bounds, &part);
  }
  const POINT origin = gdi::ToSurface(dc, {0, 0});
  OffsetRect(&bounds, -origin.x, -origin.y);
  return bounds;
}

// The coverage of one run, composed before it is blended once: one clip computation per run
// instead of per glyph, and overlapping antialiased edges combine instead of darkening twice.
// The buffer is kept between runs.
class CoverageMask {
 public:
  explicit CoverageMask(const RECT& area) : area_(area), width_(area.right - area.left) {
    Buffer().assign(static_cast<std::size_t>(width_) * (area.bottom - area.top), 0);
  }

  // The glyph's bitmap placed at `at` (its full extent, logical).
  void AddGlyph(const Glyph& g, const Box& at) {
    const std::int64_t x0 = std::max<std::int64_t>(at.left, area_.left);
    const std::int64_t x1 = std::min<std::int64_t>(at.right, area_.right);
    const std::int64_t y0 = std::max<std::int64_t>(at.top, area_.top);
    const std::int64_t y1 = std::min<std::int64_t>(at.bottom, area_.bottom);
    if (x0 >= x1) return;  // wholly left or right of what shows
    const auto layer = gdi::PixelRows().layerCoverage;
    for (std::int64_t y = y0; y < y1; ++y) {
      const std::uint8_t* src = g.coverage.data() + (y - at.top) * g.width + (x0 - at.left);
      // Coverage combines like two layers of the same ink.
      layer(At(x0, y), src, static_cast<std::size_t>(x1 - x0));
    }
  }

  // Full coverage over `bar`: underlines and strike-outs.
  void AddBar(Box bar) {
    if (bar.left > bar.right) std::swap(bar.left, bar.right);
    const std::int64_t l = std::max<std::int64_t>(bar.left, area_.left);
    const std::int64_t r = std::min<std::int64_t>(bar.right, area_.right);
    const std::int64_t t = std::max<std::int64_t>(bar.top, area_.top);
    const std::int64_t b = std::min<std::int64_t>(bar.bottom, area_.bottom);
    for (std::int64_t y = t; y < b && l < r; ++y)
      std::fill(At(l, y), At(l, y) + (r - l), std::uint8_t{255});
  }

  void Blend(gdi::DCObject& dc, COLORREF color, const RECT* clip) {
    gdi::BlendCoverage(dc, area_.left, area_.top, Buffer().data(), width_, area_.bottom - area_.top,
                       width_, color, clip);
  }

 private:
  static std::vector<std::uint8_t>& Buffer() {
    thread_local std::vector<std::uint8_t> buffer;
    return buffer;
  }
  // (x, y) logical, inside the area.
  std::uint8_t* At(std::int64_t x, std::int64_t y) {
    return Buffer().data() + (y - area_.top) * width_ + (x - area_.left);
  }

  RECT area_;
  int width_;
};

}  // namespace

TextFont FontOf(gdi::DCObject& dc) {
  TextFont f;
  f.logfont = &gdi::SelectedFont(dc);
  f.font = RealiseFont(*f.logfont);
  f.decode = AnsiDecoder(CharsetToCodePage(f.logfont->lfCharSet));
  return f;
}

int MeasureRun(const TextFont& font, std::string_view text, const RunStyle& style) {
  if (UsesShaping(font, text, style)) {
    ShapedText& shaped = ScratchShaped();
    LayOutShaped(font, text, style, shaped);
    return static_cast<int>(shaped.advance);
  }
  return static_cast<int>(ForEachGlyph(
      font, text, style, nullptr, [](std::size_t, std::int64_t, const Glyph&, int, int, int) {}));
}

void DrawRun(gdi::DCObject& dc, const TextFont& font, int x, int y, std::string_view text,
             const RunStyle& style, const RECT* clip) {
  const FontMetrics& m = font.font->Metrics();
  const std::int64_t baseline = std::int64_t{y} + m.ascent;
  auto underline = [&](std::int64_t left, std::int64_t right) {
    return Box{left, baseline + m.underlineTop, right,
               baseline + m.underlineTop + m.underlineThickness};
  };
  auto glyphBox = [&](std::int64_t pen, const Glyph& g, int dx, int dy) {
    const std::int64_t left = x + pen + dx + g.left, top = baseline + dy - g.top;
    return Box{left, top, left + g.width, top + g.height};
  };
  const ShapedText* shaped = nullptr;
  if (UsesShaping(font, text, style)) {
    LayOutShaped(font, text, style, ScratchShaped());
    shaped = &ScratchShaped();
  }

  // First pass: the run's extent and the box its ink covers.
  Box ink;
  bool colour = false;
  const std::int64_t right = x + ForEachGlyph(font, text, style, shaped,
                                              [&](std::size_t i, std::int64_t pen, const Glyph& g,
                                                  int dx, int dy, int advance) {
                                                colour |= !g.color.empty();
                                                if (style.glyphs) ink.Add(glyphBox(pen, g, dx, dy));
                                                if (style.marks && style.marks[i])
                                                  ink.Add(underline(x + pen, x + pen + advance));
                                              });
  // The font's own lines run under (and through) the whole run.
  std::array<Box, 2> lines;
  std::size_t lineCount = 0;
  if (style.glyphs && font.logfont->lfUnderline) lines[lineCount++] = underline(x, right);
  if (style.glyphs && font.logfont->lfStrikeOut)
    lines[lineCount++] =
        Box{x, baseline - m.strikeOutTop, right, baseline - m.strikeOutTop + m.strikeOutThickness};
  for (std::size_t i = 0; i < lineCount; ++i) ink.Add(lines[i]);

  if (style.background) {
    Box cell;
    cell.Add({x, y, right, std::int64_t{y} + m.height});
    RECT r = cell.Clamped();
    if (!cell.Empty() && (!clip || IntersectRect(&r, &r, clip)))
      gdi::FillSolid(dc, r, dc.attrs.bkColor);
  }
  if (ink.Empty()) return;
  const RECT area = VisibleBox(dc, ink.Clamped(), clip);
  if (IsRectEmpty(&area)) return;

  // Second pass: compose the coverage of what shows.
  CoverageMask mask(area);
  ForEachGlyph(font, text, style, shaped,
               [&](std::size_t i, std::int64_t pen, const Glyph& g, int dx, int dy, int advance) {
                 if (style.glyphs && g.width > 0 && g.color.empty())
                   mask.AddGlyph(g, glyphBox(pen, g, dx, dy));
                 if (style.marks && style.marks[i])
                   mask.AddBar(underline(x + pen, x + pen + advance));
               });
  for (std::size_t i = 0; i < lineCount; ++i) mask.AddBar(lines[i]);
  mask.Blend(dc, dc.attrs.textColor, clip);

  // Colour glyphs keep their own colours, composited over the text's background.
  if (!colour || !style.glyphs) return;
  ForEachGlyph(font, text, style, shaped,
               [&](std::size_t, std::int64_t pen, const Glyph& g, int dx, int dy, int) {
                 if (g.color.empty()) return;
                 const Box at = glyphBox(pen, g, dx, dy);
                 if (at.left < -kPenLimit || at.left > kPenLimit) return;
                 gdi::BlendPremultiplied(dc, static_cast<int>(at.left), static_cast<int>(at.top),
                                         g.color.data(), g.width, g.height, clip);
               });
}

}  // namespace win32::text
