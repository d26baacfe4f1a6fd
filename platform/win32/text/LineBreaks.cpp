#include "win32/text/LineBreaks.h"

#include <hb.h>
#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>

#include "win32/text/CodePages.h"

namespace win32::text {

namespace {

constexpr char32_t kZwj = 0x200D;
constexpr char32_t kAnEmoji = 0x1F600;

// The grapheme cluster classes of UAX #29 the rules below tell apart.
enum class Gcb { Other, Cr, Lf, Control, Extend, Zwj, SpacingMark, L, V, T, Lv, Lvt, Regional };

Gcb GraphemeClass(hb_unicode_funcs_t* unicode, char32_t cp) {
  if (cp == '\r') return Gcb::Cr;
  if (cp == '\n') return Gcb::Lf;
  if (cp == kZwj) return Gcb::Zwj;
  if (cp == 0x200C || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F))
    return Gcb::Extend;  // joiners, skin tones and emoji tags
  if (cp >= 0x1F1E6 && cp <= 0x1F1FF) return Gcb::Regional;
  if ((cp >= 0x1100 && cp <= 0x115F) || (cp >= 0xA960 && cp <= 0xA97C)) return Gcb::L;
  if ((cp >= 0x1160 && cp <= 0x11A7) || (cp >= 0xD7B0 && cp <= 0xD7C6)) return Gcb::V;
  if ((cp >= 0x11A8 && cp <= 0x11FF) || (cp >= 0xD7CB && cp <= 0xD7FB)) return Gcb::T;
  if (cp >= 0xAC00 && cp <= 0xD7A3) return (cp - 0xAC00) % 28 == 0 ? Gcb::Lv : Gcb::Lvt;
  // Thai and Lao SARA AM join the consonant before them.
  if (cp == 0x0E33 || cp == 0x0EB3) return Gcb::SpacingMark;
  switch (hb_unicode_general_category(unicode, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return Gcb::Extend;
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
      return Gcb::SpacingMark;
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
      return Gcb::Control;
    default:
      return Gcb::Other;
  }
}

// Emoji and the pictographic symbols a joiner glues into one picture.
bool Pictographic(char32_t cp) {
  return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) ||
         (cp >= 0x2300 && cp <= 0x23FF) || (cp >= 0x2B00 && cp <= 0x2BFF) || cp == 0x00A9 ||
         cp == 0x00AE || cp == 0x203C || cp == 0x2049 || cp == 0x2122 || cp == 0x2139 ||
         (cp >= 0x2194 && cp <= 0x21AA);
}

// Whether a cluster boundary falls between the previous character and the current one (the
// extended grapheme cluster rules). `lastPictographic` says whether the previous base, before
// its extending marks, was a pictograph; `regionalRun` how many regional indicators end there.
bool ClusterBoundary(Gcb before, Gcb after, char32_t afterCp, bool lastPictographic,
                     int regionalRun) {
  if (before == Gcb::Cr && after == Gcb::Lf) return false;
  if (before == Gcb::Control || before == Gcb::Cr || before == Gcb::Lf) return true;
  if (after == Gcb::Control || after == Gcb::Cr || after == Gcb::Lf) return true;
  if (before == Gcb::L &&
      (after == Gcb::L || after == Gcb::V || after == Gcb::Lv || after == Gcb::Lvt))
    return false;
  if ((before == Gcb::Lv || before == Gcb::V) && (after == Gcb::V || after == Gcb::T)) return false;
  if ((before == Gcb::Lvt || before == Gcb::T) && after == Gcb::T) return false;
  if (after == Gcb::Extend || after == Gcb::Zwj || after == Gcb::SpacingMark) return false;
  if (before == Gcb::Zwj && lastPictographic && Pictographic(afterCp)) return false;
  if (before == Gcb::Regional && after == Gcb::Regional) return regionalRun % 2 == 0;
  return true;
}

bool IsThai(char32_t cp) {
  return cp >= 0x0E01 && cp <= 0x0E7F;
}

// libthai's word breaker, made once: loading its dictionary is the costly part.
ThBrk* ThaiBreaker() {
  static ThBrk* breaker = th_brk_new(nullptr);
  return breaker;
}

struct Scratch {
  std::vector<utf32_t> chars;
  std::vector<utf32_t> classified;   // what libunibreak is given
  std::vector<std::size_t> offsets;  // byte of each character
  std::vector<char> lineBreaks;      // libunibreak's verdict after each character
  std::vector<int> thaiBreaks;
};

Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Within each stretch of Thai letters, the positions between words become opportunities;
// libunibreak treats the stretch as one word.
void AddThaiBreaks(Scratch& s) {
  const std::size_t n = s.chars.size();
  for (std::size_t i = 0; i < n;) {
    if (!IsThai(s.chars[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && IsThai(s.chars[j])) ++j;
    ThBrk* breaker = ThaiBreaker();
    if (breaker && j - i > 1) {
      std::vector<thwchar_t> word(s.chars.begin() + static_cast<std::ptrdiff_t>(i),
                                  s.chars.begin() + static_cast<std::ptrdiff_t>(j));
      word.push_back(0);
      s.thaiBreaks.resize(word.size());
      const int found =
          th_brk_wc_find_breaks(breaker, word.data(), s.thaiBreaks.data(), s.thaiBreaks.size());
      for (int k = 0; k < found; ++k) {
        const auto at = static_cast<std::size_t>(s.thaiBreaks[static_cast<std::size_t>(k)]);
        // A break before character `at` is libunibreak's verdict after character at - 1.
        if (at > 0 && at < j - i) s.lineBreaks[i + at - 1] = LINEBREAK_ALLOWBREAK;
      }
    }
    i = j;
  }
}

}  // namespace

void FindBreaks(std::string_view utf8, std::vector<std::uint8_t>& out) {
  out.assign(utf8.size(), 0);
  if (utf8.empty()) return;
  Scratch& s = TheScratch();
  s.chars.clear();
  s.classified.clear();
  s.offsets.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const CharAt c = DecodeUtf8At(utf8, i);
    // This libunibreak aborts on regional indicators (its pair table stops short of them);
    // they break like the emoji they are drawn as, and the cluster rules keep each flag whole.
    const bool regional = c.codePoint >= 0x1F1E6 && c.codePoint <= 0x1F1FF;
    s.chars.push_back(c.codePoint);
    s.classified.push_back(regional ? kAnEmoji : c.codePoint);
    s.offsets.push_back(i);
    i += c.length;
  }
  static std::once_flag initialised;
  std::call_once(initialised, init_linebreak);
  s.lineBreaks.resize(s.chars.size());
  set_linebreaks_utf32(s.classified.data(), s.classified.size(), "", s.lineBreaks.data());
  AddThaiBreaks(s);

  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  Gcb before = GraphemeClass(unicode, s.chars[0]);
  bool pictographic = Pictographic(s.chars[0]);
  int regionalRun = before == Gcb::Regional ? 1 : 0;
  for (std::size_t i = 1; i < s.chars.size(); ++i) {
    const char32_t cp = s.chars[i];
    const Gcb after = GraphemeClass(unicode, cp);
    const bool boundary = ClusterBoundary(before, after, cp, pictographic, regionalRun);
    std::uint8_t flags = boundary ? kClusterStart : 0;
    // A line break inside a cluster would strand its marks.
    const char verdict = s.lineBreaks[i - 1];
    if (boundary && (verdict == LINEBREAK_ALLOWBREAK || verdict == LINEBREAK_MUSTBREAK))
      flags |= kLineBreak;
    out[s.offsets[i]] = flags;
    if (after != Gcb::Extend && after != Gcb::Zwj) pictographic = Pictographic(cp);
    regionalRun = after == Gcb::Regional ? regionalRun + 1 : 0;
    before = after;
  }
}

}  // namespace win32::text
