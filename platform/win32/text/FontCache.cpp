#include "win32/text/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "win32/text/CodePages.h"
#include "win32/text/FontMapping.h"

namespace win32::text {

namespace {

// The font's own hinting (FreeType's auto-hinter for fonts without): at dialog sizes it snaps
// stems to whole pixels, which reads crisper than light hinting's grey stems, and the glyph
// cache makes its cost a one-off. Embedded bitmaps are skipped so that every glyph is an
// outline and gets the same treatment.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP;

// Synthetic italic: the oblique shear a slanted face would have (x += 0.2 y).
constexpr FT_Fixed kObliqueShear = 0x3333;

// A full cache is emptied rather than trimmed: realised fonts are few in a normal program.
constexpr std::size_t kMaxRealisedFonts = 64;

int CeilPixels(FT_Pos v) {
  return static_cast<int>((v + 63) >> 6);
}
int RoundPixels(FT_Pos v) {
  return static_cast<int>((v + 32) >> 6);
}

// Ascent and descent in whole pixels: the face's design values scaled to the em and rounded.
// (FreeType's own size metrics round outwards, which makes DejaVu Sans 14 pixels high at an em
// of 11 where the layouts were made for 13.)
struct VerticalExtent {
  int ascent = 0;
  int descent = 0;
};

VerticalExtent ExtentAt(FT_Face face, int em) {
  const double scale = double(em) / std::max<int>(1, face->units_per_EM);
  return {static_cast<int>(std::lround(face->ascender * scale)),
          static_cast<int>(std::lround(-face->descender * scale))};
}

// The text height at an em height; the face is left sized to it. -1 if it cannot be sized.
int TextHeightAt(FT_Face face, int em) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return -1;
  const VerticalExtent e = ExtentAt(face, em);
  return e.ascent + e.descent;
}

// The largest em height whose text height does not exceed `cell`, as the font mapper picks the
// largest font not taller than the request; at least 1.
int EmForCellHeight(FT_Face face, int cell) {
  const int designHeight = face->ascender - face->descender;
  int em = designHeight > 0
               ? static_cast<int>(std::lround(double(cell) * face->units_per_EM / designHeight))
               : cell;
  em = std::clamp(em, 1, kMaxEmPixels);
  while (em > 1 && TextHeightAt(face, em) > cell) --em;
  while (em < kMaxEmPixels && TextHeightAt(face, em + 1) <= cell) ++em;
  return em;
}

FontMetrics MeasureFace(FT_Face face, int em) {
  FontMetrics m;
  const FT_Size_Metrics& s = face->size->metrics;
  m.emPixels = em;
  const VerticalExtent e = ExtentAt(face, em);
  m.ascent = e.ascent;
  m.descent = e.descent;
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - em);
  const double scale = double(em) / std::max<int>(1, face->units_per_EM);
  m.externalLeading = std::max(0, static_cast<int>(std::lround(face->height * scale)) - m.height);
  m.maxCharWidth = CeilPixels(s.max_advance);
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);

  m.underlineThickness =
      std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  const double underlineCentre = -face->underline_position * scale;
  m.underlineTop =
      std::clamp(static_cast<int>(std::lround(underlineCentre - m.underlineThickness / 2.0)), 0,
                 std::max(0, m.descent - m.underlineThickness));

  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->yStrikeoutSize > 0) {
    m.strikeOutThickness = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    m.strikeOutTop = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    m.strikeOutThickness = m.underlineThickness;
    m.strikeOutTop = static_cast<int>(std::lround(em * 0.3)) + m.strikeOutThickness;
  }
  m.strikeOutTop =
      std::clamp(m.strikeOutTop, m.strikeOutThickness, std::max(m.strikeOutThickness, m.ascent));
  return m;
}

// What distinguishes two realised fonts. Underline, strike-out and character set only change
// how text is drawn or decoded, not the face, so they are not part of it.
// Fixed-size, so that finding a cached font allocates nothing.
struct FontKey {
  std::array<char, LF_FACESIZE + 1> face{};  // lower case, NUL-terminated
  int height = 0;                            // < 0 em height, > 0 cell height
  int weight = FW_NORMAL;
  bool italic = false;

  bool operator==(const FontKey&) const = default;
  std::string_view Face() const { return face.data(); }
};

FontKey KeyFor(const LOGFONTA& lf) {
  FontKey key;
  // The name need not be terminated within its field.
  const std::size_t length = strnlen(lf.lfFaceName, LF_FACESIZE);
  for (std::size_t i = 0; i < length; ++i)
    key.face[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lf.lfFaceName[i])));
  const std::int64_t h = lf.lfHeight;  // -INT_MIN must not overflow
  if (h == 0)
    key.height = -kDefaultEmPixels;
  else if (h < 0)
    key.height = static_cast<int>(-std::min<std::int64_t>(-h, kMaxEmPixels));
  else
    key.height = static_cast<int>(std::min<std::int64_t>(h, 2 * kMaxEmPixels));
  key.weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  key.italic = lf.lfItalic != 0;
  return key;
}

struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// FreeType is initialised once; the library and the faces are released at exit.
struct CacheState {
  struct Entry {
    FontKey key;
    std::unique_ptr<RealisedFont> font;
  };

  CacheState() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~CacheState() {
    fonts.clear();  // faces before their library
    if (library) FT_Done_FreeType(library);
  }
  CacheState(const CacheState&) = delete;
  CacheState& operator=(const CacheState&) = delete;

  FT_Library library = nullptr;
  std::vector<Entry> fonts;
};

CacheState& State() {
  static CacheState state;
  return state;
}

// Colour fonts that hold pictures at fixed sizes only (emoji strikes) are opened at their
// largest strike and scaled to the em when a glyph is rendered.
bool IsColourStrike(FT_Face face) {
  return !FT_IS_SCALABLE(face) && FT_HAS_COLOR(face) && face->num_fixed_sizes > 0;
}

int LargestStrike(FT_Face face) {
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
  return best;
}

// A BGRA bitmap (premultiplied, as FreeType gives colour glyphs) shrunk or grown by `scale`:
// each target pixel averages the source pixels it covers, which keeps thin outlines visible
// when an emoji of a hundred pixels becomes one of sixteen.
void ScaleColour(const FT_Bitmap& bitmap, double scale, Glyph& glyph) {
  const int sw = static_cast<int>(bitmap.width), sh = static_cast<int>(bitmap.rows);
  const int dw = std::max(1, static_cast<int>(std::lround(sw * scale)));
  const int dh = std::max(1, static_cast<int>(std::lround(sh * scale)));
  glyph.width = dw;
  glyph.height = dh;
  glyph.color.assign(static_cast<std::size_t>(dw) * dh, 0);
  auto pixel = [&](int x, int y) {
    const int row = bitmap.pitch >= 0 ? y : sh - 1 - y;
    return bitmap.buffer + static_cast<std::ptrdiff_t>(row) * std::abs(bitmap.pitch) + 4 * x;
  };
  for (int y = 0; y < dh; ++y) {
    const int y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
    for (int x = 0; x < dw; ++x) {
      const int x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
      std::array<std::uint32_t, 4> sum{};  // b, g, r, a
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += pixel(sx, sy)[c];
      const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
      auto avg = [&](int c) { return (sum[c] + n / 2) / n; };
      glyph.color[static_cast<std::size_t>(y) * dw + x] =
          (avg(3) << 24) | (avg(2) << 16) | (avg(1) << 8) | avg(0);
    }
  }
}

// Opens the chosen face and sizes it for the request; null if FreeType cannot use it.
FacePtr OpenSized(FT_Library library, const FaceChoice& choice, int height, int& em) {
  FT_Face raw = nullptr;
  if (FT_New_Face(library, choice.file.c_str(), choice.index, &raw) != 0) return nullptr;
  FacePtr face(raw);
  if (IsColourStrike(raw)) {
    if (FT_Select_Size(raw, LargestStrike(raw)) != 0) return nullptr;
    const int design = raw->ascender - raw->descender;
    em = height < 0   ? -height
         : design > 0 ? static_cast<int>(std::lround(double(height) * raw->units_per_EM / design))
                      : height;
    em = std::clamp(em, 1, kMaxEmPixels);
    return face;
  }
  if (!FT_IS_SCALABLE(raw)) return nullptr;
  em = height < 0 ? -height : EmForCellHeight(raw, height);
  if (TextHeightAt(raw, em) < 0) return nullptr;
  return face;
}

// The face's own weight and slant decide what to synthesise; fontconfig's match result cannot,
// because the system rules rewrite it to what was asked for.
RealisedFont::Synthesis SynthesisFor(FT_Face face, RealisedFont::Request request) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const bool bold = os2 && os2->version != 0xFFFF ? os2->usWeightClass >= FW_SEMIBOLD
                                                  : (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;  // oblique faces too
  return {request.weight >= FW_SEMIBOLD && !bold, request.italic && !italic};
}

std::string FaceId(const FaceChoice& choice) {
  return choice.file + '#' + std::to_string(choice.index);
}

}  // namespace

RealisedFont::RealisedFont(FT_FaceRec_* face, FaceChoice choice, int emPixels, Synthesis synthesis,
                           Request request)
    : face_(face),
      choice_(std::move(choice)),
      synthesis_(synthesis),
      metrics_(MeasureFace(face, emPixels)),
      request_(request) {
  if (IsColourStrike(face)) {
    strikeScale_ = double(emPixels) / face->available_sizes[LargestStrike(face)].y_ppem * 64.0;
    metrics_.maxCharWidth = static_cast<int>(std::lround(metrics_.maxCharWidth * strikeScale_));
    synthesis_ = {};
  }
  // About a pixel at dialog sizes, growing with the em as a bold face's stems do.
  if (synthesis_.bold) extraAdvance_ = std::max(64, emPixels * 64 / 24);
  metrics_.aveCharWidth = GlyphFor(U'x').advance;
}

RealisedFont::~RealisedFont() {
  fallbacks_.clear();
  if (shaper_) hb_font_destroy(shaper_);
  FT_Done_Face(face_);
}

const Glyph& RealisedFont::GlyphFor(char32_t cp) {
  std::unique_ptr<Glyph>& slot = cp < kDirect ? direct_[cp] : others_[cp];
  if (!slot) {
    FT_UInt index = FT_Get_Char_Index(face_, cp);
    if (index == 0 && cp >= kSymbolBase && cp <= kSymbolBase + 0xFF)
      index = FT_Get_Char_Index(face_, cp - kSymbolBase);
    slot = Render(index);
  }
  return *slot;
}

const Glyph& RealisedFont::GlyphAt(unsigned index) {
  std::unique_ptr<Glyph>& slot = byIndex_[index];
  if (!slot) slot = Render(index);
  return *slot;
}

bool RealisedFont::Covers(char32_t cp) const {
  return FT_Get_Char_Index(face_, cp) != 0;
}

hb_font_t* RealisedFont::Shaper() {
  if (!shaper_ && Colour()) {
    // HarfBuzz's own metrics from the font's tables, at the em: FreeType's are at the strike.
    hb_face_t* face = hb_ft_face_create_referenced(face_);
    shaper_ = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_set_scale(shaper_, metrics_.emPixels * 64, metrics_.emPixels * 64);
  }
  if (!shaper_) shaper_ = hb_ft_font_create(face_, nullptr);
  return shaper_;
}

std::unique_ptr<Glyph> RealisedFont::Render(unsigned index) {
  ++rendered_;
  auto glyph = std::make_unique<Glyph>();
  glyph->index = index;
  if (Colour()) {
    if (FT_Load_Glyph(face_, index, FT_LOAD_COLOR) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    glyph->advance = static_cast<int>(std::lround(slot->advance.x / 64.0 * strikeScale_));
    if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA ||
        slot->bitmap.width == 0 || slot->bitmap.rows == 0)
      return glyph;
    ScaleColour(slot->bitmap, strikeScale_, *glyph);
    glyph->left = static_cast<int>(std::lround(slot->bitmap_left * strikeScale_));
    glyph->top = static_cast<int>(std::lround(slot->bitmap_top * strikeScale_));
    return glyph;
  }
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return glyph;  // draws nothing
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (synthesis_.italic) {
      FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (synthesis_.bold) FT_Outline_EmboldenXY(&slot->outline, extraAdvance_, 0);
  }
  glyph->advance = RoundPixels(slot->advance.x + extraAdvance_);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
    return glyph;
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->width = static_cast<int>(bitmap.width);
  glyph->height = static_cast<int>(bitmap.rows);
  glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
  for (int y = 0; y < glyph->height; ++y) {
    // A negative pitch means the rows are stored bottom-up.
    const int row = bitmap.pitch >= 0 ? y : glyph->height - 1 - y;
    const unsigned char* src =
        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * std::abs(bitmap.pitch);
    std::memcpy(glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width, src,
                glyph->width);
  }
  return glyph;
}

RealisedFont* RealiseFont(const LOGFONTA& lf) {
  CacheState& state = State();
  if (!state.library) return nullptr;
  const FontKey key = KeyFor(lf);
  for (auto& entry : state.fonts)
    if (entry.key == key) return entry.font.get();

  int em = 0;
  std::optional<FaceChoice> choice = MatchFace(key.Face(), key.weight, key.italic);
  FacePtr face = choice ? OpenSized(state.library, *choice, key.height, em) : nullptr;
  if (!face) {
    choice = MatchFace(kFallbackFamily, key.weight, key.italic);
    face = choice ? OpenSized(state.library, *choice, key.height, em) : nullptr;
  }
  if (!face) return nullptr;

  if (state.fonts.size() >= kMaxRealisedFonts) state.fonts.clear();
  const RealisedFont::Request request{key.weight, key.italic};
  const RealisedFont::Synthesis synthesis = SynthesisFor(face.get(), request);
  auto font =
      std::make_unique<RealisedFont>(face.release(), std::move(*choice), em, synthesis, request);
  state.fonts.push_back({key, std::move(font)});
  return state.fonts.back().font.get();
}

RealisedFont* RealisedFont::FallbackFor(char32_t cp) {
  const auto known = fallbackFor_.find(cp);
  if (known != fallbackFor_.end()) return known->second;
  RealisedFont* chosen = FallbackFrom(choice_.family, cp, false);
  fallbackFor_.emplace(cp, chosen);
  return chosen;
}

RealisedFont* RealisedFont::EmojiFor(char32_t cp) {
  const auto known = emojiFor_.find(cp);
  if (known != emojiFor_.end()) return known->second;
  RealisedFont* chosen = Colour() && Covers(cp) ? this : FallbackFrom("emoji", cp, true);
  emojiFor_.emplace(cp, chosen);
  return chosen;
}

RealisedFont* RealisedFont::FallbackFrom(std::string_view family, char32_t cp, bool colourOnly) {
  FT_Library library = State().library;
  for (const FaceChoice& choice : FallbackFaces(family, request_.weight, request_.italic, cp)) {
    const std::string id = FaceId(choice);
    if (id == FaceId(choice_)) continue;
    auto& slot = fallbacks_[id];
    if (!slot && library) {
      int em = 0;
      // A face that FreeType cannot draw gives way to the next one.
      FacePtr face = OpenSized(library, choice, -metrics_.emPixels, em);
      if (!face) {
        fallbacks_.erase(id);
        continue;
      }
      const Synthesis synthesis = SynthesisFor(face.get(), request_);
      slot = std::make_unique<RealisedFont>(face.release(), choice, em, synthesis, request_);
    }
    if (slot && slot->Covers(cp) && (!colourOnly || slot->Colour())) return slot.get();
  }
  return nullptr;
}

void ResetFontCache() {
  State().fonts.clear();
}

std::size_t RealisedFontCount() {
  return State().fonts.size();
}

}  // namespace win32::text
