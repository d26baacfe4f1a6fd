#include "win32/text/Shaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace win32::text {

namespace {

// Characters drawn one glyph each with no shaping and no reordering: Latin, Greek and Cyrillic
// without combining marks, the punctuation, currency and letter-like signs a single-byte page
// holds, and symbol text. Bidi controls and invisible format characters are not among them.
bool SimpleCharacter(char32_t cp) {
  if (cp < 0x0300) return true;
  if (cp < 0x0370) return false;  // combining diacritics
  if (cp < 0x0483) return true;
  if (cp < 0x048A) return false;  // Cyrillic combining marks
  if (cp < 0x0530) return true;
  if (cp >= 0x1E00 && cp < 0x2000) return true;
  if (cp >= 0x2000 && cp < 0x2060)
    return !(cp >= 0x200B && cp <= 0x200F) && !(cp >= 0x2028 && cp <= 0x202E);
  if (cp >= 0x2070 && cp < 0x20D0) return true;
  if (cp >= 0x2100 && cp < 0x2190) return true;
  return cp >= kSymbolBase && cp <= kSymbolBase + 0xFF;
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

// Characters that stay in the font of the character before them: marks belong to their base,
// and invisible controls should not pull in a face of their own.
bool FollowsPrevious(hb_unicode_funcs_t* unicode, char32_t cp) {
  switch (hb_unicode_general_category(unicode, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
      return true;
    default:
      return false;
  }
}

// Characters shown as colour pictures by default (Emoji_Presentation), and any character a
// variation selector 16 asks to be one; text fonts that happen to have a plain glyph for them
// give way to a colour font.
bool EmojiPresentation(char32_t cp) {
  if (cp >= 0x1F1E6 && cp <= 0x1F1FF) return true;  // regional indicators: flags
  if (cp >= 0x1F300 && cp <= 0x1F64F) return cp != 0x1F321 && !(cp >= 0x1F324 && cp <= 0x1F32C);
  if (cp >= 0x1F680 && cp <= 0x1F6FF) return true;
  if (cp >= 0x1F900 && cp <= 0x1FAFF) return true;
  switch (cp) {
    case 0x231A:
    case 0x231B:
    case 0x23E9:
    case 0x23EA:
    case 0x23EB:
    case 0x23EC:
    case 0x23F0:
    case 0x23F3:
    case 0x25FD:
    case 0x25FE:
    case 0x2614:
    case 0x2615:
    case 0x267F:
    case 0x2693:
    case 0x26A1:
    case 0x26AA:
    case 0x26AB:
    case 0x26BD:
    case 0x26BE:
    case 0x26C4:
    case 0x26C5:
    case 0x26CE:
    case 0x26D4:
    case 0x26EA:
    case 0x26F2:
    case 0x26F3:
    case 0x26F5:
    case 0x26FA:
    case 0x26FD:
    case 0x2705:
    case 0x270A:
    case 0x270B:
    case 0x2728:
    case 0x274C:
    case 0x274E:
    case 0x2753:
    case 0x2754:
    case 0x2755:
    case 0x2757:
    case 0x2795:
    case 0x2796:
    case 0x2797:
    case 0x27B0:
    case 0x27BF:
    case 0x2B1B:
    case 0x2B1C:
    case 0x2B50:
    case 0x2B55:
    case 0x1F004:
    case 0x1F0CF:
    case 0x1F18E:
      return true;
    default:
      return (cp >= 0x2648 && cp <= 0x2653) || (cp >= 0x1F191 && cp <= 0x1F19A);
  }
}

constexpr char32_t kEmojiSelector = 0xFE0F;

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN ||
         s == HB_SCRIPT_INVALID;
}

// Per-line working arrays, kept between calls so that shaping a caption does not allocate once
// warmed up.
struct Scratch {
  std::vector<FriBidiChar> chars;
  std::vector<std::size_t> offsets;  // byte of each character, and the text's end
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<hb_script_t> scripts;
  std::vector<RealisedFont*> fonts;
  hb_buffer_t* buffer = hb_buffer_create();

  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { hb_buffer_destroy(buffer); }
};

Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void Decode(const AnsiDecoder& decode, std::string_view text, Scratch& s) {
  s.chars.clear();
  s.offsets.clear();
  for (std::size_t i = 0; i < text.size();) {
    const CharAt c = decode.At(text, i);
    s.chars.push_back(c.codePoint);
    s.offsets.push_back(i);
    i += c.length;
  }
  s.offsets.push_back(text.size());
}

void ResolveLevels(bool rtlReading, Scratch& s) {
  const auto n = static_cast<FriBidiStrIndex>(s.chars.size());
  s.types.resize(s.chars.size());
  s.brackets.resize(s.chars.size());
  s.levels.resize(s.chars.size());
  fribidi_get_bidi_types(s.chars.data(), n, s.types.data());
  fribidi_get_bracket_types(s.chars.data(), n, s.types.data(), s.brackets.data());
  FriBidiParType direction = rtlReading ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(s.types.data(), s.brackets.data(), n, &direction,
                                          s.levels.data()) == 0)
    std::fill(s.levels.begin(), s.levels.end(), static_cast<FriBidiLevel>(rtlReading ? 1 : 0));
}

// Common and inherited characters (spaces, digits, punctuation, marks) join the script before
// them; at the start of the line, the first script after them.
void ResolveScripts(hb_unicode_funcs_t* unicode, Scratch& s) {
  s.scripts.resize(s.chars.size());
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::size_t i = 0; i < s.chars.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, s.chars[i]);
    if (!IsNeutralScript(script)) last = script;
    s.scripts[i] = IsNeutralScript(script) ? last : script;
  }
  hb_script_t next = HB_SCRIPT_COMMON;
  for (std::size_t i = s.chars.size(); i-- > 0;) {
    if (s.scripts[i] == HB_SCRIPT_INVALID)
      s.scripts[i] = next;
    else
      next = s.scripts[i];
  }
}

void ChooseFonts(RealisedFont& font, hb_unicode_funcs_t* unicode, Scratch& s) {
  s.fonts.resize(s.chars.size());
  for (std::size_t i = 0; i < s.chars.size(); ++i) {
    const char32_t cp = s.chars[i];
    RealisedFont* chosen = &font;
    const bool emoji =
        EmojiPresentation(cp) || (i + 1 < s.chars.size() && s.chars[i + 1] == kEmojiSelector);
    RealisedFont* colour = nullptr;
    if (i > 0 && FollowsPrevious(unicode, cp)) {
      chosen = s.fonts[i - 1];
    } else if (emoji && (colour = font.EmojiFor(cp)) != nullptr) {
      chosen = colour;
    } else if (!IsControl(cp) && !font.Covers(cp)) {
      if (RealisedFont* fallback = font.FallbackFor(cp)) chosen = fallback;
    }
    s.fonts[i] = chosen;
  }
}

void Shape(Scratch& s, std::size_t begin, std::size_t end, ShapedRun& run) {
  hb_buffer_t* buffer = s.buffer;
  hb_buffer_clear_contents(buffer);
  // The whole line goes in as context, so that joining looks across run ends.
  hb_buffer_add_utf32(buffer, s.chars.data(), static_cast<int>(s.chars.size()),
                      static_cast<unsigned>(begin), static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (!IsNeutralScript(s.scripts[begin])) hb_buffer_set_script(buffer, s.scripts[begin]);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(run.font->Shaper(), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  const int extra = run.font->ExtraAdvance();
  run.glyphs.resize(count);
  run.advances.resize(count);
  run.xOffsets.resize(count);
  run.yOffsets.resize(count);
  run.clusters.resize(count);
  run.width = 0;
  for (unsigned g = 0; g < count; ++g) {
    run.glyphs[g] = info[g].codepoint;
    run.advances[g] = pos[g].x_advance + (pos[g].x_advance != 0 ? extra : 0);
    run.xOffsets[g] = pos[g].x_offset;
    run.yOffsets[g] = pos[g].y_offset;
    run.clusters[g] = s.offsets[std::min<std::size_t>(info[g].cluster, s.chars.size())];
    run.width += run.advances[g];
  }
}

// Rule L2 of the bidi algorithm over whole runs: from the highest level down to the lowest odd
// one, every stretch of runs at that level or above turns round.
void ReorderRuns(std::vector<ShapedRun>& runs) {
  int highest = 0, lowestOdd = 255;
  for (const ShapedRun& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

}  // namespace

bool NeedsShaping(RealisedFont& font, const AnsiDecoder& decode, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80 && decode.Utf8()) {
      if (byte >= 0x20 && byte != 0x7F && font.GlyphFor(byte).index == 0) return true;
      ++i;
      continue;
    }
    const CharAt c = decode.At(text, i);
    if (!SimpleCharacter(c.codePoint)) return true;
    if (!IsControl(c.codePoint) && c.codePoint < kSymbolBase &&
        font.GlyphFor(c.codePoint).index == 0)
      return true;
    i += c.length;
  }
  return false;
}

void ShapeText(RealisedFont& font, const AnsiDecoder& decode, std::string_view text,
               bool rtlReading, std::vector<ShapedRun>& out) {
  Scratch& s = TheScratch();
  Decode(decode, text, s);
  const std::size_t n = s.chars.size();
  std::size_t used = 0;
  if (n > 0) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    ResolveLevels(rtlReading, s);
    ResolveScripts(unicode, s);
    ChooseFonts(font, unicode, s);
    for (std::size_t begin = 0; begin < n;) {
      std::size_t end = begin + 1;
      while (end < n && s.levels[end] == s.levels[begin] && s.scripts[end] == s.scripts[begin] &&
             s.fonts[end] == s.fonts[begin])
        ++end;
      if (out.size() <= used) out.emplace_back();
      ShapedRun& run = out[used++];
      run.font = s.fonts[begin];
      run.fontFile = run.font->Face().file;
      run.faceIndex = run.font->Face().index;
      run.level = s.levels[begin];
      run.begin = s.offsets[begin];
      run.end = s.offsets[end];
      Shape(s, begin, end, run);
      begin = end;
    }
  }
  out.resize(used);
  ReorderRuns(out);
}

std::vector<ShapedRun> ShapeLine(RealisedFont& font, std::string_view utf8, bool rtlReading) {
  std::vector<ShapedRun> runs;
  ShapeText(font, AnsiDecoder(CP_UTF8), utf8, rtlReading, runs);
  return runs;
}

}  // namespace win32::text
