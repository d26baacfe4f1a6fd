// Colour values, names and conversions; character-set names.
#include "GraphicsFixture.h"

namespace graphicstest {
namespace {

// One name and its value, checked in both directions. A second name for a value already listed
// would fail, because a value gives back a single name.
struct NamedColor {
  const char* name;
  TColor value;
};

// Values a stored form or the control's documents rely on.
constexpr NamedColor kNamed[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clNavy", 0x800000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clBlue", 0xFF0000},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", static_cast<TColor>(0x80000000)},
    {"clActiveBorder", static_cast<TColor>(0x8000000A)},
    {"clWindow", static_cast<TColor>(0x80000005)},
    {"clWindowText", static_cast<TColor>(0x80000008)},
    {"clHighlight", static_cast<TColor>(0x8000000D)},
    {"clHighlightText", static_cast<TColor>(0x8000000E)},
    {"clBtnFace", static_cast<TColor>(0x8000000F)},
    {"clHotLight", static_cast<TColor>(0x8000001A)},
    {"clMenuBar", static_cast<TColor>(0x8000001E)},
};

TEST(GraphicsColors, NamesAndValuesRoundTrip) {
  for (const NamedColor& c : kNamed) {
    SCOPED_TRACE(c.name);
    TColor value = 0;
    // ASSERT ends the test on a failed lookup, so the comparison after it works on a value that
    // was really filled in.
    ASSERT_TRUE(IdentToColor(c.name, value));
    EXPECT_EQ(value, c.value);
    AnsiString name;
    ASSERT_TRUE(ColorToIdent(c.value, name));
    EXPECT_EQ(name, c.name);
    // The string functions must agree with the identifier functions for names, since both
    // spellings of the conversion are in use.
    EXPECT_EQ(StringToColor(c.name), c.value);
    EXPECT_EQ(ColorToString(c.value), c.name);
  }
}

TEST(GraphicsColors, SharedValuesNameTheFirstAndAcceptBoth) {
  AnsiString name;
  // clGray and clDkGray share this value. Writing picks clGray, while reading takes either name.
  ASSERT_TRUE(ColorToIdent(0x808080, name));
  EXPECT_EQ(name, "clGray");
  TColor value = 0;
  EXPECT_TRUE(IdentToColor("clDkGray", value));
  EXPECT_EQ(value, 0x808080);
  EXPECT_TRUE(IdentToColor("CLBTNFACE", value));  // names ignore case
  EXPECT_EQ(value, clBtnFace);
}

TEST(GraphicsColors, UnnamedValuesAndNames) {
  // The preset text and the 7 below show that a failed lookup leaves its output argument as it
  // was, so a caller can keep a default there.
  AnsiString name = "unchanged";
  EXPECT_FALSE(ColorToIdent(0x00FFEEDD, name));
  EXPECT_EQ(name, "unchanged");
  TColor value = 7;
  EXPECT_FALSE(IdentToColor("clNotAColour", value));
  EXPECT_EQ(value, 7);
  // The 0xFF000000 spelling of a system colour is converted but has no name of its own.
  EXPECT_FALSE(ColorToIdent(static_cast<TColor>(0xFF00000F), name));
}

TEST(GraphicsColors, StringsToColors) {
  // Text may be hexadecimal after '$' or decimal. Values above the int range wrap to negative:
  // $8000000A is a system colour, and -2147483633 has the same bits as 0x8000000F, clBtnFace.
  struct Case {
    const char* text;
    TColor value;
  } cases[] = {
      {"$00FFEEDD", 0x00FFEEDD},     {"16777215", 0xFFFFFF},
      {"$8000000A", clActiveBorder}, {"$FF000005", static_cast<TColor>(0xFF000005)},
      {"-2147483633", clBtnFace},    {"0", clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToColor(c.text), c.value);
  }
  // A value without a name is written as '$' and eight hexadecimal digits, leading zeros kept, a
  // form StringToColor reads back.
  EXPECT_EQ(ColorToString(0x00FFEEDD), "$00FFEEDD");
  EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF000005)), "$FF000005");
  // The numeric cases sit just outside what fits: $100000000 needs 33 bits and -2147483649 is one
  // below the smallest int. "12x" shows that a valid start is not enough.
  for (const char* bad : {"", "clNothing", "$100000000", "12x", "-2147483649"}) {
    SCOPED_TRACE(bad);
    try {
      StringToColor(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      // The message quotes the text as it was given, even when it is empty.
      EXPECT_EQ(e.Message(), Format(SInvalidInteger, bad));
    }
  }
}

TEST(GraphicsColors, ColorToRgbResolvesSystemColoursOnly) {
  // A top byte of 0x80 or 0xFF marks a system colour whose index is in the low bits: 0xFF00000F
  // and clBtnFace both mean index 15. clNone, 0x1FFFFFFF, has neither mark and passes through
  // unchanged.
  struct Case {
    TColor color;
    TColor rgb;
  } cases[] = {
      {clBtnFace, static_cast<TColor>(GetSysColor(COLOR_BTNFACE))},
      {clWindowText, static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT))},
      {clHighlight, static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT))},
      {clActiveBorder, static_cast<TColor>(GetSysColor(COLOR_ACTIVEBORDER))},
      {static_cast<TColor>(0xFF00000F), static_cast<TColor>(GetSysColor(COLOR_BTNFACE))},
      {static_cast<TColor>(0x80000063), 0},  // past the last index: GetSysColor's 0
      {0x00E9DAC7, 0x00E9DAC7},
      {clWhite, clWhite},
      {clNone, clNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(ColorToRGB(c.color), c.rgb);
  }
  // The rows above compare against GetSysColor, so both sides would move together; this pins one
  // system colour to an actual value.
  EXPECT_EQ(ColorToRGB(clActiveBorder), RGB(180, 180, 180));
}

TEST(GraphicsColors, CharsetNames) {
  struct Case {
    const char* name;
    int value;
  } cases[] = {{"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
               {"RUSSIAN_CHARSET", 204}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255},
               {"GREEK_CHARSET", 161},   {"SHIFTJIS_CHARSET", 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1 because 0 is a real result, ANSI_CHARSET.
    int value = -1;
    ASSERT_TRUE(IdentToCharset(c.name, value));
    EXPECT_EQ(value, c.value);
    AnsiString name;
    ASSERT_TRUE(CharsetToIdent(c.value, name));
    EXPECT_EQ(name, c.name);
  }
  int value = -1;
  EXPECT_TRUE(IdentToCharset("HANGUL_CHARSET", value));
  EXPECT_EQ(value, 129);
  AnsiString name;
  // No character set has the value 5, so there is no name to give.
  EXPECT_FALSE(CharsetToIdent(5, name));
}

// The reader resolves identifiers of integer properties through these kinds.
TEST(GraphicsColors, IdentifierKindsAreRegistered) {
  int value = 0;
  // The kind is looked up by the property type's name, so "TColor" and "TFontCharset" keep
  // separate sets of identifiers.
  ASSERT_TRUE(FindIntegerIdent("TColor", "clBtnFace", value));
  EXPECT_EQ(value, clBtnFace);
  ASSERT_TRUE(FindIntegerIdent("TFontCharset", "RUSSIAN_CHARSET", value));
  EXPECT_EQ(value, RUSSIAN_CHARSET);
  AnsiString name;
  ASSERT_TRUE(FindIdentOfInteger("TColor", clWindow, name));
  EXPECT_EQ(name, "clWindow");

  // The registration is reached through free functions and is not owned by this test.
  // InitializeGraphicsUnit puts it back, and without that call other tests in the same process
  // would miss the colour names.
  UnregisterIntegerIdents("TColor");
  EXPECT_FALSE(FindIntegerIdent("TColor", "clBtnFace", value));
  InitializeGraphicsUnit();
  EXPECT_TRUE(FindIntegerIdent("TColor", "clBtnFace", value));
}

TEST(GraphicsGeometry, RectSizesAndBounds) {
  const TRect r = Rect(2, 3, 10, 7);
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 4);
  const RECT w = r;
  // Converting to the Win32 RECT and back loses nothing.
  EXPECT_EQ(TRect(w), r);
  // Bounds takes a width and a height where Rect takes edges: 5 + 3 = 8 and 6 + 4 = 10.
  EXPECT_EQ(Bounds(5, 6, 3, 4), Rect(5, 6, 8, 10));
  // Far-out values saturate instead of overflowing.
  EXPECT_EQ(Rect(-2147483647 - 1, 0, 2147483647, 1).Width(), 2147483647);
  // The sum would be 2147483700, 53 above the largest int, so the right edge stops at 2147483647.
  EXPECT_EQ(Bounds(2147483600, 0, 100, 1).Right, 2147483647);
}

}  // namespace
}  // namespace graphicstest
