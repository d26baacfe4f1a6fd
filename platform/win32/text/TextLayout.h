// DrawText's layout as pure functions over character widths: prefix characters, line breaks,
// word wrapping, ellipses, and where the lines go in the rectangle. No font or pixels needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win32/WinText.h"

namespace win32::text {

// Advance widths of single-byte characters: all layout needs to know of a font (no kerning).
class CharWidths {
 public:
  virtual ~CharWidths() = default;
  virtual int Advance(unsigned char c) const = 0;
  // The width of a whole line or piece of one, with tabs as LineWidth has them. A font whose
  // text is shaped measures the piece as it is drawn; the default adds up the advances.
  virtual int Width(std::string_view s, int tabWidth) const;
};

struct LayoutRequest {
  UINT format = 0;  // DT_* flags, the DT_TABSTOP size byte already removed
  int width = 0;    // of the formatting rectangle
  int height = 0;
  int lineHeight = 0;
  int tabWidth = 0;  // pixels between tab stops when DT_EXPANDTABS is given
  // The text is UTF-8: lines wrap at the Unicode line-break opportunities and are cut between
  // grapheme clusters. Otherwise every byte is a character and lines wrap at spaces.
  bool utf8 = false;
};

struct LayoutLine {
  std::size_t begin = 0;  // into TextLayout::text
  std::size_t length = 0;
  int width = 0;
  bool ellipsis = false;  // shortened by an ellipsis
};

// The lines to draw. Buffers are reused from call to call, so a caller that keeps one
// TextLayout lays out short captions without allocating.
struct TextLayout {
  std::string text;                 // the drawn characters of every line, one after another
  std::vector<std::uint8_t> marks;  // parallel to text: 1 under a prefixed character
  std::vector<LayoutLine> lines;
  int widest = 0;          // the widest line
  bool shortened = false;  // an ellipsis replaced part of the text

  std::string_view Line(std::size_t i) const {
    return std::string_view(text).substr(lines[i].begin, lines[i].length);
  }
  const std::uint8_t* Marks(std::size_t i) const { return marks.data() + lines[i].begin; }

  // Scratch for the prefix-processed source, and its break flags (LineBreaks.h) when UTF-8.
  std::string source;
  std::vector<std::uint8_t> sourceMarks;
  std::vector<std::uint8_t> breaks;
};

// Breaks `text` into lines as DrawText does for `request.format`. Always at least one line (an
// empty string is one empty line); a line break at the very end adds no line.
void LayOutText(std::string_view text, const LayoutRequest& request, const CharWidths& widths,
                TextLayout& out);

// The width of a line drawn from its start, with tabs advancing to the next multiple of
// `tabWidth` when it is positive.
int LineWidth(std::string_view line, const CharWidths& widths, int tabWidth);

// Where the lines go in `rc` and what DrawText returns.
struct Placement {
  int firstLineTop = 0;
  int result = 0;   // DrawText's return value
  RECT calcRect{};  // the rectangle DT_CALCRECT reports
};
Placement PlaceLines(const TextLayout& layout, const RECT& rc, UINT format, int lineHeight);

// The left edge of a line of `lineWidth` in `rc` for the format's horizontal alignment.
int LineLeft(const RECT& rc, UINT format, int lineWidth);

}  // namespace win32::text
