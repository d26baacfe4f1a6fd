// TFont: a logical font described by its published attributes.
#include <algorithm>
#include <cstring>
#include <limits>

#include "vcl/Graphics.h"

namespace {

// Describes a font by name, height, style, pitch and character set, and builds a GDI font from
// them on request. The height in pixels is what is stored; the point size is computed from it
// through FPixelsPerInch. Changes that affect the GDI font report HandleChanged, while a new
// colour reports only Changed.
constexpr const char* kPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr const char* kStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// -MulDiv(...) without overflowing on the one value that has no positive counterpart.
int Negated(int v) {
  return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v;
}

BYTE PitchBits(TFontPitch pitch) {
  switch (pitch) {
    case fpVariable:
      return VARIABLE_PITCH;
    case fpFixed:
      return FIXED_PITCH;
    default:
      return DEFAULT_PITCH;
  }
}

}  // namespace

const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TFont, TGraphicsObject>("TFont")
          .Int("Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET, "TFontCharset")
          .Int("Color", &TFont::Color, &TFont::SetColor, clWindowText, "TColor")
          .Int("Height", &TFont::Height, &TFont::SetHeight)
          .Str("Name", &TFont::Name, &TFont::SetName)
          .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, kPitchNames, fpDefault)
          .Int("Size", &TFont::Size, &TFont::SetSize)
          .SetOf("Style", &TFont::Style, &TFont::SetStyle, kStyleNames, TFontStyles{});
  return info;
}

int ScreenPixelsPerInch() {
  const HDC dc = CreateCompatibleDC(nullptr);
  const int density = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  if (dc) DeleteDC(dc);
  // Falls back to 96 when there is no DC or no usable density, so the divisions by it stay valid.
  return density > 0 ? density : 96;
}

// The default is 8 points: at 96 pixels per inch MulDiv(8, 96, 72) rounds 10.67 to 11, giving a
// height of -11.
TFont::TFont() : FPixelsPerInch(ScreenPixelsPerInch()), FHeight(-MulDiv(8, FPixelsPerInch, 72)) {}

void TFont::SetPixelsPerInch(int Value) {
  // Zero and negative values are ignored because Size divides by this. The height stays as it is,
  // so Size reads differently afterwards.
  if (Value > 0) FPixelsPerInch = Value;
}

void TFont::Assign(TPersistent* Source) {
  auto* font = dynamic_cast<TFont*>(Source);
  if (!font) {
    TPersistent::Assign(Source);
    return;
  }
  // Both comparisons must precede the copying, which makes the fields equal. FPixelsPerInch is not
  // copied, so the pixel height carries over but Size may differ.
  const bool logicalChange = FName != font->FName || FHeight != font->FHeight ||
                             FCharset != font->FCharset || FStyle != font->FStyle ||
                             FPitch != font->FPitch;
  const bool colorChange = FColor != font->FColor;
  FName = font->FName;
  FHeight = font->FHeight;
  FCharset = font->FCharset;
  FStyle = font->FStyle;
  FPitch = font->FPitch;
  FColor = font->FColor;
  if (logicalChange)
    HandleChanged();
  else if (colorChange)
    Changed();
}

void TFont::SetName(const AnsiString& Value) {
  if (FName == Value) return;
  FName = Value;
  HandleChanged();
}

void TFont::SetHeight(int Value) {
  if (FHeight == Value) return;
  FHeight = Value;
  HandleChanged();
}

int TFont::Size() const {
  // MulDiv rounds to nearest: height -11 at 96 gives -8.25, so size 8. A positive height yields a
  // negative size.
  return Negated(MulDiv(FHeight, 72, FPixelsPerInch));
}

void TFont::SetSize(int Value) {
  // Size 10 at 96 pixels per inch becomes height -13, which Size reads back as 9.75 rounded to 10.
  SetHeight(Negated(MulDiv(Value, FPixelsPerInch, 72)));
}

void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();  // the colour is the canvas's text colour, not part of the GDI font
}

void TFont::SetCharset(TFontCharset Value) {
  if (FCharset == Value) return;
  FCharset = Value;
  HandleChanged();
}

void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  HandleChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (FPitch == Value) return;
  FPitch = Value;
  HandleChanged();
}

HGDIOBJ TFont::CreateHandleObject() const {
  LOGFONTA lf{};
  // GDI takes a negative height as character height and a positive one as cell height, which
  // includes internal leading.
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = FCharset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = PitchBits(FPitch);
  // Copies at most LF_FACESIZE - 1 bytes into the zeroed structure, so the name stays terminated;
  // a longer one is cut.
  std::memcpy(lf.lfFaceName, FName.data(), std::min<std::size_t>(FName.size(), LF_FACESIZE - 1));
  return CreateFontIndirectA(&lf);
}
