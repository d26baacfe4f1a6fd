// Realised fonts: a LOGFONT resolved to a FreeType face at a pixel size, with its metrics and a
// cache of rendered glyphs. Process-wide (it holds no GDI handles); used from the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win32/WinText.h"
#include "win32/text/FontMatch.h"

struct FT_FaceRec_;

namespace win32::text {

// A rendered glyph: an 8-bit coverage bitmap placed relative to the pen on the baseline.
struct Glyph {
  int left = 0;  // bitmap's left column, from the pen position
  int top = 0;   // bitmap's top row, in pixels above the baseline
  int width = 0;
  int height = 0;
  int advance = 0;                     // whole pixels, as GDI advances the pen
  std::vector<std::uint8_t> coverage;  // width × height
};

// Whole-pixel metrics, as TEXTMETRIC reports them. Offsets count rows from the baseline row
// (the first row below the glyphs' bodies).
struct FontMetrics {
  int emPixels = 0;
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;  // advance of 'x'
  int maxCharWidth = 0;
  int underlineTop = 0;  // rows below the baseline row
  int underlineThickness = 1;
  int strikeOutTop = 0;  // rows above the baseline row (its top edge)
  int strikeOutThickness = 1;
  bool fixedPitch = false;
};

class RealisedFont {
 public:
  // What the face lacks of the request and is drawn by transforming its outlines.
  struct Synthesis {
    bool bold = false;
    bool italic = false;
  };

  RealisedFont(FT_FaceRec_* face, FaceChoice choice, int emPixels, Synthesis synthesis);
  ~RealisedFont();
  RealisedFont(const RealisedFont&) = delete;
  RealisedFont& operator=(const RealisedFont&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // The realised face's family name ("DejaVu Sans" for "MS Shell Dlg").
  const std::string& Family() const { return choice_.family; }
  bool Emboldened() const { return synthesis_.bold; }
  bool Slanted() const { return synthesis_.italic; }

  // The glyph for a code point, rendered on first use. A code point the face lacks shows the
  // face's missing-glyph box; U+F0xx from symbol text falls back to U+00xx.
  const Glyph& GlyphFor(char32_t cp);
  // How many glyphs FreeType has rendered for this font (cache misses).
  std::size_t RenderedGlyphs() const { return rendered_; }

 private:
  std::unique_ptr<Glyph> Render(char32_t cp);

  // Code points below this are looked up by index: Latin, Greek and Cyrillic.
  static constexpr char32_t kDirect = 0x500;

  FT_FaceRec_* face_;
  FaceChoice choice_;
  Synthesis synthesis_;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, kDirect> direct_{};
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> others_;
  std::size_t rendered_ = 0;
};

// The em height a LOGFONT with lfHeight 0 gets.
constexpr int kDefaultEmPixels = 12;
// Larger requests are realised at this em height, so that one glyph stays a few megabytes.
constexpr int kMaxEmPixels = 1024;

// The realised font for `lf`, from the cache or created. Faces that fontconfig cannot find or
// FreeType cannot open fall back to DejaVu Sans; null only if that fails too. The pointer stays
// valid until the next RealiseFont or ResetFontCache call.
RealisedFont* RealiseFont(const LOGFONTA& lf);

// Drops every realised font and its glyphs (tests; memory pressure).
void ResetFontCache();
std::size_t RealisedFontCount();

}  // namespace win32::text
