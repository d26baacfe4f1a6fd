// DrawText, TextOut and ExtTextOut with the real dialog font on a memory DC: return values,
// rectangles and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "win32/text/FontCache.h"
#include "win32/text/TextCanvas.h"

namespace win32::text {
namespace {

using testing::FontSpec;
using testing::kWhite;
using testing::TextCanvas;

constexpr int kLine = 13;  // tmHeight of the dialog font

// Width in the font currently selected into dc, so expected values must be measured after the same
// Use call as the drawing. A failed measurement leaves the zero it started with.
int ExtentX(HDC dc, std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Gives each test a 240 by 80 canvas with the default font spec selected. The background is
// transparent, so that ink on the canvas comes from glyphs and underlines, not from filled cells;
// tests about the background switch it to OPAQUE themselves.
class DrawTextFixture : public testing::TextTest {
 protected:
  DrawTextFixture() : canvas(240, 80) {
    canvas.Use({});
    SetBkMode(canvas.dc, TRANSPARENT);
  }
  // Takes the rectangle by value, so the caller's copy is unchanged and one const RECT can serve
  // several calls. Returns DrawText's height.
  int Draw(const char* text, RECT rc, UINT format, int count = -1) {
    return DrawTextA(canvas.dc, text, count, &rc, format);
  }
  // Returns the rectangle as DT_CALCRECT adjusted it and drops the height; tests that need both
  // call DrawTextA directly.
  RECT Calc(const char* text, RECT rc, UINT format) {
    DrawTextA(canvas.dc, text, -1, &rc, format | DT_CALCRECT);
    return rc;
  }
  TextCanvas canvas;
};

// The result is measured from the top of the rectangle to the bottom of the text, not the height
// of the text alone. Centring a 13 pixel line in 50 leaves 37 / 2 = 18 above it, so the result is
// 31; at the bottom it is the full 50.
TEST_F(DrawTextFixture, ReturnsTheDocumentedHeights) {
  const RECT rc{10, 10, 210, 60};  // 50 high
  const struct {
    const char* text;
    UINT format;
    int result;
  } cases[] = {
      {"Caption", DT_SINGLELINE, kLine},
      {"Caption", DT_SINGLELINE | DT_VCENTER, (50 - kLine) / 2 + kLine},
      {"Caption", DT_SINGLELINE | DT_BOTTOM, 50},
      {"one\ntwo\nthree", 0, 3 * kLine},
      {"one\ntwo", DT_VCENTER, 2 * kLine},  // ignored without DT_SINGLELINE
      {"one\r\ntwo", DT_SINGLELINE, kLine},
      {"", 0, kLine},  // an empty string is one empty line
      {"", DT_SINGLELINE | DT_VCENTER, (50 - kLine) / 2 + kLine},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Draw(c.text, rc, c.format), c.result) << c.text << " " << c.format;
  // Two words fit with two pixels to spare, so five words wrap as two, two and one.
  const int narrow = ExtentX(canvas.dc, "word word") + 2;  // two words a line
  EXPECT_EQ(Draw("word word word word word", {0, 0, narrow, 50}, DT_WORDBREAK), 3 * kLine);
}

// Each call lacks one required thing, and the result is 0 with nothing drawn. Of the negative
// counts tried, -1 means that the text ends at its NUL, while -2 is refused.
TEST_F(DrawTextFixture, FailsWithoutTextRectOrDC) {
  RECT rc{0, 0, 100, 20};
  EXPECT_EQ(DrawTextA(canvas.dc, nullptr, -1, &rc, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc, "abc", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(nullptr, "abc", -1, &rc, 0), 0);
  EXPECT_EQ(DrawTextA(canvas.dc, "abc", -2, &rc, 0), 0);
  EXPECT_EQ(canvas.InkCount(), 0);
}

TEST_F(DrawTextFixture, CountLimitsTheText) {
  const RECT rc{0, 0, 200, 20};
  EXPECT_EQ(Calc("Caption", rc, DT_SINGLELINE).right, ExtentX(canvas.dc, "Caption"));
  RECT part = rc;
  // Only the first three characters are measured, although the string goes on.
  DrawTextA(canvas.dc, "Caption", 3, &part, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(part.right, ExtentX(canvas.dc, "Cap"));
}

TEST_F(DrawTextFixture, CalcRectMeasuresWithoutDrawing) {
  // The rectangle is also only 10 high, less than one line, so the tests below show both edges
  // being moved: right and bottom follow the text, left and top stay.
  const RECT rc{10, 20, 10 + ExtentX(canvas.dc, "Caption of") + 5, 30};  // narrower than the text
  RECT single = Calc("Caption of a row", rc, DT_SINGLELINE);
  EXPECT_EQ(single.left, 10);
  EXPECT_EQ(single.top, 20);
  EXPECT_EQ(single.right, 10 + ExtentX(canvas.dc, "Caption of a row"));
  EXPECT_EQ(single.bottom, 20 + kLine);

  // Without DT_SINGLELINE the newline breaks the line, and the right edge comes from the widest
  // line, here the second.
  RECT lines = Calc("Caption\nof a row", rc, 0);
  EXPECT_EQ(lines.right, 10 + ExtentX(canvas.dc, "of a row"));
  EXPECT_EQ(lines.bottom, 20 + 2 * kLine);

  // "Caption of" fits, "a row" goes to the next line.
  RECT wrapped = Calc("Caption of a row", rc, DT_WORDBREAK);
  EXPECT_EQ(wrapped.bottom, 20 + 2 * kLine);
  // The space at which the line broke is not counted, and the right edge moves in from the 5
  // pixels of slack the rectangle had.
  EXPECT_EQ(wrapped.right, 10 + ExtentX(canvas.dc, "Caption of"));

  // No width, but still the height of one line.
  RECT empty = Calc("", rc, 0);
  EXPECT_EQ(empty.right, 10);
  EXPECT_EQ(empty.bottom, 20 + kLine);
  EXPECT_EQ(canvas.InkCount(), 0);
}

TEST_F(DrawTextFixture, ExternalLeadingAndTabStopsChangeTheMeasure) {
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc, &tm);
  const RECT rc{0, 0, 200, 20};
  // The leading is added once per line, the last one included.
  EXPECT_EQ(Calc("a\nb", rc, DT_EXTERNALLEADING).bottom, 2 * (kLine + tm.tmExternalLeading));
  const int a = ExtentX(canvas.dc, "a"), b = ExtentX(canvas.dc, "b");
  // Default tab stops are 8 average character widths apart. The letter a ends before the first
  // stop, so b starts exactly there, whatever the width of a.
  EXPECT_EQ(Calc("a\tb", rc, DT_EXPANDTABS | DT_SINGLELINE).right, 8 * tm.tmAveCharWidth + b);
  // Without DT_EXPANDTABS a tab is a character like any other.
  const int plain = Calc("a\tb", rc, DT_SINGLELINE).right;
  // The tab may have some width of its own, so only a range is checked; the upper bound lies well
  // below the tab stop position.
  EXPECT_GE(plain, a + b);
  EXPECT_LT(plain, 4 * tm.tmAveCharWidth + b);
}

TEST_F(DrawTextFixture, TabStopTakesTheTabSizeFromTheSecondByte) {
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc, &tm);
  // 4 << 8 is also DT_CALCRECT's bit; with DT_TABSTOP it is the size, so this draws.
  RECT rc{0, 0, 200, 20};
  // With a size of 4 the stop is at 4 average widths instead of the default 8.
  EXPECT_EQ(
      DrawTextA(canvas.dc, "a\tb", -1, &rc, DT_EXPANDTABS | DT_TABSTOP | DT_SINGLELINE | (4 << 8)),
      kLine);
  // The right edge was not moved to the text's end, so the call did not measure.
  EXPECT_EQ(rc.right, 200);
  // The expected picture is built with plain TextOut calls at computed positions and compared as a
  // whole. The second canvas needs the same size, font and background mode, or the comparison
  // would fail for the wrong reason.
  TextCanvas expected(240, 80);
  expected.Use({});
  SetBkMode(expected.dc, TRANSPARENT);
  TextOutA(expected.dc, 0, 0, "a", 1);
  TextOutA(expected.dc, 4 * tm.tmAveCharWidth, 0, "b", 1);
  EXPECT_TRUE(canvas.SameAs(expected));
}

TEST_F(DrawTextFixture, DrawsInTheTextColour) {
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  Draw("Caption", {10, 10, 200, 40}, DT_SINGLELINE);
  // COLORREF keeps red in the low byte, while canvas pixels are 0xRRGGBB, so RGB(255, 0, 0) is
  // looked up as 0xFF0000. Edge pixels may be blended with the background, which is why only a
  // minimum is asked for.
  EXPECT_GT(canvas.CountOf(0xFF0000), 5) << "fully covered stem pixels are exactly the text colour";
  const RECT ink = canvas.InkBox();
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + kLine);
  // One pixel is allowed for a glyph that reaches slightly past its advance.
  EXPECT_LE(ink.right, 10 + ExtentX(canvas.dc, "Caption") + 1);
}

TEST_F(DrawTextFixture, AlignsHorizontallyAndVertically) {
  const RECT rc{20, 10, 220, 70};
  const int width = ExtentX(canvas.dc, "Caption");
  // Draws on a cleared canvas and returns the bounds of the ink. These do not start exactly at the
  // text position, because glyphs have space around them, so the checks compare two alignments and
  // let that offset cancel out.
  auto inkFor = [&](UINT format) {
    canvas.Clear();
    Draw("Caption", rc, format | DT_SINGLELINE);
    return canvas.InkBox();
  };
  const RECT left = inkFor(DT_LEFT), centre = inkFor(DT_CENTER), right = inkFor(DT_RIGHT);
  EXPECT_EQ(centre.left - left.left, (200 - width) / 2);
  EXPECT_EQ(right.left - left.left, 200 - width);
  const RECT top = inkFor(DT_TOP), middle = inkFor(DT_VCENTER), bottom = inkFor(DT_BOTTOM);
  // With a rectangle 60 high and a 13 pixel line the shifts are 47 / 2 = 23 for the centre and 47
  // for the bottom.
  EXPECT_EQ(middle.top - top.top, (60 - kLine) / 2);
  EXPECT_EQ(bottom.top - top.top, 60 - kLine);
}

TEST_F(DrawTextFixture, ClipsToTheRectangleUnlessNoClip) {
  const RECT narrow{10, 10, 40, 40};  // much narrower than the text
  Draw("Caption of a row", narrow, DT_SINGLELINE);
  // Guards the next check, which would also pass if nothing were drawn.
  EXPECT_GT(canvas.InkCount(narrow), 0);
  EXPECT_EQ(canvas.InkCount({40, 0, 240, 80}), 0) << "nothing right of the rectangle";

  canvas.Clear();
  Draw("Caption of a row", narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(canvas.InkCount({40, 0, 240, 80}), 0) << "the text runs past the rectangle";

  // Vertically too: a short rectangle cuts the glyphs.
  canvas.Clear();
  // Five pixels of height for a 13 pixel line.
  Draw("Caption", {10, 10, 200, 15}, DT_SINGLELINE);
  EXPECT_EQ(canvas.InkCount({0, 15, 240, 80}), 0);
}

// DT_NOCLIP lifts only the limit of the text rectangle. The clip region already set on the DC
// still cuts the text at x = 30.
TEST_F(DrawTextFixture, KeepsTheDCClip) {
  IntersectClipRect(canvas.dc, 0, 0, 30, 80);
  Draw("Caption of a row", {10, 10, 200, 40}, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(canvas.InkCount(), 0);
  EXPECT_EQ(canvas.InkCount({30, 0, 240, 80}), 0);
}

// The background is filled behind each line for the width of that line only, so a short line
// leaves the rest of the rectangle untouched. The probes sit at the corners of the cells and just
// past them.
TEST_F(DrawTextFixture, OpaqueFillsEachLinesExtentWithTheBackground) {
  SetBkMode(canvas.dc, OPAQUE);
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  const RECT rc{10, 10, 200, 60};
  Draw("Caption\nrow", rc, 0);
  const int first = ExtentX(canvas.dc, "Caption"), second = ExtentX(canvas.dc, "row");
  EXPECT_EQ(canvas.Pixel(10, 10), 0x0000FFu);  // corner of the first cell
  EXPECT_EQ(canvas.Pixel(10 + first - 1, 10 + kLine - 1), 0x0000FFu);
  EXPECT_EQ(canvas.Pixel(10 + first, 10), kWhite);           // just past its extent
  EXPECT_EQ(canvas.Pixel(10 + second, 10 + kLine), kWhite);  // past the second line's
  EXPECT_EQ(canvas.Pixel(10, 10 + 2 * kLine), kWhite);       // below the text

  canvas.Clear();
  // The blue background colour is still set, but transparent mode must not use it.
  SetBkMode(canvas.dc, TRANSPARENT);
  Draw("Caption", rc, 0);
  EXPECT_EQ(canvas.CountOf(0x0000FF), 0);
}

TEST_F(DrawTextFixture, UnderlinesPrefixedCharacters) {
  const RECT rc{10, 10, 200, 40};
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc, &tm);
  // From the baseline down to the bottom of the line's cell, across the full canvas width.
  const RECT below{0, 10 + tm.tmAscent, 240, 10 + tm.tmHeight};  // the descent band

  // 'F' has no descender, so anything in its descent band is the underline.
  const int width = ExtentX(canvas.dc, "F");
  Draw("&F", rc, DT_SINGLELINE);
  // One pixel of tolerance on the underline's length; the underline must be pure black, not
  // blended.
  EXPECT_GE(canvas.CountOf(0x000000, below), width - 1);
  canvas.Clear();
  Draw("&F", rc, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(canvas.InkCount(below), 0);
  EXPECT_GT(canvas.InkCount(), 0);
  canvas.Clear();
  Draw("&F", rc, DT_SINGLELINE | DT_PREFIXONLY);
  // Equal counts mean that no ink lies outside the descent band.
  EXPECT_EQ(canvas.InkCount(), canvas.InkCount(below)) << "only the underline";
  EXPECT_GT(canvas.InkCount(), 0);
  canvas.Clear();
  Draw("&F", rc, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(canvas.InkCount(below), 0);
  EXPECT_GT(canvas.InkBox().right - canvas.InkBox().left, width) << "the '&' is drawn";
}

TEST_F(DrawTextFixture, EndEllipsisShortensTheDrawnText) {
  const RECT rc{0, 0, 60, 20};
  // Measures first, on a copy, so that rc still has the original 60 pixels for the drawing below.
  RECT calc = rc;
  DrawTextA(canvas.dc, "Caption of a row", -1, &calc,
            DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_LE(calc.right, 60);
  EXPECT_GT(calc.right, ExtentX(canvas.dc, "..."));

  // DT_NOCLIP matters here: with clipping, text that was too long would be cut at 60 and the check
  // would pass without any shortening.
  Draw("Caption of a row", rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_EQ(canvas.InkCount({60, 0, 240, 80}), 0) << "the ellipsis made it fit";
  TextCanvas expected(240, 80);
  expected.Use({});
  SetBkMode(expected.dc, TRANSPARENT);
  const std::string shown = "Caption ...";  // the longest prefix that fits with the dots
  // These two checks pin down the font's widths: the chosen text fits in 60 and one more letter
  // does not. If the font changes, the test stops here with a clear reason instead of a picture
  // mismatch. The space before the dots is kept.
  ASSERT_LE(ExtentX(expected.dc, shown), 60);
  ASSERT_GT(ExtentX(expected.dc, "Caption o..."), 60);
  TextOutA(expected.dc, 0, 0, shown.data(), static_cast<int>(shown.size()));
  EXPECT_TRUE(canvas.SameAs(expected));
}

// DT_MODIFYSTRING writes the shortened line back into the caller's buffer, and only when an
// ellipsis shortened it.
TEST_F(DrawTextFixture, ModifyStringWritesTheDisplayedTextBack) {
  struct Case {
    const char* behaviour;
    const char* text;
    UINT format;
    // The exact text expected in the buffer, or null where only its properties are checked.
    const char* after;
  };
  const UINT line = DT_SINGLELINE | DT_MODIFYSTRING;
  const Case cases[] = {
      {"end ellipsis", "Caption of a row", line | DT_END_ELLIPSIS, "Caption ..."},
      {"end ellipsis while measuring", "Caption of a row", line | DT_END_ELLIPSIS | DT_CALCRECT,
       "Caption ..."},
      {"path ellipsis keeps the last part", "C:\\a\\long\\way\\f", line | DT_PATH_ELLIPSIS,
       nullptr},
      {"text that fits is left alone", "Fits", line | DT_END_ELLIPSIS, "Fits"},
      {"no ellipsis asked for", "Caption of a row", line, "Caption of a row"},
      {"without DT_MODIFYSTRING", "Caption of a row", DT_SINGLELINE | DT_END_ELLIPSIS,
       "Caption of a row"},
  };
  for (const Case& c : cases) {
    // DrawText writes into this array, so it cannot be a literal, and it is larger than the texts
    // because added dots need room.
    char buffer[64] = {};
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    RECT rc{0, 0, 60, 20};
    EXPECT_GT(DrawTextA(canvas.dc, buffer, -1, &rc, c.format), 0) << c.behaviour;
    if (c.after) {
      EXPECT_STREQ(buffer, c.after) << c.behaviour;
    } else {
      // For the path the number of characters kept depends on glyph widths. Checked instead are
      // the dots, the last component still whole at the end, and a total that fits in 60.
      const std::string after = buffer;
      EXPECT_NE(after.find("..."), std::string::npos) << c.behaviour << ": " << after;
      EXPECT_EQ(after.substr(after.size() - 2), "\\f") << c.behaviour << ": " << after;
      EXPECT_LE(ExtentX(canvas.dc, after), 60) << c.behaviour;
    }
  }
}

// DT_CALCRECT reports the width of what is drawn: the given width at most while the ellipsis
// fits, wider when not even "..." does, so that a cell sized from it holds the text.
TEST_F(DrawTextFixture, CalcRectWithAnEllipsisEnclosesWhatIsDrawn) {
  const char* text = "Caption of a row";
  const int dots = ExtentX(canvas.dc, "..."), whole = ExtentX(canvas.dc, text);
  // The widths sit on and next to the two turning points: where the dots alone just fit, and where
  // the whole text just fits.
  for (int width : {1, dots - 1, dots, dots + 4, 60, whole - 1, whole, whole + 20}) {
    const UINT format = DT_SINGLELINE | DT_END_ELLIPSIS;
    const RECT rc{10, 5, 10 + width, 25};
    char shown[64];
    std::snprintf(shown, sizeof shown, "%s", text);
    RECT calc = rc;
    // Measuring and modifying in one call yields the rectangle and the shortened text together, so
    // the reported width can be compared with the width of exactly that text.
    DrawTextA(canvas.dc, shown, -1, &calc, format | DT_CALCRECT | DT_MODIFYSTRING);
    const int calcWidth = calc.right - calc.left;
    EXPECT_EQ(calcWidth, ExtentX(canvas.dc, shown)) << width << ": the width of " << shown;
    // Together the two bounds leave one answer for a width of 1: the text is wider than the dots,
    // so both bounds equal dots and the result is the bare "...". For larger widths the result may
    // be smaller than the space given, but not larger.
    EXPECT_GE(calcWidth, std::min(whole, dots)) << width;
    EXPECT_LE(calcWidth, std::max(width, dots)) << width << ": no wider than it must be";
    // At exactly the text's own width nothing may be cut; a comparison that is off by one would
    // show here.
    if (width >= whole) {
      EXPECT_STREQ(shown, text) << width;
    }

    canvas.Clear();
    // Draws into the original rectangle without clipping, so ink past the measured right edge
    // stays visible to the check.
    Draw(text, rc, format | DT_NOCLIP);
    EXPECT_LE(canvas.InkBox().right, calc.right) << width << ": drawn past the measured width";
  }
}

// An empty string has nothing to shorten: DT_MODIFYSTRING leaves it empty and DT_CALCRECT reports
// one empty line where the rectangle starts, however narrow, even inverted, the rectangle is.
TEST_F(DrawTextFixture, ModifyStringLeavesAnEmptyStringEmpty) {
  // An ordinary rectangle, one with no width, and one with right and bottom before left and top.
  for (const RECT rc : {RECT{20, 10, 80, 30}, RECT{20, 10, 20, 30}, RECT{80, 30, 20, 10}}) {
    for (UINT ellipsis : {DT_END_ELLIPSIS, DT_PATH_ELLIPSIS, DT_WORD_ELLIPSIS}) {
      const UINT format = DT_SINGLELINE | DT_MODIFYSTRING | ellipsis;
      // Room for dots, so if they were written by mistake the comparison would catch them instead
      // of the array being overrun.
      char buffer[8] = "";
      RECT calc = rc;
      EXPECT_EQ(DrawTextA(canvas.dc, buffer, -1, &calc, format | DT_CALCRECT), kLine);
      EXPECT_STREQ(buffer, "") << ellipsis;
      // No width and one line of height, starting at left and top as given. For the inverted
      // rectangle that is (80, 30, 80, 43).
      const RECT line{rc.left, rc.top, rc.left, rc.top + kLine};
      EXPECT_TRUE(EqualRect(&calc, &line)) << ellipsis << ": " << calc.left << "," << calc.top
                                           << "," << calc.right << "," << calc.bottom;
      RECT drawn = rc;
      DrawTextA(canvas.dc, buffer, -1, &drawn, format);
      EXPECT_STREQ(buffer, "") << ellipsis;
      EXPECT_TRUE(EqualRect(&drawn, &rc)) << "without DT_CALCRECT the rectangle is left alone";
    }
  }
}

TEST_F(DrawTextFixture, WrappedOverflowEndsInDotsOnlyInEditControlMode) {
  // Four lines of text in a rectangle two lines high.
  const char* text = "alpha beta delta gamma";  // "delta" has ascenders to see at its top
  // Room for two lines of 13 and the top 4 pixels of a third.
  const RECT rc{0, 0, 50, 2 * kLine + 4};
  RECT calc = rc;
  // Confirms that 50 pixels hold just one of these words per line, which the rest of the test
  // depends on.
  ASSERT_EQ(DrawTextA(canvas.dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT), 4 * kLine);

  // DT_END_ELLIPSIS alone does not shorten this wrapped text: the result is still the height of
  // four lines, 52, although the rectangle ends at 30.
  EXPECT_EQ(Draw(text, rc, DT_WORDBREAK | DT_END_ELLIPSIS), 4 * kLine);
  const int clipped = canvas.InkCount({0, 2 * kLine, 240, 2 * kLine + 4});
  EXPECT_GT(clipped, 0) << "the third line shows, cut at the bottom";

  canvas.Clear();
  // Now the result counts only the two complete lines, and the dots go on the last of them to show
  // that text is missing.
  EXPECT_EQ(Draw(text, rc, DT_WORDBREAK | DT_END_ELLIPSIS | DT_EDITCONTROL), 2 * kLine);
  EXPECT_EQ(canvas.InkCount({0, 2 * kLine, 240, 80}), 0) << "the partial line is dropped";
  TextCanvas expected(240, 80);
  expected.Use({});
  SetBkMode(expected.dc, TRANSPARENT);
  TextOutA(expected.dc, 0, 0, "alpha", 5);
  // The dots follow the word directly, without the space at which the line broke.
  TextOutA(expected.dc, 0, kLine, "beta...", 7);
  EXPECT_TRUE(canvas.SameAs(expected));
}

// The three empty fixtures share TextTest's setup and only give the groups separate suite names.
// Their tests make their own canvases.
class CharsetDecoding : public testing::TextTest {};
class TextOutput : public testing::TextTest {};
class ExtTextOutput : public testing::TextTest {};

TEST_F(CharsetDecoding, CyrillicByteDrawsAsCyrillic) {
  // In DejaVu the Cyrillic A has the Latin A's shape; the Latin A-grave has an accent.
  auto draw = [](BYTE charset, const char* text) {
    auto canvas = std::make_unique<TextCanvas>(40, 30);
    // A negative height asks for a character height of 20 rather than a cell height of 20.
    canvas->Use({.height = -20, .charset = charset});
    TextOutA(canvas->dc, 5, 2, text, 1);
    return canvas;
  };
  const auto cyrillic = draw(RUSSIAN_CHARSET, "\xC0");
  const auto latinA = draw(ANSI_CHARSET, "A");
  const auto aGrave = draw(ANSI_CHARSET, "\xC0");
  // The two pictures match only if byte 0xC0 was decoded through page 1251. Read as 1252 it would
  // be the accented letter, which the next check shows to look different.
  EXPECT_TRUE(cyrillic->SameAs(*latinA));
  EXPECT_FALSE(aGrave->SameAs(*latinA));
  EXPECT_LT(aGrave->InkBox().top, latinA->InkBox().top) << "the accent sits above";

  // Measuring decodes the same way: 0xE6 is zhe in 1251 and ae in 1252.
  TextCanvas canvas;
  canvas.Use({.height = -20, .charset = RUSSIAN_CHARSET});
  const int zhe = ExtentX(canvas.dc, "\xE6");
  canvas.Use({.height = -20, .charset = ANSI_CHARSET});
  const int ae = ExtentX(canvas.dc, "\xE6");
  // The same font looked up directly. GlyphFor takes a Unicode character, so the charset plays no
  // part, and the advance of each character is an independent expected value for the one-byte
  // extents above.
  RealisedFont* font = RealiseFont(testing::ToLogFont({.height = -20}));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(zhe, font->GlyphFor(U'\u0436').advance);
  EXPECT_EQ(ae, font->GlyphFor(U'\u00E6').advance);
}

// The symbol table first turns 0x41 into U+F041. When the font has no glyph there, the byte is
// used as the character, which gives the same picture as an ordinary charset.
TEST_F(CharsetDecoding, SymbolBytesFallBackToTheirOwnCodePoint) {
  TextCanvas symbol, plain;
  symbol.Use({.height = -20, .charset = SYMBOL_CHARSET});
  plain.Use({.height = -20});
  TextOutA(symbol.dc, 2, 2, "Ab", 2);
  TextOutA(plain.dc, 2, 2, "Ab", 2);
  EXPECT_TRUE(symbol.SameAs(plain)) << "DejaVu has no U+F041: the byte itself is drawn";
}

TEST_F(TextOutput, DrawsFromTheTopLeftAndFillsTheCellWhenOpaque) {
  TextCanvas canvas;
  canvas.Use({});
  SetBkColor(canvas.dc, RGB(0, 255, 0));
  ASSERT_EQ(GetBkMode(canvas.dc), OPAQUE);  // the default
  ASSERT_TRUE(TextOutA(canvas.dc, 30, 20, "Caption", 7));
  const int width = ExtentX(canvas.dc, "Caption");
  const RECT cell{30, 20, 30 + width, 20 + kLine};
  // In opaque mode the whole cell is coloured, so the ink bounds equal the text extent by the line
  // height exactly, with no space around the glyphs to allow for.
  EXPECT_EQ(canvas.InkBox().left, cell.left);
  EXPECT_EQ(canvas.InkBox().top, cell.top);
  EXPECT_EQ(canvas.InkBox().right, cell.right);
  EXPECT_EQ(canvas.InkBox().bottom, cell.bottom);
  EXPECT_EQ(canvas.Pixel(30, 20), 0x00FF00u);

  canvas.Clear();
  SetBkMode(canvas.dc, TRANSPARENT);
  TextOutA(canvas.dc, 30, 20, "Caption", 7);
  EXPECT_EQ(canvas.CountOf(0x00FF00), 0);
  const RECT ink = canvas.InkBox();
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 20 + kLine);

  // Empty text succeeds. A count of -1 does not mean NUL-terminated here as it does for DrawText;
  // it fails, as do null text with a count and a null DC.
  EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, "", 0));
  EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, "abc", -1));
  EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(nullptr, 0, 0, "abc", 3));
}

TEST_F(TextOutput, DrawsTheFontsUnderlineAndStrikeOut) {
  // Counts the rows that are solid black across the text's whole width. An underline or strike-out
  // adds such rows, while the gaps in "uu" keep ordinary glyph rows from counting.
  auto rowsInked = [](const FontSpec& spec) {
    TextCanvas canvas(100, 30);
    canvas.Use(spec);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOutA(canvas.dc, 0, 0, "uu", 2);
    const int width = ExtentX(canvas.dc, "uu");
    int full = 0;  // rows inked over the whole extent
    for (int y = 0; y < canvas.Height(); ++y)
      full += canvas.CountOf(0x000000, {0, y, width, y + 1}) == width;
    return full;
  };
  const int plain = rowsInked({});
  // At least one more row than without the line, so its thickness may change with the font; both
  // lines together must add two.
  EXPECT_GE(rowsInked({.underline = 1}), plain + 1);
  EXPECT_GE(rowsInked({.strikeOut = 1}), plain + 1);
  EXPECT_GE(rowsInked({.underline = 1, .strikeOut = 1}), plain + 2);
}

TEST_F(ExtTextOutput, OpaqueRectClippingAndAdvances) {
  TextCanvas canvas;
  canvas.Use({});
  SetBkColor(canvas.dc, RGB(0, 0, 255));
  SetBkMode(canvas.dc, TRANSPARENT);
  const RECT rc{10, 10, 50, 30};
  // With no text, ETO_OPAQUE is a fill.
  ASSERT_TRUE(ExtTextOutA(canvas.dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr));
  EXPECT_EQ(canvas.CountOf(0x0000FF), 40 * 20);

  canvas.Clear();
  // No fill this time, only clipping: the text is wider than the rectangle and must stop at x =
  // 50.
  ExtTextOutA(canvas.dc, 10, 10, ETO_CLIPPED, &rc, "Caption of a row", 16, nullptr);
  EXPECT_GT(canvas.InkCount(), 0);
  EXPECT_EQ(canvas.InkCount({50, 0, 200, 60}), 0);

  // dx: every character 30 pixels from the previous one.
  canvas.Clear();
  // The given advances replace the font's own, so the letters start at 0, 30 and 60.
  const INT dx[] = {30, 30, 30};
  ExtTextOutA(canvas.dc, 0, 0, 0, nullptr, "lll", 3, dx);
  const RECT ink = canvas.InkBox();
  // From the left of the first letter to the right of the third is two advances, 60, plus the
  // width of a stem.
  EXPECT_GE(ink.right - ink.left, 60);
  EXPECT_EQ(canvas.InkCount({ink.left + 5, 0, ink.left + 25, 60}), 0)
      << "a gap between the letters";
  // The count is unsigned; this one has its top bit set and would be negative as an int, so it has
  // to be refused before it is used as a length.
  EXPECT_FALSE(ExtTextOutA(canvas.dc, 0, 0, 0, nullptr, "abc", 0x80000000u, nullptr));
}

TEST_F(TextOutput, HugeCoordinatesNeitherOverflowNorFail) {
  TextCanvas canvas;
  canvas.Use({});
  for (int x : {INT_MIN, INT_MIN + 5, -100000, 100000, INT_MAX - 5, INT_MAX}) {
    EXPECT_TRUE(TextOutA(canvas.dc, x, x, "Caption", 7)) << x;
    EXPECT_TRUE(TextOutA(canvas.dc, x, 10, "Caption", 7)) << x;
    // With x at INT_MIN the rectangle is 4294967295 wide, which does not fit in an int. Centring
    // has to compute with a wider type, and the height returned must still be that of two lines.
    RECT rc{x, x, INT_MAX, INT_MAX};
    EXPECT_EQ(DrawTextA(canvas.dc, "Caption\nrow", -1, &rc, DT_CENTER), 2 * kLine) << x;
    // Right-aligned at x with the left edge at INT_MIN; wrapping must cope with the same enormous
    // widths.
    rc = {INT_MIN, INT_MIN, x, x};
    EXPECT_GT(DrawTextA(canvas.dc, "Caption row", -1, &rc, DT_WORDBREAK | DT_RIGHT | DT_NOCLIP), 0)
        << x;
  }
  // Inverted extremes: a width of minus four billion, for every kind of ellipsis.
  for (UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
    // A negative width has to count as no room at all. Wrapped around to 32 bits it would come out
    // as 1, so a wider type is needed here as well.
    RECT inverted{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    EXPECT_GT(DrawTextA(canvas.dc, "c:\\dir\\Caption row", -1, &inverted, ellipsis | DT_WORDBREAK),
              0);
  }
  // One check for the whole series: a coordinate that wrapped around could land on the bitmap and
  // leave ink.
  EXPECT_EQ(canvas.InkCount(), 0) << "all of it far off the bitmap";

  // Centred in the largest rectangle, the text lands around the origin.
  RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  // The middle of this rectangle is -0.5 on both axes, so the text straddles the origin and only
  // its lower right part is on the bitmap. That is why ink is looked for in a small corner.
  DrawTextA(canvas.dc, "Caption", -1, &all, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  EXPECT_GT(canvas.InkCount({0, 0, 40, 10}), 0);
  EXPECT_EQ(canvas.InkCount({40, 10, 200, 60}), 0);

  canvas.Clear();
  // The viewport origin is added to each text position. For the first call below x becomes INT_MAX
  // + INT_MAX = 4294967294, a sum that must not be formed in 32 bits.
  SetViewportOrgEx(canvas.dc, INT_MAX, INT_MIN, nullptr);
  EXPECT_TRUE(TextOutA(canvas.dc, INT_MAX, INT_MIN, "Caption", 7));
  EXPECT_TRUE(TextOutA(canvas.dc, INT_MIN, INT_MAX, "Caption", 7));
  EXPECT_EQ(canvas.InkCount(), 0);
}

}  // namespace
}  // namespace win32::text
