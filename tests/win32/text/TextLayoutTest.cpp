// DrawText's layout without a font: every character is 10 pixels wide and a line 10 high, so the
// expected lines can be worked out by hand.
#include "win32/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "win32/text/LineBreaks.h"

namespace win32::text {
namespace {

// Strings go through LayOutText with made-up character widths, and the resulting lines, prefix
// marks and rectangles are compared with tables. FixedWidths counts bytes and serves the ASCII
// cases; ClusterWidths counts grapheme clusters and serves the UTF-8 ones. The LineCase table type
// is shared by both wrapping suites. The placement tests take the next step, in which PlaceLines
// turns a finished layout into a top position, a return value and a calculated rectangle. LineLeft
// and LineWidth are also tested on their own.
constexpr int kChar = 10;
constexpr int kLine = 10;

// Only the per-byte advance is overridden, so a line measures ten times its byte count as long as
// no tab stops are in use.
class FixedWidths final : public CharWidths {
 public:
  int Advance(unsigned char) const override { return kChar; }
};

// Copies of what a layout holds, with one entry in each list per line, so that a test can compare
// them after the layout is gone.
struct Laid {
  std::vector<std::string> lines;
  std::vector<std::string> underlined;  // per line: the characters with a prefix mark
};

// Lays out single-byte text and checks the stored widths on the way. The default height has room
// for a hundred lines, so height matters only in cases that set it.
Laid LayOut(std::string_view text, UINT format, int width, int height = 1000, int tabWidth = 0) {
  LayoutRequest request;
  request.format = format;
  request.width = width;
  request.height = height;
  request.lineHeight = kLine;
  request.tabWidth = tabWidth;
  TextLayout layout;
  LayOutText(text, request, FixedWidths(), layout);
  Laid laid;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string_view line = layout.Line(i);
    // The view points into the layout or text, so it is copied into a string before this function
    // returns.
    laid.lines.emplace_back(line);
    std::string marked;
    // Marks are indexed like the bytes of the shown line, after prefixes have been removed.
    for (std::size_t c = 0; c < line.size(); ++c)
      if (layout.Marks(i)[c]) marked += line[c];
    // Pushed even when empty, to keep this list in step with the lines.
    laid.underlined.push_back(marked);
    // Every call also checks that the width stored for a line equals a fresh measurement. Tab
    // stops count only with DT_EXPANDTABS, so the width passed is 0 without it.
    EXPECT_EQ(layout.lines[i].width,
              LineWidth(line, FixedWidths(), (format & DT_EXPANDTABS) ? tabWidth : 0));
  }
  return laid;
}

using Lines = std::vector<std::string>;

// One row of a wrapping table. The what text is both the failure message and, through CaseName,
// the test's name.
struct LineCase {
  const char* what;
  const char* text;
  UINT format;
  int width;
  int height;
  Lines expected;
};

class LineBreaking : public ::testing::TestWithParam<LineCase> {};

// GoogleTest accepts only letters, digits and underscores in names, so "CR LF is one break"
// becomes CR_LF_is_one_break. Descriptions within one suite must still differ after this
// replacement.
std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

TEST_P(LineBreaking, GivesTheExpectedLines) {
  const LineCase& c = GetParam();
  EXPECT_EQ(LayOut(c.text, c.format, c.width, c.height).lines, c.expected) << c.what;
}

constexpr UINT WB = DT_WORDBREAK;
constexpr UINT SL = DT_SINGLELINE;
constexpr UINT EE = DT_END_ELLIPSIS;
constexpr UINT EC = DT_EDITCONTROL;

// Divide the width by 10 to get the characters that fit. At 70, "aaa bbb" fills the line exactly
// and "ccc" wraps. At 50, edit-control mode cuts "verylongword" into "veryl", "ongwo" and "rd",
// and the "b" still fits after the last piece. A height of 25 holds two whole lines, since the
// third would end at 30.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LineBreaking,
    ::testing::Values(
        // An empty string is one empty line; a break at the very end adds none.
        LineCase{"empty", "", 0, 100, 1000, {""}},
        LineCase{"one line", "abc", 0, 100, 1000, {"abc"}},
        LineCase{"LF", "a\nb", 0, 100, 1000, {"a", "b"}},
        LineCase{"CR", "a\rb", 0, 100, 1000, {"a", "b"}},
        LineCase{"CR LF is one break", "a\r\nb", 0, 100, 1000, {"a", "b"}},
        LineCase{"LF CR is two", "a\n\rb", 0, 100, 1000, {"a", "", "b"}},
        LineCase{"empty line between", "a\n\nb", 0, 100, 1000, {"a", "", "b"}},
        LineCase{"trailing break", "a\r\n", 0, 100, 1000, {"a"}},
        LineCase{"only a break", "\n", 0, 100, 1000, {""}},
        LineCase{"single line keeps CR LF", "a\r\nb", SL, 100, 1000, {"a\r\nb"}},
        LineCase{"no wrap without WORDBREAK", "aaa bbb ccc", 0, 50, 1000, {"aaa bbb ccc"}},
        LineCase{"single line ignores WORDBREAK", "aaa bbb", WB | SL, 30, 1000, {"aaa bbb"}},
        LineCase{"wrap", "aaa bbb ccc", WB, 70, 1000, {"aaa bbb", "ccc"}},
        LineCase{"wrap exactly at the width", "aaa bbb", WB, 70, 1000, {"aaa bbb"}},
        LineCase{"spaces at the break dropped", "aa   bb", WB, 40, 1000, {"aa", "bb"}},
        LineCase{"trailing spaces do not wrap", "aa    ", WB, 20, 1000, {"aa"}},
        LineCase{"leading spaces kept", "  ab", WB, 100, 1000, {"  ab"}},
        LineCase{"wrap and breaks", "aaa bbb\nc", WB, 40, 1000, {"aaa", "bbb", "c"}},
        LineCase{"long word on its own line",
                 "a verylongword b",
                 WB,
                 50,
                 1000,
                 {"a", "verylongword", "b"}},
        LineCase{"edit control splits a long word",
                 "a verylongword b",
                 WB | EC,
                 50,
                 1000,
                 {"a", "veryl", "ongwo", "rd b"}},
        LineCase{"nothing fits: a character per line", "abc", WB | EC, 0, 1000, {"a", "b", "c"}},
        // Edit-control mode drops a partly visible last line but always keeps the first.
        LineCase{"edit control drops partial lines", "a\nb\nc", EC, 100, 25, {"a", "b"}},
        LineCase{"edit control keeps the first line", "a\nb", EC, 100, 5, {"a"}},
        LineCase{"without edit control all lines stay", "a\nb\nc", 0, 100, 25, {"a", "b", "c"}},
        LineCase{
            "calc rect measures every line", "a\nb\nc", EC | DT_CALCRECT, 100, 5, {"a", "b", "c"}}),
    CaseName);

// The dots cost 30, so a width of 60 leaves room for three characters. At 20 not even the dots
// fit, yet they are still shown. The shortened path is 15 characters, exactly the 150 allowed. In
// edit-control mode a height of 20 shows two lines, and the second gets dots because text follows
// it; at height 10 the first line "aaa" gets them for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Ellipses, LineBreaking,
    ::testing::Values(
        LineCase{"end: fits unchanged", "abcdef", EE, 60, 1000, {"abcdef"}},
        LineCase{"end: longest prefix with dots", "abcdefghij", EE, 60, 1000, {"abc..."}},
        LineCase{"end: only the dots", "abcdefghij", EE, 20, 1000, {"..."}},
        LineCase{"end: every unwrapped line",
                 "abcdefgh\nab\nabcdefgh",
                 EE,
                 60,
                 1000,
                 {"abc...", "ab", "abc..."}},
        LineCase{"word: whole words", "aaa bbbbbb", DT_WORD_ELLIPSIS, 80, 1000, {"aaa..."}},
        LineCase{"word: first word cut", "aaaaaaaaaa bb", DT_WORD_ELLIPSIS, 60, 1000, {"aaa..."}},
        LineCase{"path: keeps the file name",
                 "c:\\dir\\sub\\file.txt",
                 DT_PATH_ELLIPSIS,
                 150,
                 1000,
                 {"c:\\...\\file.txt"}},
        LineCase{"path: no backslash ends in dots",
                 "abcdefghij",
                 DT_PATH_ELLIPSIS,
                 60,
                 1000,
                 {"abc..."}},
        // Wrapped: only the end of the string, never a middle word, and no dots for lines
        // cut off at the bottom...
        LineCase{"wrapped: long last word", "aa bbbbbbbbbb", WB | EE, 60, 1000, {"aa", "bbb..."}},
        LineCase{"wrapped: long middle word clipped",
                 "aaaaaaaaaa bb",
                 WB | EE,
                 60,
                 1000,
                 {"aaaaaaaaaa", "bb"}},
        LineCase{"wrapped: overflow at the bottom is clipped",
                 "aaa bbb ccc ddd",
                 WB | EE,
                 60,
                 20,
                 {"aaa", "bbb", "ccc", "ddd"}},
        // ...unless in edit-control mode: the last fully visible line ends in dots.
        LineCase{"edit control: dots on the last visible line",
                 "aaa bbb ccc ddd",
                 WB | EE | EC,
                 60,
                 20,
                 {"aaa", "bbb..."}},
        LineCase{"edit control: dots after a line that fits",
                 "aaa bbbbb ccc",
                 WB | EE | EC,
                 60,
                 10,
                 {"aaa..."}},
        LineCase{
            "edit control: all visible, no dots", "aaa bbb", WB | EE | EC, 60, 20, {"aaa", "bbb"}}),
    CaseName);

// UTF-8 text, every grapheme cluster 10 pixels wide (a base and its marks, a flag, a family of
// emoji joined into one picture), so that a cut inside a cluster would cost nothing and only
// the cluster rule keeps it out.
class ClusterWidths final : public CharWidths {
 public:
  int Advance(unsigned char) const override { return kChar; }
  // Measures a whole string by its clusters. The tab width is ignored, so cases using this class
  // must not depend on tabs.
  int Width(std::string_view s, int) const override {
    // The formula below starts from one cluster, so without this check an empty string would
    // measure 10.
    if (s.empty()) return 0;
    FindBreaks(s, flags_);
    // The 1 stands for the cluster at the start of the string, which the flags do not count. Two
    // accented letters, each a base with its mark, have one flagged start between them: 1 + 1
    // clusters, 20 pixels.
    return kChar *
           static_cast<int>(1 + std::count_if(flags_.begin(), flags_.end(), [](std::uint8_t f) {
                              return (f & kClusterStart) != 0;
                            }));
  }

 private:
  // Scratch space for Width, refilled on each non-empty call; mutable because Width is const.
  mutable std::vector<std::uint8_t> flags_;
};

class Utf8LineBreaking : public ::testing::TestWithParam<LineCase> {};

// Builds its own request instead of calling LayOut, which leaves utf8 unset and measures with
// FixedWidths.
TEST_P(Utf8LineBreaking, WrapsAndCutsBetweenClusters) {
  const LineCase& c = GetParam();
  LayoutRequest request;
  request.format = c.format;
  request.width = c.width;
  request.height = c.height;
  request.lineHeight = kLine;
  // Tells the layout to treat the bytes as UTF-8, which these cases need to wrap and cut at
  // cluster boundaries.
  request.utf8 = true;
  TextLayout layout;
  LayOutText(c.text, request, ClusterWidths(), layout);
  Lines lines;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) lines.emplace_back(layout.Line(i));
  EXPECT_EQ(lines, c.expected) << c.what;
}

// Widths count clusters here. At 20, "你好" would fit, but the comma may not start the next line, so
// the break moves back before "好". The Thai line "สวัสดีชาว" is seven clusters, exactly 70. With
// an ellipsis at 55, the dots leave 25, enough for the joined family and one flag. At 90, 60
// remain: the first two Thai words need 70, so only the first, at 40, is kept.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Utf8LineBreaking,
    ::testing::Values(
        LineCase{"ideographs wrap anywhere", "你好世界你好", WB, 40, 1000, {"你好世界", "你好"}},
        LineCase{"no line starts with a closing mark",
                 "你好，世界。",
                 WB,
                 20,
                 1000,
                 {"你", "好，", "世", "界。"}},
        LineCase{"Thai wraps between words", "สวัสดีชาวโลก", WB, 70, 1000, {"สวัสดีชาว", "โลก"}},
        LineCase{"mixed scripts", "Hello 世界 ok", WB, 80, 1000, {"Hello 世界", "ok"}},
        LineCase{"between ASCII only spaces break", "x-y 東京", WB, 20, 1000, {"x-y", "東京"}},
        LineCase{"edit control splits a word between clusters",
                 "e\u0301e\u0301e\u0301 ok",
                 WB | EC,
                 25,
                 1000,
                 {"e\u0301e\u0301", "e\u0301", "ok"}},
        LineCase{"end ellipsis keeps a base with its mark",
                 "e\u0301e\u0301e\u0301e\u0301e\u0301",
                 EE | SL,
                 45,
                 1000,
                 {"e\u0301..."}},
        LineCase{"end ellipsis keeps joined emoji whole",
                 "👨\u200d👩\u200d👧🇫🇷🇩🇪 ok",
                 EE | SL,
                 55,
                 1000,
                 {"👨\u200d👩\u200d👧🇫🇷..."}},
        LineCase{
            "end ellipsis in Devanagari", "नमस्ते दुनिया", EE | SL, 60, 1000, {"नम\u0938\u094D..."}},
        LineCase{"word ellipsis at a Thai word",
                 "สวัสดีชาวโลก",
                 DT_WORD_ELLIPSIS | SL,
                 90,
                 1000,
                 {"สวัสดี..."}}),
    CaseName);

// A single '&' vanishes and marks the character after it, while a double one leaves a literal '&'
// without a mark. DT_NOPREFIX keeps the text as it is, and DT_HIDEPREFIX removes the '&' but sets
// no mark. DT_PREFIXONLY gives the same line and mark here as no flag at all.
TEST(Prefixes, AreRemovedAndMarkTheNextCharacter) {
  const struct {
    const char* text;
    UINT format;
    const char* line;
    const char* underlined;
  } cases[] = {
      {"A&bc&&d", 0, "Abc&d", "b"},  // the documented example
      {"&File", 0, "File", "F"},
      {"&a&b", 0, "ab", "ab"},
      {"ab&", 0, "ab", ""},  // a lone '&' at the end is dropped
      {"a&&", 0, "a&", ""},
      {"A&bc&&d", DT_NOPREFIX, "A&bc&&d", ""},
      {"A&bc&&d", DT_HIDEPREFIX, "Abc&d", ""},
      {"A&bc&&d", DT_PREFIXONLY, "Abc&d", "b"},
  };
  for (const auto& c : cases) {
    const Laid laid = LayOut(c.text, c.format, 1000);
    // An ASSERT, because the checks below read element 0.
    ASSERT_EQ(laid.lines.size(), 1u) << c.text;
    EXPECT_EQ(laid.lines[0], c.line) << c.text;
    EXPECT_EQ(laid.underlined[0], c.underlined) << c.text;
  }
}

TEST(Prefixes, TakeNoWidthAndSurviveEllipsis) {
  // "&abcdefghij" is ten characters wide once the prefix is gone.
  EXPECT_EQ(LayOut("&abcdefghij", EE, 100).lines, Lines{"abcdefghij"});
  // Without its prefix the text is 110 wide and is cut to "abc" and the dots. The mark sits on the
  // third character, which survives the cut.
  const Laid cut = LayOut("ab&cdefghijk", EE, 60);
  EXPECT_EQ(cut.lines, Lines{"abc..."});
  EXPECT_EQ(cut.underlined, Lines{"c"});
  // Here the mark belongs to the fifth character and only three are kept, so it must go too and
  // not land on a dot.
  EXPECT_EQ(LayOut("abcd&efghijk", EE, 60).underlined, Lines{""});  // the marked letter was cut
}

TEST(Tabs, ExpandToStopsOnlyWithExpandTabs) {
  // Stops every 80 pixels, from the line start.
  EXPECT_EQ(LineWidth("a\tb", FixedWidths(), 80), 90);
  // The eight letters end at 80, already a stop, so the tab moves on to 160 and the "b" ends at
  // 170.
  EXPECT_EQ(LineWidth("abcdefgh\tb", FixedWidths(), 80), 170);  // at a stop: the next one
  // A tab width of 0 means no stops: the tab is measured as an ordinary 10-pixel character.
  EXPECT_EQ(LineWidth("a\tb", FixedWidths(), 0), 30);
  // Wrapping measures with the stops: "a\tb" is 90 wide and does not fit in 80.
  EXPECT_EQ(LayOut("a\tb c", WB | DT_EXPANDTABS, 80, 1000, 80).lines, (Lines{"a\tb", "c"}));
  // Without DT_EXPANDTABS the given tab width has no effect: five characters take 50 and fit in
  // 80.
  EXPECT_EQ(LayOut("a\tb c", WB, 80, 1000, 80).lines, Lines{"a\tb c"});
}

// The two expected numbers have different origins: firstLineTop is in the rectangle's own
// coordinates, while result is a height counted from the rectangle's top.
struct PlaceCase {
  const char* what;
  int lines;
  UINT format;
  RECT rc;
  int firstLineTop;
  int result;
};

// Centring one 10-high line in 50 puts its top at (50 - 10) / 2 = 20 and its bottom, the result,
// at 30. In a rectangle only 6 high the top is -2 and the result 8. When the rectangle starts at
// 100 the top moves to 120 but the result stays 30. With DT_CALCRECT the result is just the text
// height, 10.
TEST(Placement, PositionsLinesAndReturnsTheDocumentedHeight) {
  const PlaceCase cases[] = {
      {"top", 1, SL, {0, 0, 100, 50}, 0, 10},
      {"vertical centre: offset to the text bottom", 1, SL | DT_VCENTER, {0, 0, 100, 50}, 20, 30},
      {"bottom: offset to the text bottom", 1, SL | DT_BOTTOM, {0, 0, 100, 50}, 40, 50},
      {"centre in a short rectangle", 1, SL | DT_VCENTER, {0, 0, 100, 6}, -2, 8},
      {"offset rectangle", 1, SL | DT_VCENTER, {5, 100, 105, 150}, 120, 30},
      {"multi-line ignores vertical centre", 3, DT_VCENTER, {0, 0, 100, 50}, 0, 30},
      {"multi-line ignores bottom", 2, DT_BOTTOM, {0, 0, 100, 50}, 0, 20},
      {"calc rect returns the plain height",
       1,
       SL | DT_VCENTER | DT_CALCRECT,
       {0, 0, 100, 50},
       20,
       10},
  };
  for (const auto& c : cases) {
    TextLayout layout;
    // Only the number of lines matters to these checks, so the lines stay default-constructed.
    layout.lines.resize(c.lines);
    const Placement p = PlaceLines(layout, c.rc, c.format, kLine);
    EXPECT_EQ(p.firstLineTop, c.firstLineTop) << c.what;
    EXPECT_EQ(p.result, c.result) << c.what;
  }
}

// The rectangle is 50 wide and starts at (10, 20). The 80-pixel word pushes the right edge to 90
// unless an ellipsis is requested, which holds it at 60. The bottom follows the line count: two
// lines end at 40. An empty string has no width but is still one line high.
TEST(Placement, CalcRectEnclosesTheLines) {
  const RECT rc{10, 20, 60, 30};
  // Multi-line: the width follows the longest line, growing for an unbreakable word.
  const struct {
    const char* text;
    UINT format;
    RECT expected;
  } cases[] = {
      {"aa\nbbb", DT_CALCRECT, {10, 20, 40, 40}},
      {"aaa bbbbbbbb", DT_CALCRECT | WB, {10, 20, 90, 40}},       // grows to the long word
      {"aaa bbbbbbbb", DT_CALCRECT | WB | EE, {10, 20, 60, 40}},  // not with an ellipsis
      {"abcdefghij", DT_CALCRECT | SL, {10, 20, 110, 30}},
      {"abcdefghij", DT_CALCRECT | SL | EE, {10, 20, 60, 30}},
      {"", DT_CALCRECT, {10, 20, 10, 30}},
  };
  for (const auto& c : cases) {
    LayoutRequest request;
    request.format = c.format;
    request.width = rc.right - rc.left;
    request.height = rc.bottom - rc.top;
    request.lineHeight = kLine;
    TextLayout layout;
    LayOutText(c.text, request, FixedWidths(), layout);
    // The format and rectangle must be the ones used for the layout, as the result depends on both
    // steps.
    const RECT got = PlaceLines(layout, rc, c.format, kLine).calcRect;
    EXPECT_TRUE(EqualRect(&got, &c.expected))
        << c.text << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

// The last argument is the line's width. Centring leaves half of the remaining space on the left:
// (100 - 40) / 2 = 30, and for a line of 140 the same sum gives -20.
TEST(Placement, AlignsEachLine) {
  const RECT rc{0, 0, 100, 10};
  EXPECT_EQ(LineLeft(rc, DT_LEFT, 40), 0);
  EXPECT_EQ(LineLeft(rc, DT_CENTER, 40), 30);
  EXPECT_EQ(LineLeft(rc, DT_RIGHT, 40), 60);
  EXPECT_EQ(LineLeft(rc, DT_CENTER, 140), -20);  // wider than the rectangle: overhangs both sides
  // The left edge is written as a subtraction because 2147483648 does not fit in an int, so it
  // cannot be negated as an int literal. The rectangle's width, 4294967295, does not fit in 32
  // signed bits either. Half of it, rounded down, is 2147483647, and adding that to the left edge
  // gives -1.
  const RECT huge{-2147483647 - 1, 0, 2147483647, 10};
  EXPECT_EQ(LineLeft(huge, DT_CENTER, 0), -1);  // no overflow in the middle of a huge rectangle
}

}  // namespace
}  // namespace win32::text
