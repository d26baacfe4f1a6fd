// Shaped runs compared with the layout pango-view makes of the same string in the same font
// files, and the measuring and drawing that rest on them.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "win32/text/FontCache.h"
#include "win32/text/FontMatch.h"
#include "win32/text/LineBreaks.h"
#include "win32/text/PangoReference.h"
#include "win32/text/ProgramCodePage.h"
#include "win32/text/Shaping.h"
#include "win32/text/TextCanvas.h"
#include "win32/text/TextRun.h"

namespace win32::text {
namespace {

using testing::FontSpec;
using testing::Output;
using testing::TextCanvas;
using testing::ToLogFont;

// Two routes to the same text are held against each other: ShapeLine called directly, and the GDI
// calls made on a TextCanvas. The parameterised suite walks our runs in step with the runs parsed
// from the reference, and skips where the font or tool is absent. The ShapedText tests build one
// FontSpec and hand it to RealiseFont for the shaper or to the canvas for the DC, so both work
// from the same request. Tests with UTF-8 strings open a ScopedProgramCodePage first, because the
// ANSI calls receive only bytes.
constexpr int kEmPixels = 16;

// The tool prints the digest, a space and the file name, so the text before the first space is the
// digest. With no output, find gives npos and the result is an empty string, which shows up as a
// checksum mismatch and not as an exception.
std::string Sha256Of(const std::string& file) {
  const std::string out = Output("sha256sum '" + file + "' 2>/dev/null");
  return out.substr(0, out.find(' '));
}

// A run as the reference serialises it.
struct ReferenceRun {
  // Bidi embedding level: even levels read left to right, odd ones right to left.
  int level = 0;
  std::string checksum;  // SHA-256 of the font file
  std::vector<unsigned> glyphs;
  std::vector<double> advances;  // pixels
};

// The runs of pango's serialised layout, in visual order. The format puts each run's
// "bidi-level" before its font and glyphs, and each glyph's "glyph" before its "width"; the
// reader relies on that order and nothing else.
std::vector<ReferenceRun> ParseReference(const std::string& json) {
  std::vector<ReferenceRun> runs;
  // Takes the position of a key's opening quote and returns its value as text, quoted or bare. It
  // skips past the next colon, spaces and an opening quote, then stops at a quote, comma or line
  // end: "width" : 9216, gives 9216.
  auto valueAfter = [&](std::size_t key) {
    std::size_t v = json.find(':', key) + 1;
    while (json[v] == ' ' || json[v] == '"') ++v;
    std::size_t e = v;
    while (e < json.size() && json[e] != '"' && json[e] != ',' && json[e] != '\n') ++e;
    return json.substr(v, e - v);
  };
  // Each pass handles one quoted string, from its opening quote to its closing one.
  for (std::size_t at = json.find('"'); at != std::string::npos; at = json.find('"', at + 1)) {
    const std::size_t close = json.find('"', at + 1);
    const std::string key = json.substr(at + 1, close - at - 1);
    // Only a string followed by a space and a colon is a key. Anything else is a string value, and
    // jumping to its closing quote keeps the opening and closing quotes paired.
    if (json.compare(close + 1, 2, " :") != 0) {
      at = close;
      continue;
    }
    if (key == "bidi-level") {
      // This key opens a new run. The branches below fill the latest run, and their check for an
      // empty list drops matching keys that come before the first one.
      runs.push_back({std::stoi(valueAfter(at)), {}, {}, {}});
    } else if (!runs.empty() && key == "checksum") {
      runs.back().checksum = valueAfter(at);
    } else if (!runs.empty() && key == "glyph") {
      runs.back().glyphs.push_back(static_cast<unsigned>(std::stoul(valueAfter(at))));
    } else if (!runs.empty() && key == "width" &&
               runs.back().advances.size() < runs.back().glyphs.size()) {
      // A width counts only while a glyph still waits for one, so glyphs and advances stay paired
      // and a second width before the next glyph is ignored. Pango counts 1024 units to the pixel:
      // 9216 becomes 9.0.
      runs.back().advances.push_back(std::stod(valueAfter(at)) / 1024.0);
    }
    at = close;
  }
  return runs;
}

// pango-view's runs for `text` in `family` at kEmPixels. Empty when pango-view is not there.
std::vector<ReferenceRun> ReferenceLayout(const std::string& family, const std::string& text,
                                          bool rtl, const std::string& name) {
  return ParseReference(testing::PangoLayoutJson(family, kEmPixels, text, rtl, name));
}

// Takes copies so that it can lower them in place. The cast to unsigned char is needed because
// tolower is undefined for negative values, which bytes above 0x7F have where char is signed.
bool SameFamily(std::string a, std::string b) {
  for (auto* s : {&a, &b})
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return a == b;
}

// One string to shape. The name also becomes the test's name, so it is limited to letters, digits
// and underscores. The rtl flag goes to both ShapeLine and the reference, so the two lay out with
// the same setting.
struct ScriptCase {
  const char* name;
  const char* family;
  const char* text;  // UTF-8
  bool rtl;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; otherwise
// it would print the struct's raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapingAgainstReference : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ShapingAgainstReference, ChoosesTheSameFontsOrderAndGlyphs) {
  const ScriptCase& c = GetParam();
  const auto face = MatchFace(c.family, FW_NORMAL, false);
  // The matcher can answer with a face of another family. Comparing a substitute would say nothing
  // about the script under test, so the case is skipped.
  if (!face || !SameFamily(face->family, c.family))
    GTEST_SKIP() << "SKIPPED: the font '" << c.family << "' is not installed";
  if (!testing::HavePangoView())
    GTEST_SKIP() << "SKIPPED: pango-view (pango1.0-tools) is not installed";

  FontSpec spec;
  spec.face = c.family;
  // A negative height asks for the em size, a positive one for the cell height. The reference is
  // asked for the same kEmPixels.
  spec.height = -kEmPixels;
  RealisedFont* font = RealiseFont(ToLogFont(spec));
  ASSERT_NE(font, nullptr);
  const std::vector<ShapedRun> ours = ShapeLine(*font, c.text, c.rtl);
  const std::vector<ReferenceRun> theirs = ReferenceLayout(c.family, c.text, c.rtl, c.name);
  ASSERT_FALSE(theirs.empty()) << "pango-view gave no layout";

  // This must be an ASSERT, since the loop indexes both lists with the same r.
  ASSERT_EQ(ours.size(), theirs.size()) << "runs";
  for (std::size_t r = 0; r < ours.size(); ++r) {
    SCOPED_TRACE("run " + std::to_string(r));
    EXPECT_EQ(ours[r].level, theirs[r].level);
    // Fonts are compared by file content, because the reference gives a checksum and no path to
    // match. The path is printed to help when they differ.
    EXPECT_EQ(Sha256Of(ours[r].fontFile), theirs[r].checksum) << ours[r].fontFile;
    EXPECT_EQ(ours[r].glyphs, theirs[r].glyphs);
    ASSERT_EQ(ours[r].advances.size(), theirs[r].advances.size());
    // Our advances are in 1/64 pixel and the reference's are already pixels: 576 / 64 is 9.0. A
    // difference of up to one pixel per glyph is accepted, while glyph ids must match exactly.
    for (std::size_t g = 0; g < ours[r].advances.size(); ++g)
      EXPECT_NEAR(ours[r].advances[g] / 64.0, theirs[r].advances[g], 1.0) << "glyph " << g;
  }
}

// In latin_combining the literal is split before the last e, because a hex escape takes in every
// hex digit that follows and would swallow the letter. Only mixed_rtl_reading sets rtl; the Arabic
// and Hebrew cases leave it false.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ShapingAgainstReference,
    ::testing::Values(
        ScriptCase{"latin_accents", "DejaVu Sans", "Crème brûlée, façade, naïve Ångström", false},
        ScriptCase{"latin_combining", "DejaVu Sans",
                   "Cre\xCC\x80me bru\xCC\x82le\xCC\x81"
                   "e",
                   false},
        ScriptCase{"greek", "DejaVu Sans", "Καλημέρα κόσμε", false},
        ScriptCase{"cyrillic", "DejaVu Sans", "Съешь же ещё этих мягких булок", false},
        ScriptCase{"arabic", "Noto Sans Arabic", "مرحبا بالعالم", false},
        ScriptCase{"hebrew", "Noto Sans Hebrew", "שלום עולם", false},
        ScriptCase{"mixed_ltr", "DejaVu Sans", "abc שלום עולם 123 def", false},
        ScriptCase{"mixed_rtl_reading", "DejaVu Sans", "abc שלום 42!", true},
        ScriptCase{"devanagari", "Lohit Devanagari", "नमस्ते दुनिया", false},
        ScriptCase{"thai", "Noto Sans Thai", "สวัสดีชาวโลก", false},
        ScriptCase{"chinese", "Droid Sans Fallback", "你好，世界", false}),
    [](const auto& info) { return std::string(info.param.name); });

class ShapedText : public testing::TextTest {};

// A caption whose characters the font lacks: measured with DT_CALCRECT, then drawn on an opaque
// background, whose cell is the advance the drawing used.
TEST_F(ShapedText, CaptionThatFellBackMeasuresWhatItDraws) {
  const ScopedProgramCodePage utf8(CP_UTF8);
  FontSpec spec;
  spec.face = "DejaVu Sans";
  spec.height = -kEmPixels;
  RealisedFont* font = RealiseFont(ToLogFont(spec));
  ASSERT_NE(font, nullptr);
  const char* captions[] = {"Hello 你好世界", "Wörter: 東京 and नमस्ते", "สวัสดี 123 world"};
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    const auto runs = ShapeLine(*font, caption, false);
    bool fellBack = false;
    // A run shaped with another font than the one requested is a fallback. Without one the caption
    // would not exercise what this test is about.
    for (const auto& run : runs) fellBack |= run.font != font;
    if (!fellBack) GTEST_SKIP() << "SKIPPED: no installed font covers what DejaVu Sans lacks";

    TextCanvas canvas(400, 40);
    canvas.Use(spec);
    RECT calc{0, 0, 1000, 40};
    DrawTextA(canvas.dc, caption, -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SIZE extent{};
    GetTextExtentPoint32A(canvas.dc, caption, static_cast<int>(std::strlen(caption)), &extent);
    EXPECT_EQ(calc.right - calc.left, extent.cx);

    // Opaque mode paints the text's cell in the background colour, which makes the advance visible
    // even where a glyph leaves no ink.
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    RECT rc{0, 0, 400, 40};
    DrawTextA(canvas.dc, caption, -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
    // The colour is read back from the corner, where the cell begins, so no pixel layout is
    // assumed. It must differ from white, or the untouched canvas would count as cell.
    const std::uint32_t back = canvas.Pixel(0, 0);
    ASSERT_NE(back, testing::kWhite);
    int cell = 0;
    // Finds the exclusive right edge of the cell. Each row starts at the furthest edge found so
    // far, so cell only grows: background up to column 111 gives 112.
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = cell; x < canvas.Width(); ++x)
        if (canvas.Pixel(x, y) == back) cell = x + 1;
    EXPECT_EQ(cell, calc.right - calc.left);
  }
}

// An end ellipsis in each script keeps the longest run of whole clusters that fits with the dots,
// measured as drawn.
TEST_F(ShapedText, EndEllipsisInEachScriptKeepsWholeClusters) {
  const ScopedProgramCodePage utf8(CP_UTF8);
  FontSpec spec;
  spec.face = "DejaVu Sans";
  spec.height = -kEmPixels;
  TextCanvas canvas(400, 40);
  canvas.Use(spec);
  // Measures by byte count, so it works for prefixes that have no terminator of their own.
  auto width = [&](const std::string& s) {
    SIZE size{};
    GetTextExtentPoint32A(canvas.dc, s.data(), static_cast<int>(s.size()), &size);
    return static_cast<int>(size.cx);
  };
  const char* texts[] = {"Crème brûlée naïve",
                         "Cre\u0300me bru\u0302le\u0301e",
                         "Καλημέρα κόσμε",
                         "Съешь же ещё",
                         "مرحبا بالعالم",
                         "שלום עולם",
                         "नमस्ते दुनिया",
                         "สวัสดีชาวโลก",
                         "你好，世界",
                         "日本語のテキスト",
                         "Hi 👨\u200d👩\u200d👧🇫🇷 ok"};
  for (const char* text : texts) {
    const std::string full = text;
    std::vector<std::uint8_t> flags;
    // Gives flags by byte offset: kClusterStart at offset i means that a new cluster begins there,
    // so the text may be cut before byte i.
    FindBreaks(full, flags);
    for (int percent : {30, 55, 80}) {
      SCOPED_TRACE(full + " at " + std::to_string(percent) + "%");
      RECT rc{0, 0, width(full) * percent / 100, 40};
      // DT_MODIFYSTRING writes the shortened text back, and the dots may need more bytes than were
      // cut. The eight spare zeros give room and also end the string for c_str below; the count
      // passed to DrawTextA leaves them out of the text.
      std::string buffer = full + std::string(8, '\0');
      DrawTextA(canvas.dc, buffer.data(), static_cast<int>(full.size()), &rc,
                DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX);
      const std::string shown = buffer.c_str();
      // Checked first, since size() - 3 is unsigned and would wrap for a shorter string.
      ASSERT_GE(shown.size(), 3u);
      ASSERT_EQ(shown.substr(shown.size() - 3), "...");
      const std::string kept = shown.substr(0, shown.size() - 3);
      ASSERT_EQ(full.compare(0, kept.size(), kept), 0) << "the start of the text";
      EXPECT_TRUE(kept.empty() || (flags[kept.size()] & kClusterStart)) << "cut inside a cluster";
      EXPECT_LE(width(shown), rc.right);
      std::size_t next = kept.size() + 1;
      while (next < full.size() && !(flags[next] & kClusterStart)) ++next;
      // Strictly wider, because a text exactly as wide as the rectangle still fits. Together with
      // the check above, this pins the cut to one place.
      EXPECT_GT(width(full.substr(0, next) + "..."), rc.right) << "one more cluster fits";
    }
  }
}

// Emoji come from a colour font even where the text font has a plain glyph for them, drawn in
// their own colours at about the em, and sequences joined into one picture stay one glyph.
TEST_F(ShapedText, EmojiDrawInColourFromAColourFont) {
  const ScopedProgramCodePage utf8(CP_UTF8);
  FontSpec spec;
  spec.face = "DejaVu Sans";
  spec.height = -kEmPixels;
  RealisedFont* font = RealiseFont(ToLogFont(spec));
  ASSERT_NE(font, nullptr);
  if (!font->EmojiFor(U'\U0001F600')) GTEST_SKIP() << "SKIPPED: no colour emoji font installed";

  // The second field is the number of glyphs expected from colour fonts, not of code points.
  struct Case {
    const char* text;
    std::size_t pictures;
  };
  // The letters in the first and last case must not count. In the second, three people joined by
  // U+200D make one picture and the two regional indicators make one flag. U+FE0F asks for the
  // heart's emoji form.
  for (const Case& c : {Case{"A😀B", 1}, Case{"👨\u200d👩\u200d👧🇫🇷", 2}, Case{"\u2764\uFE0F ok", 1}}) {
    SCOPED_TRACE(c.text);
    std::size_t pictures = 0;
    for (const ShapedRun& run : ShapeLine(*font, c.text, false)) {
      // Glyph 0 is the font's missing-glyph entry, so this also catches a joiner or selector that
      // was shaped on its own.
      for (unsigned glyph : run.glyphs) EXPECT_NE(glyph, 0u) << "a missing-glyph box";
      if (run.font->Colour()) pictures += run.glyphs.size();
    }
    EXPECT_EQ(pictures, c.pictures);

    TextCanvas canvas(200, 40);
    canvas.Use(spec);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    RECT rc{0, 0, 200, 40};
    DrawTextA(canvas.dc, c.text, -1, &rc, DT_SINGLELINE | DT_NOPREFIX);
    // These starting values describe an empty range: if no pixel is coloured, the height works out
    // as -1 - 40 + 1 = -40 and fails the lower bound.
    int coloured = 0, top = canvas.Height(), bottom = -1;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) {
        const std::uint32_t p = canvas.Pixel(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Black text and its grey edges have nearly equal channels, so a large spread marks emoji
        // colour: (255, 200, 40) spreads by 215, mid-grey by 0.
        if (std::max({r, g, b}) - std::min({r, g, b}) < 64) continue;
        ++coloured;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    EXPECT_GT(coloured, 40) << "colour pixels";
    // With a 16-pixel em the coloured rows must span 12 to 24.
    EXPECT_GE(bottom - top + 1, kEmPixels * 3 / 4) << "scaled to about the em";
    EXPECT_LE(bottom - top + 1, kEmPixels * 3 / 2);
  }
}

// Text a single-byte page can hold keeps one glyph per character with the font's own hinted
// advances: no kerning or shaping changes what a caption measures.
TEST_F(ShapedText, SingleBytePageTextKeepsItsPerCharacterLayout) {
  // No UTF-8 code page is opened here, so bytes such as 0xE9 go through the single-byte page.
  FontSpec spec;  // the dialog font
  TextCanvas canvas;
  canvas.Use(spec);
  const char* texts[] = {"AVATAR Wave To",
                         "Caf\xE9 cr\xE8me br\xFBl\xE9"
                         "e",
                         "fi ffl \x93quoted\x94 \x80"
                         "5",
                         "Tab\tstop"};
  const TextFont font = [&] {
    gdi::DCObject* dc = gdi::ResolveDC(canvas.dc);
    return FontOf(*dc);
  }();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string_view s(text);
    // This is the decision that keeps such text on the per-character path; the sums below check
    // its effect on widths.
    EXPECT_FALSE(NeedsShaping(*font.font, font.decode, s));
    SIZE whole{};
    GetTextExtentPoint32A(canvas.dc, text, static_cast<int>(s.size()), &whole);
    LONG sum = 0;
    // Each byte is measured alone. Kerning in "AVATAR" or a ligature in "ffl" would make the whole
    // differ from the sum.
    for (char c : s) {
      SIZE one{};
      GetTextExtentPoint32A(canvas.dc, &c, 1, &one);
      sum += one.cx;
    }
    EXPECT_EQ(whole.cx, sum);
  }
}

// Right-to-left text in its own font measures the same through every entry point, and
// DT_RTLREADING changes only the order, never the width.
TEST_F(ShapedText, RightToLeftMeasuresAlikeEverywhere) {
  const ScopedProgramCodePage utf8(CP_UTF8);
  FontSpec spec;
  spec.face = "DejaVu Sans";
  spec.height = -kEmPixels;
  TextCanvas canvas;
  canvas.Use(spec);
  const char* text = "abc שלום 42!";
  SIZE extent{};
  GetTextExtentPoint32A(canvas.dc, text, static_cast<int>(std::strlen(text)), &extent);
  // The same extent is expected without and with the reading-order flag.
  for (UINT rtl : {0u, static_cast<UINT>(DT_RTLREADING)}) {
    RECT calc{0, 0, 1000, 40};
    DrawTextA(canvas.dc, text, -1, &calc, DT_CALCRECT | DT_SINGLELINE | rtl);
    EXPECT_EQ(calc.right - calc.left, extent.cx) << rtl;
  }
  RealisedFont* font = RealiseFont(ToLogFont(spec));
  const auto ltr = ShapeLine(*font, text, false);
  const auto rtl = ShapeLine(*font, text, true);
  ASSERT_FALSE(ltr.empty());
  ASSERT_FALSE(rtl.empty());
  EXPECT_EQ(ltr.front().level, 0);
  // Runs are in visual order, so the first is the leftmost. Read right to left, the string's end
  // is on the left: the "!" takes the paragraph's level 1, while the digits beside it get level 2.
  EXPECT_EQ(rtl.front().level % 2, 1) << "the paragraph's right-to-left part comes first";
}

}  // namespace
}  // namespace win32::text
