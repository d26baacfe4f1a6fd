// Shaped text: a line split into runs of one direction, script and font, each shaped by
// HarfBuzz and the runs put in visual order. Characters the font lacks come from the face
// fontconfig ranks first for them. What measuring and drawing share for text beyond the simple
// scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win32/text/CodePages.h"
#include "win32/text/FontCache.h"

namespace win32::text {

// One run as HarfBuzz shaped it. Glyphs are in visual order (left to right); positions are in
// 1/64 pixel, y offsets upwards.
struct ShapedRun {
  RealisedFont* font = nullptr;  // the line's font or one of its fallbacks
  std::string fontFile;
  int faceIndex = 0;
  int level = 0;          // bidi embedding level: odd is right to left
  std::size_t begin = 0;  // the run's bytes in the line
  std::size_t end = 0;
  std::vector<unsigned> glyphs;       // glyph ids in `font`
  std::vector<int> advances;          // per glyph
  std::vector<int> xOffsets;          // per glyph
  std::vector<int> yOffsets;          // per glyph
  std::vector<std::size_t> clusters;  // per glyph: the byte in the line it starts at
  std::int64_t width = 0;             // the sum of the advances
};

// Whether text in this font can be drawn one glyph per character as it stands: every character
// comes from a script that needs no shaping or reordering, and the font has a glyph for each.
// Text that passes keeps the per-character path, with the advances it has always had.
bool NeedsShaping(RealisedFont& font, const AnsiDecoder& decode, std::string_view text);

// Shapes one line of 8-bit text decoded with `decode`. With `rtlReading` the paragraph runs right
// to left; otherwise its first strong character decides. `out` is reused.
void ShapeText(RealisedFont& font, const AnsiDecoder& decode, std::string_view text,
               bool rtlReading, std::vector<ShapedRun>& out);

// The same for UTF-8: what the tests compare with a reference layout.
std::vector<ShapedRun> ShapeLine(RealisedFont& font, std::string_view utf8, bool rtlReading);

}  // namespace win32::text
