// Realised fonts: a LOGFONT resolved to a FreeType face at a pixel size, with its metrics and a
// cache of rendered glyphs. Process-wide (it holds no GDI handles); used from the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win32/WinText.h"
#include "win32/text/FontMatch.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace win32::text {

// A rendered glyph: an 8-bit coverage bitmap placed relative to the pen on the baseline, or for
// a colour font a picture of its own.
struct Glyph {
  int left = 0;  // bitmap's left column, from the pen position
  int top = 0;   // bitmap's top row, in pixels above the baseline
  int width = 0;
  int height = 0;
  int advance = 0;                     // whole pixels, as GDI advances the pen
  unsigned index = 0;                  // the face's glyph id; 0 is its missing-glyph box
  std::vector<std::uint8_t> coverage;  // width × height
  std::vector<std::uint32_t> color;    // colour glyphs: width × height premultiplied 0xAARRGGBB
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

  // The weight and slant the font was asked for; fallback faces are realised for the same.
  struct Request {
    int weight = 400;
    bool italic = false;
  };

  RealisedFont(FT_FaceRec_* face, FaceChoice choice, int emPixels, Synthesis synthesis,
               Request request);
  ~RealisedFont();
  RealisedFont(const RealisedFont&) = delete;
  RealisedFont& operator=(const RealisedFont&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // The realised face's family name ("DejaVu Sans" for "MS Shell Dlg").
  const std::string& Family() const { return choice_.family; }
  const FaceChoice& Face() const { return choice_; }
  // Advance added to every glyph by synthetic bold, in 1/64 pixel.
  int ExtraAdvance() const { return extraAdvance_; }
  bool Emboldened() const { return synthesis_.bold; }
  bool Slanted() const { return synthesis_.italic; }

  // The glyph for a code point, rendered on first use. A code point the face lacks shows the
  // face's missing-glyph box; U+F0xx from symbol text falls back to U+00xx.
  const Glyph& GlyphFor(char32_t cp);
  // The glyph with the face's glyph id `index` (what shaping yields), rendered on first use.
  const Glyph& GlyphAt(unsigned index);
  // Whether the face has a glyph of its own for the code point.
  bool Covers(char32_t cp) const;
  // How many glyphs FreeType has rendered for this font (cache misses).
  std::size_t RenderedGlyphs() const { return rendered_; }

  // The face as HarfBuzz shapes with it, made on first use; its advances are unhinted.
  hb_font_t* Shaper();
  // The font, at the same em height, that fontconfig ranks first among the faces that have a
  // glyph for `cp`; null when no installed face has one. Owned by this font.
  RealisedFont* FallbackFor(char32_t cp);
  // The colour font, at the same em height, that draws `cp` as an emoji picture; null when no
  // installed colour font has it. Owned by this font.
  RealisedFont* EmojiFor(char32_t cp);
  // Whether glyphs are colour pictures (a fixed-size colour strike, scaled to the em).
  bool Colour() const { return strikeScale_ > 0; }

 private:
  std::unique_ptr<Glyph> Render(unsigned index);
  RealisedFont* FallbackFrom(std::string_view family, char32_t cp, bool colourOnly);

  // Code points below this are looked up by index: Latin, Greek and Cyrillic.
  static constexpr char32_t kDirect = 0x500;

  FT_FaceRec_* face_;
  FaceChoice choice_;
  Synthesis synthesis_;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, kDirect> direct_{};
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> others_;
  std::unordered_map<unsigned, std::unique_ptr<Glyph>> byIndex_;
  std::size_t rendered_ = 0;
  Request request_;
  int extraAdvance_ = 0;
  hb_font_t* shaper_ = nullptr;
  // Fallback faces by file and index, and the choice made for each code point asked about.
  std::unordered_map<std::string, std::unique_ptr<RealisedFont>> fallbacks_;
  std::unordered_map<char32_t, RealisedFont*> fallbackFor_;
  std::unordered_map<char32_t, RealisedFont*> emojiFor_;
  // Colour strike fonts: the em over the strike's pixel size; 0 for outline fonts.
  double strikeScale_ = 0;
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
