/*
 * Asks for fonts through the GDI calls and checks which face is realised, how tall and wide it
 * measures, and when glyphs are rendered anew. Three helpers select a FontSpec into a fresh
 * TextCanvas and return what GDI reports, so many tests compare two such readings or hold one
 * against a fixed pixel count. The FontMapping tests stop earlier, at the ordered list of families
 * to try. Realised fonts sit in a shared cache, so the glyph test resets it before counting. The
 * pixel counts and names hold for the DejaVu and Open Sans font files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "win32/text/FontCache.h"
#include "win32/text/FontMatch.h"
#include "win32/text/TextCanvas.h"

namespace win32::text {
namespace {

using testing::FontSpec;
using testing::TextCanvas;
using testing::ToLogFont;

// These four add nothing to TextTest; their names group the tests in the output and for filtering.
class Fonts : public testing::TextTest {};
class TextExtent : public testing::TextTest {};
class TextFace : public testing::TextTest {};
class GlyphCache : public testing::TextTest {};

// The check is EXPECT because ASSERT cannot be used in a function that returns a value. If the
// call fails, the caller gets the zeroed struct and its own checks go on.
TEXTMETRICA MetricsOf(const FontSpec& spec) {
  TextCanvas canvas;
  canvas.Use(spec);
  TEXTMETRICA tm{};
  EXPECT_TRUE(GetTextMetricsA(canvas.dc, &tm));
  return tm;
}

// Gives the name of the face that was realised, not the one requested. The buffer starts zeroed,
// so a call that writes nothing gives an empty string.
std::string FaceOf(const FontSpec& spec) {
  TextCanvas canvas;
  canvas.Use(spec);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(canvas.dc, LF_FACESIZE, face);
  return face;
}

SIZE ExtentOf(const FontSpec& spec, std::string_view text) {
  TextCanvas canvas;
  canvas.Use(spec);
  // Starts at -1 so that a call which succeeds without writing cannot pass for the zero width of
  // an empty string.
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, text.data(), static_cast<int>(text.size()), &size));
  return size;
}

TEST(FontMapping, PutsTheMappedFaceFirst) {
  const struct {
    const char* requested;
    const char* first;
  } cases[] = {
      {"MS Sans Serif", "DejaVu Sans Condensed"},
      {"MS Shell Dlg", "DejaVu Sans"},
      {"MS Shell Dlg 2", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},
      {"Segoe UI", "Open Sans"},
      {"System", "DejaVu Sans"},
      {"Arial", "DejaVu Sans"},
      {"Helvetica", "DejaVu Sans"},
      {"sans-serif", "DejaVu Sans"},
      {"", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"},
      {"serif", "DejaVu Serif"},
      {"Courier New", "DejaVu Sans Mono"},
      {"Courier", "DejaVu Sans Mono"},
      {"Terminal", "DejaVu Sans Mono"},
      {"monospace", "DejaVu Sans Mono"},
      {"tahoma", "DejaVu Sans"},  // family names compare without case
  };
  for (const auto& c : cases) {
    const auto families = FamilyPreferences(c.requested);
    // front() on an empty vector is undefined, so the test has to stop here rather than carry on.
    ASSERT_FALSE(families.empty()) << c.requested;
    EXPECT_EQ(families.front(), c.first) << c.requested;
  }
}

TEST(FontMapping, TriesAnUnknownFamilyThenDejaVuSans) {
  // Whatever else the system would pick comes after DejaVu Sans.
  const auto families = FamilyPreferences("No Such Family");
  ASSERT_GE(families.size(), 2u);
  EXPECT_EQ(families[0], "No Such Family");
  EXPECT_EQ(families[1], "DejaVu Sans");
}

TEST_F(Fonts, RealiseTheMappedFace) {
  const struct {
    const char* requested;
    const char* realised;
  } cases[] = {
      {"MS Shell Dlg", "DejaVu Sans"},     {"Segoe UI", "Open Sans"},
      {"MS Sans Serif", "DejaVu Sans"},  // its condensed face, under the family's name
      {"Times New Roman", "DejaVu Serif"}, {"Courier New", "DejaVu Sans Mono"},
      {"No Such Family", "DejaVu Sans"},   {"", "DejaVu Sans"},
  };
  for (const auto& c : cases) EXPECT_EQ(FaceOf({.face = c.requested}), c.realised) << c.requested;
  // The stored layouts were made for 13-pixel lines of the 8-point dialog font.
  const TEXTMETRICA narrow = MetricsOf({.height = -11, .face = "MS Sans Serif"});
  EXPECT_EQ(narrow.tmHeight, 13);
  // The reported name is "DejaVu Sans" for both, so the smaller average width is what shows that
  // the condensed face was chosen.
  EXPECT_LT(narrow.tmAveCharWidth, MetricsOf({.height = -11}).tmAveCharWidth);
}

TEST_F(Fonts, NegativeHeightIsTheEmAndTheDialogFontIs13High) {
  const struct {
    LONG height;
    LONG tmHeight;
  } cases[] = {{-11, 13}, {-12, 14}, {-13, 15}, {-8, 9}, {-24, 28}};
  // A request of -11 must give an 11-pixel em in a 13-pixel cell, which leaves 2 pixels of
  // internal leading; -24 gives 28 and leaves 4.
  for (const auto& c : cases) {
    const TEXTMETRICA tm = MetricsOf({.height = c.height});
    EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.height;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << c.height;
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << c.height;  // em height
  }
  TextCanvas canvas;
  SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmAscent, 10);
  EXPECT_EQ(tm.tmDescent, 3);
}

TEST_F(Fonts, PositiveHeightIsTheLargestCellNotAboveIt) {
  for (LONG cell : {9, 13, 14, 16, 20, 33}) {
    const TEXTMETRICA tm = MetricsOf({.height = cell});
    EXPECT_LE(tm.tmHeight, cell) << cell;
    // One em pixel more would exceed the cell.
    const TEXTMETRICA bigger = MetricsOf({.height = -(tm.tmHeight - tm.tmInternalLeading + 1)});
    EXPECT_GT(bigger.tmHeight, cell) << cell;
  }
  // The loop would also accept a cell that is smaller than necessary, so these two sizes must be
  // met exactly.
  EXPECT_EQ(MetricsOf({.height = 13}).tmHeight, 13);
  EXPECT_EQ(MetricsOf({.height = 16}).tmHeight, 16);
}

TEST_F(Fonts, ZeroHeightIsTheDefaultEmOf12) {
  const TEXTMETRICA tm = MetricsOf({.height = 0});
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, kDefaultEmPixels);
  // An em of 12 makes a 14-pixel cell, as in the table for negative heights.
  EXPECT_EQ(tm.tmHeight, MetricsOf({.height = -12}).tmHeight);
}

TEST_F(Fonts, ExtremeHeightsAreClampedNotFatal) {
  // INT_MIN has no positive counterpart in an int, so turning a negative height into an em by
  // flipping its sign would overflow. 1 and -1 try the other end, where the em must not shrink to
  // 0.
  for (LONG height : {LONG{INT_MIN}, LONG{INT_MAX}, LONG{-100000}, LONG{1}, LONG{-1}}) {
    TextCanvas canvas;
    canvas.Use({.height = height});
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm)) << height;
    EXPECT_GE(tm.tmHeight - tm.tmInternalLeading, 1) << height;
    EXPECT_LE(tm.tmHeight - tm.tmInternalLeading, kMaxEmPixels) << height;
    // Drawing as well as measuring shows that glyphs can be rendered at the clamped size.
    EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, "Wj", 2)) << height;
  }
}

TEST_F(Fonts, ReportTheTextMetricFields) {
  const TEXTMETRICA tm = MetricsOf(
      {.height = -11, .weight = FW_BOLD, .charset = RUSSIAN_CHARSET, .italic = 1, .underline = 1});
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  EXPECT_EQ(tm.tmCharSet, RUSSIAN_CHARSET);
  EXPECT_TRUE(tm.tmItalic);
  EXPECT_TRUE(tm.tmUnderlined);
  EXPECT_FALSE(tm.tmStruckOut);
  // The average width is the advance of "x" in the same face. The second spec leaves out charset
  // and underline, which must not change any advance.
  EXPECT_EQ(tm.tmAveCharWidth, ExtentOf({.height = -11, .weight = FW_BOLD, .italic = 1}, "x").cx);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(tm.tmPitchAndFamily & 0x01, 0x01);  // the bit set means variable pitch
  EXPECT_EQ(MetricsOf({.face = "Courier New"}).tmPitchAndFamily & 0x01, 0);
  // Weight 0 means "don't care" in a request, and DEFAULT_CHARSET leaves the charset open; the
  // metrics must report a definite value for both.
  EXPECT_EQ(MetricsOf({.weight = 0}).tmWeight, FW_NORMAL);
  EXPECT_EQ(MetricsOf({.charset = DEFAULT_CHARSET}).tmCharSet, ANSI_CHARSET);
}

TEST_F(Fonts, BoldAndItalicUseTheFamilysFaces) {
  EXPECT_GT(ExtentOf({.weight = FW_BOLD}, "Caption").cx, ExtentOf({}, "Caption").cx);
  EXPECT_EQ(FaceOf({.weight = FW_BOLD}), "DejaVu Sans");
  // Semibold has to be met by the family's bold oblique face. Synthesis on top of a real face
  // would thicken and shear the glyphs a second time.
  RealisedFont* bold = RealiseFont(ToLogFont({.weight = FW_SEMIBOLD, .italic = 1}));
  ASSERT_NE(bold, nullptr);
  EXPECT_FALSE(bold->Emboldened());  // DejaVu Sans has a bold oblique face
  EXPECT_FALSE(bold->Slanted());
}

TEST_F(Fonts, SynthesiseBoldAndItalicForAFamilyWithoutThem) {
  const char* family = "DejaVu Math TeX Gyre";  // one regular face only (fonts-dejavu-extra)
  // A missing family falls back to DejaVu Sans, so a different name coming back means that the
  // font is not there.
  if (FaceOf({.face = family}) != family) GTEST_SKIP() << family << " is not installed";
  RealisedFont* font =
      RealiseFont(ToLogFont({.height = -20, .weight = FW_BOLD, .face = family, .italic = 1}));
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->Emboldened());
  EXPECT_TRUE(font->Slanted());
  // Synthetic bold must widen the advances as well as the strokes, or the thicker letters would
  // run into each other.
  EXPECT_GT(ExtentOf({.height = -20, .weight = FW_BOLD, .face = family}, "mmmm").cx,
            ExtentOf({.height = -20, .face = family}, "mmmm").cx);

  // The sheared capital I leans right: its top serif starts right of its bottom serif.
  auto lean = [&](BYTE italic) {
    TextCanvas canvas;
    canvas.Use({.height = -20, .face = family, .italic = italic});
    TextOutA(canvas.dc, 10, 10, "I", 1);
    // The bottom of the box lies one past the last inked row, hence the minus one below. A
    // positive result means that the top starts further right than the foot.
    const RECT ink = canvas.InkBox();
    return canvas.LeftmostInk(ink.top) - canvas.LeftmostInk(ink.bottom - 1);
  };
  // An upright letter may be one pixel off through rasterising. The slanted one needs at least
  // two, so the two ranges cannot overlap.
  EXPECT_LE(std::abs(lean(0)), 1);
  EXPECT_GE(lean(1), 2);
}

TEST_F(TextExtent, SumsAdvancesWithoutKerning) {
  // Empty text has no width but keeps the line height, so callers can still use cy to step down a
  // line.
  const SIZE empty = ExtentOf({}, "");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(empty.cy, 13);
  // "AV" is a classic kerning pair: with kerning it would come out narrower than the two letters
  // measured apart.
  EXPECT_EQ(ExtentOf({}, "AV").cx, ExtentOf({}, "A").cx + ExtentOf({}, "V").cx);
  EXPECT_EQ(ExtentOf({}, "Caption of a row").cx,
            ExtentOf({}, "Caption ").cx + ExtentOf({}, "of a row").cx);
  EXPECT_EQ(ExtentOf({.face = "Courier New"}, "iiii").cx,
            ExtentOf({.face = "Courier New"}, "WWWW").cx);
}

TEST_F(TextExtent, FailsOnBadArguments) {
  TextCanvas canvas;
  SIZE size{};
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "abc", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, nullptr, 3, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "abc", 3, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
  // A null pointer is accepted here because a count of 0 means that no text is read.
  EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, nullptr, 0, &size));
  // The handle was valid once, so this covers more than the null check: a deleted DC has to be
  // recognised too.
  HDC stale = CreateCompatibleDC(nullptr);
  DeleteDC(stale);
  EXPECT_FALSE(GetTextExtentPoint32A(stale, "abc", 3, &size));
  TEXTMETRICA tm;
  EXPECT_FALSE(GetTextMetricsA(stale, &tm));
  EXPECT_FALSE(GetTextMetricsA(canvas.dc, nullptr));
}

TEST_F(TextFace, CopiesTheRealisedNameWithItsTerminator) {
  TextCanvas canvas;
  canvas.Use({.face = "MS Shell Dlg"});
  const std::string name = "DejaVu Sans";
  // With a null buffer the call returns the size needed: 11 characters and the terminator, 12 in
  // all.
  EXPECT_EQ(GetTextFaceA(canvas.dc, 0, nullptr), int(name.size()) + 1);
  char buffer[32];
  EXPECT_EQ(GetTextFaceA(canvas.dc, sizeof buffer, buffer), int(name.size()) + 1);
  EXPECT_EQ(buffer, name);
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // A count of 4 leaves room for three letters and the terminator, and the terminator is part of
  // the returned 4. The x bytes show where writing stopped.
  EXPECT_EQ(GetTextFaceA(canvas.dc, 4, small), 4);
  EXPECT_STREQ(small, "Dej") << "truncated and terminated";
  EXPECT_EQ(small[4], 'x') << "nothing written past count";
  EXPECT_EQ(GetTextFaceA(canvas.dc, 0, small), 0);
  EXPECT_EQ(GetTextFaceA(nullptr, 32, buffer), 0);
}

TEST_F(Fonts, CreateFontKeepsTheLogfont) {
  HFONT font =
      CreateFontA(-11, 3, 0, 0, FW_BOLD, 1, 1, 0, RUSSIAN_CHARSET, 0, 0, 0, FF_SWISS, "Tahoma");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), OBJ_FONT);
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  // The font object keeps the name as requested. Mapping to DejaVu Sans belongs to realising the
  // font and must not leak back into the LOGFONT.
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  // A face name longer than the field is cut and terminated.
  HFONT longName =
      CreateFontA(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::string(100, 'a').c_str());
  ASSERT_EQ(GetObjectA(longName, sizeof lf, &lf), int(sizeof lf));
  // The field holds 32 bytes, so 31 of the 100 letters remain before the terminator.
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(LF_FACESIZE - 1, 'a'));
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(longName));
}

TEST_F(Fonts, AnUnterminatedFaceNameIsReadWithinItsField) {
  LOGFONTA lf = ToLogFont({});
  // Fills the field to its last byte, so a plain string read would run on past the struct. The
  // name matches no family, which is why the fallback face is expected below.
  std::memset(lf.lfFaceName, 'Z', LF_FACESIZE);
  TextCanvas canvas;
  SelectObject(canvas.dc, CreateFontIndirectA(&lf));
  char face[LF_FACESIZE];
  ASSERT_GT(GetTextFaceA(canvas.dc, LF_FACESIZE, face), 0);
  EXPECT_STREQ(face, "DejaVu Sans");
}

TEST_F(GlyphCache, RendersEachGlyphOnce) {
  // Glyphs left by earlier tests would make the first drawing render fewer, or none, so the count
  // has to start from an empty cache.
  ResetFontCache();
  TextCanvas canvas;
  canvas.Use({});
  RECT rc{0, 0, 200, 30};
  DrawTextA(canvas.dc, "Caption of a row", -1, &rc, DT_SINGLELINE);
  // An equal LOGFONT gives the cached font that the canvas has just drawn with, so its counter
  // already includes that text.
  RealisedFont* font = RealiseFont(ToLogFont({}));
  ASSERT_NE(font, nullptr);
  const std::size_t rendered = font->RenderedGlyphs();
  EXPECT_GT(rendered, 0u);
  for (int i = 0; i < 3; ++i) DrawTextA(canvas.dc, "Caption of a row", -1, &rc, DT_SINGLELINE);
  // Each character here, the space included, occurs in "Caption of a row", so a new order of known
  // glyphs must render nothing.
  TextOutA(canvas.dc, 0, 0, "a row of", 8);
  EXPECT_EQ(font->RenderedGlyphs(), rendered);
  // Same face and size, different decoration or charset: the same realised font.
  const std::size_t fonts = RealisedFontCount();
  RealiseFont(ToLogFont({.charset = RUSSIAN_CHARSET, .underline = 1}));
  EXPECT_EQ(RealisedFontCount(), fonts);
  ResetFontCache();
  EXPECT_EQ(RealisedFontCount(), 0u);
}

}  // namespace
}  // namespace win32::text
