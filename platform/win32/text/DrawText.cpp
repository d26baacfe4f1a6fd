// DrawText: the layout module breaks and shortens the lines; this places and draws them.
#include <algorithm>
#include <limits>

#include "win32/text/TextLayout.h"
#include "win32/text/TextRun.h"

using namespace win32;
using namespace win32::text;

namespace {

class FontWidths final : public CharWidths {
 public:
  FontWidths(const TextFont& font, bool rtlReading) : font_(font), rtlReading_(rtlReading) {}
  // Layout measures byte by byte, and a byte of UTF-8 alone does not say which character it
  // belongs to. Until layout reads whole characters, a character of several bytes is measured at
  // its lead byte as the font's average character (twice that for the wide East Asian and
  // emoji ranges), its other bytes as nothing; the run is drawn with the glyphs' own advances.
  int Advance(unsigned char c) const override {
    if (!font_.decode.Utf8()) {
      const char byte = static_cast<char>(c);
      return font_.font->GlyphFor(font_.decode.At({&byte, 1}, 0).codePoint).advance;
    }
    if (c < 0x80) return font_.font->GlyphFor(c).advance;
    if ((c & 0xC0) == 0x80) return 0;
    const int average = font_.font->Metrics().aveCharWidth;
    return (c >= 0xE3 && c <= 0xED) || c >= 0xF0 ? 2 * average : average;
  }

  // Lines are measured as they are drawn, shaped or not, so that DT_CALCRECT and the alignment
  // agree with the pixels.
  int Width(std::string_view s, int tabWidth) const override {
    RunStyle style;
    style.tabWidth = tabWidth;
    style.rtlReading = rtlReading_;
    return MeasureRun(font_, s, style);
  }

 private:
  const TextFont& font_;
  bool rtlReading_;
};

// Kept between calls so that drawing a caption allocates nothing once warmed up.
TextLayout& ScratchLayout() {
  thread_local TextLayout layout;
  return layout;
}

int Extent(LONG from, LONG to) {
  return static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{to} - from, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// DT_MODIFYSTRING with an end or path ellipsis: the displayed line goes back into the caller's
// buffer, NUL-terminated, which the documentation has the caller make room for (up to four
// characters more). The declared parameter stays const, as documented, so that literals can be
// drawn; only this flag writes through it. Text laid out on several lines is left alone.
void WriteDisplayedText(LPCSTR text, const TextLayout& layout, UINT format) {
  if (!(format & DT_MODIFYSTRING) || !(format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))) return;
  if (!layout.shortened || layout.lines.size() != 1) return;
  const std::string_view shown = layout.Line(0);
  char* buffer = const_cast<char*>(text);
  std::copy(shown.begin(), shown.end(), buffer);
  buffer[shown.size()] = '\0';
}

}  // namespace

// DT_INTERNAL and DT_NOFULLWIDTHCHARBREAK are ignored. DT_RTLREADING makes each line's
// paragraph direction right to left; alignment stays as the format says.
int DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format) {
  gdi::DCObject* dc = gdi::ResolveDC(hdc);
  if (!dc || !text || !rc || count < -1) return 0;
  const std::string_view s = count == -1 ? std::string_view(text) : std::string_view(text, count);
  const TextFont font = FontOf(*dc);
  if (!font.font) return 0;
  const FontMetrics& m = font.font->Metrics();

  // With DT_TABSTOP the second byte is the tab size in characters, not flags.
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> 8) & 0xFF);
    if (tabChars == 0) tabChars = 8;
    format &= ~0xFF00u;
  }
  LayoutRequest request;
  request.format = format;
  request.width = Extent(rc->left, rc->right);
  request.height = Extent(rc->top, rc->bottom);
  request.lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  request.tabWidth = tabChars * m.aveCharWidth;
  request.utf8 = font.decode.Utf8();

  TextLayout& layout = ScratchLayout();
  LayOutText(s, request, FontWidths(font, (format & DT_RTLREADING) != 0), layout);
  const Placement place = PlaceLines(layout, *rc, format, request.lineHeight);
  WriteDisplayedText(text, layout, format);
  if (format & DT_CALCRECT) {
    *rc = place.calcRect;
    return place.result;
  }

  RunStyle style;
  style.tabWidth = (format & DT_EXPANDTABS) ? request.tabWidth : 0;
  style.glyphs = !(format & DT_PREFIXONLY);
  style.background = dc->attrs.bkMode == OPAQUE && style.glyphs;
  style.rtlReading = (format & DT_RTLREADING) != 0;
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rc;
  std::int64_t top = place.firstLineTop;
  for (std::size_t i = 0; i < layout.lines.size(); ++i, top += request.lineHeight) {
    if (top > std::numeric_limits<int>::max()) break;
    style.marks = layout.Marks(i);
    DrawRun(*dc, font, LineLeft(*rc, format, layout.lines[i].width), static_cast<int>(top),
            layout.Line(i), style, clip);
  }
  return place.result;
}
