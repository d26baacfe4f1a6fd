// Fonts and text metrics: CreateFont, GetTextMetrics, GetTextFace, GetTextExtentPoint32.
#include <algorithm>
#include <cstring>
#include <optional>

#include "win32/text/TextRun.h"

using namespace win32;
using namespace win32::text;

namespace {

// TEXTMETRIC.tmPitchAndFamily bits. TMPF_FIXED_PITCH set means a *variable* pitch font, as
// documented.
constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04;

// What DC-based text queries need: the DC and its realised font, or nothing.
std::optional<TextFont> ResolveFont(HDC hdc) {
  gdi::DCObject* dc = gdi::ResolveDC(hdc);
  if (!dc) return std::nullopt;
  TextFont f = FontOf(*dc);
  if (!f.font) return std::nullopt;
  return f;
}

}  // namespace

// Only stores a copy of the description: no face is looked up here, so an unknown face name does
// not make this fail.
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  return static_cast<HFONT>(gdi::Objects().Add(gdi::FontObject{*lf}));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The zeroed structure supplies the terminator: at most LF_FACESIZE - 1 characters are copied,
  // so the last byte stays NUL and a longer name is cut.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// Sizes come from the realised face, while weight, style flags, family and character set echo the
// LOGFONT asked for. On failure `*tm` is left untouched.
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* tm) {
  const std::optional<TextFont> f = ResolveFont(hdc);
  if (!f || !tm) return FALSE;
  const FontMetrics& m = f->font->Metrics();
  const LOGFONTA& lf = *f->logfont;
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  // A weight of 0 or less reads back as FW_NORMAL, and one above 1000 as 1000.
  tm->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000);
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // The family is the request's high four bits; the low bits describe the realised face. A request
  // with 0x20 there gives 0x27 for a variable pitch face and 0x26 for a fixed pitch one.
  tm->tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | TMPF_VECTOR |
                                           TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
  // DEFAULT_CHARSET is realised as the system's ANSI set.
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  return TRUE;
}

// The name is the realised face's ("DejaVu Sans" for "MS Shell Dlg"). The count returned
// includes the terminating NUL, with or without a buffer.
int GetTextFaceA(HDC hdc, int count, LPSTR face) {
  const std::optional<TextFont> f = ResolveFont(hdc);
  if (!f) return 0;
  const std::string& name = f->font->Family();
  if (!face) return static_cast<int>(name.size()) + 1;
  // Must precede the subtraction below, where a count of 0 would wrap to a huge size and defeat
  // the limit.
  if (count <= 0) return 0;
  // One byte is kept for the NUL: "DejaVu Sans" with a count of 5 stores "Deja" and returns 5,
  // whereas a null buffer returns 12.
  const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(count) - 1);
  std::memcpy(face, name.data(), copied);
  face[copied] = '\0';
  return static_cast<int>(copied) + 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  // `count` is in bytes, and -1 is refused rather than taken as "up to the NUL" as DrawTextA does.
  // Null text is accepted only with a count of 0.
  if (count < 0 || (!text && count > 0) || !size) return FALSE;
  const std::optional<TextFont> f = ResolveFont(hdc);
  if (!f) return FALSE;
  size->cx =
      MeasureRun(*f, std::string_view(text ? text : "", static_cast<std::size_t>(count)), {});
  // The height is the font's own, whatever the text, so an empty string still reports a full line.
  size->cy = f->font->Metrics().height;
  return TRUE;
}
