// Colour values, their names, and the character-set names the stored forms use.
#include <array>
#include <limits>

#include "vcl/Graphics.h"

namespace {

// First entry wins when two names share a value (clGray before clDkGray).
constexpr std::array<TIdentMapEntry, 54> kColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
}};

// One value has two names here: both spellings of the Hangul set are read, and the one listed
// first is written. The size must match the number of entries, because a larger one would leave
// blank entries at the end.
constexpr std::array<TIdentMapEntry, 20> kCharsetNames = {{
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGUL_CHARSET, "HANGEUL_CHARSET"},
    {HANGUL_CHARSET, "HANGUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
}};

// These two wrappers bind the colour table, giving functions of the shape RegisterIntegerIdents
// takes.
bool IdentToColorInt(const AnsiString& Ident, int& Value) {
  return IdentToInt(Ident, Value, kColorNames);
}
bool ColorIntToIdent(int Value, AnsiString& Ident) {
  return IntToIdent(Value, Ident, kColorNames);
}

}  // namespace

TColor ColorToRGB(TColor Color) {
  const auto bits = static_cast<std::uint32_t>(Color);
  // The top bit marks a system colour, whose low byte is the GetSysColor index: 0x80000005 asks
  // for index 5. Other values are returned unchanged. The test is made on unsigned bits because
  // such a colour is negative as a signed integer.
  if ((bits & 0x80000000u) != 0)
    return static_cast<TColor>(GetSysColor(static_cast<int>(bits & 0xFF)));
  return Color;
}

bool ColorToIdent(TColor Color, AnsiString& Ident) {
  return ColorIntToIdent(Color, Ident);
}

bool IdentToColor(const AnsiString& Ident, TColor& Color) {
  int value = 0;
  // Color is written only on success, so a caller's default survives an unknown name.
  if (!IdentToColorInt(Ident, value)) return false;
  Color = value;
  return true;
}

AnsiString ColorToString(TColor Color) {
  AnsiString name;
  // A named colour is stored by name, which keeps a system colour symbolic instead of fixing its
  // present RGB value.
  if (ColorToIdent(Color, name)) return name;
  // Appended, not prefixed: inserting in front of a temporary is what GCC 12 at -O3 misreads as
  // overlapping copies (-Wrestrict).
  AnsiString text = "$";
  // Eight digits keep the top byte, so StringToColor can restore the exact value: 0x00123456
  // becomes "$00123456".
  text += IntToHex(static_cast<std::uint32_t>(Color), 8);
  return text;
}

// Any 32-bit pattern is a colour, so "$FF000005" and its signed spelling both convert.
TColor StringToColor(const AnsiString& S) {
  TColor color = 0;
  if (IdentToColor(S, color)) return color;
  // Parsed in 64 bits because "$FF000005" is 4278190085, beyond a signed 32-bit integer.
  const std::int64_t value = StrToInt64(S);
  // Accepts -2147483648 to 4294967295, the signed and unsigned ranges joined; anything outside
  // would lose bits in the cast below.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::uint32_t>::max())
    RaiseFmt<EConvertError>(SInvalidInteger, S);
  // The unsigned cast wraps negative input to the same bits: -16777211 and 4278190085 both become
  // 0xFF000005.
  return static_cast<TColor>(static_cast<std::uint32_t>(value));
}

bool CharsetToIdent(int Charset, AnsiString& Ident) {
  return IntToIdent(Charset, Ident, kCharsetNames);
}

bool IdentToCharset(const AnsiString& Ident, int& Charset) {
  return IdentToInt(Ident, Charset, kCharsetNames);
}

void InitializeGraphicsUnit() {
  // The type names must match those given to the Int properties of TBrush, TPen and TFont, since
  // the text is what links a property to its converters. Until this has run, neither pair is
  // registered.
  RegisterIntegerIdents("TColor", IdentToColorInt, ColorIntToIdent);
  RegisterIntegerIdents("TFontCharset", IdentToCharset, CharsetToIdent);
}
