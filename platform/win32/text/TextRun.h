// Measuring and drawing one run of 8-bit text in a realised font: what TextOut, ExtTextOut and
// each DrawText line share.
#pragma once

#include <cstdint>
#include <string_view>

#include "win32/gdi/GdiObjects.h"
#include "win32/text/CodePages.h"
#include "win32/text/FontCache.h"

namespace win32::text {

// The selected font of a DC, realised, with how its text is decoded: the code page of its
// character set, the program's own for DEFAULT_CHARSET.
struct TextFont {
  const LOGFONTA* logfont = nullptr;
  RealisedFont* font = nullptr;
  AnsiDecoder decode;
};

// Null font for a DC whose font cannot be realised at all.
TextFont FontOf(gdi::DCObject& dc);

// How a run advances and what it draws besides glyphs.
struct RunStyle {
  const INT* dx = nullptr;              // per-character advances (ExtTextOut)
  int tabWidth = 0;                     // > 0: a tab moves to the next multiple, from the run start
  const std::uint8_t* marks = nullptr;  // per character: 1 = underline it (DrawText prefixes)
  bool glyphs = true;                   // false: draw the marks only (DT_PREFIXONLY)
  bool background = false;              // fill the text cell with the DC's background colour first
  bool rtlReading = false;              // the paragraph runs right to left (DT_RTLREADING)
};

// The pen advance of the run, in pixels. Text that needs shaping (see Shaping.h) is measured
// and drawn from the same shaped runs; explicit advances (`dx`) place characters one by one.
int MeasureRun(const TextFont& font, std::string_view text, const RunStyle& style);

// Draws the run with the top-left of its cell at (x, y) in the DC's text colour, with the
// font's underline and strike-out, clipped to the DC and to `clip` (logical) when given.
void DrawRun(gdi::DCObject& dc, const TextFont& font, int x, int y, std::string_view text,
             const RunStyle& style, const RECT* clip);

}  // namespace win32::text
