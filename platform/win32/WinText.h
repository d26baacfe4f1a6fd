// Text: fonts, metrics, TextOut, ExtTextOut and DrawText. 8-bit strings are decoded by the
// code page of the selected font's character set.
#pragma once

#include "win32/WinDef.h"

// Describes fonts and declares the calls that measure and draw 8-bit text. A LOGFONT becomes an
// HFONT, SelectObject puts that into a device context, and the metric, extent and output calls
// then work with the font selected there. The unsuffixed names are macros for the ...A functions.
constexpr int LF_FACESIZE = 32;

// Weights.
constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
               FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
               SHIFTJIS_CHARSET = 128, HANGUL_CHARSET = 129, JOHAB_CHARSET = 130,
               GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161,
               TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177,
               ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204,
               THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255;

// Pitch and family, precision, quality.
constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
// The family sits in the high four bits and the pitch in the low ones, so both share
// lfPitchAndFamily: FF_SWISS | VARIABLE_PITCH is 0x22.
constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30,
               FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
constexpr BYTE OUT_DEFAULT_PRECIS = 0, CLIP_DEFAULT_PRECIS = 0, DEFAULT_QUALITY = 0,
               ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;

struct LOGFONTA {
  // A point size becomes an em height as -(points * dpi / 72): 9 points at 96 dpi gives -12.
  LONG lfHeight;  // < 0: character (em) height; > 0: cell height; 0: default
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  // A zeroed structure asks for ANSI_CHARSET (0), not DEFAULT_CHARSET (1).
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;

struct TEXTMETRICA {
  // Equals tmAscent + tmDescent and includes the internal leading; external leading is extra, so
  // lines are spaced by tmHeight + tmExternalLeading.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  // The lowest bit is set for a variable-pitch font, the reverse of what FIXED_PITCH (1) suggests.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;

// DrawText formats.
constexpr UINT DT_TOP = 0x00000, DT_LEFT = 0x00000, DT_CENTER = 0x00001, DT_RIGHT = 0x00002,
               DT_VCENTER = 0x00004, DT_BOTTOM = 0x00008, DT_WORDBREAK = 0x00010,
               DT_SINGLELINE = 0x00020, DT_EXPANDTABS = 0x00040, DT_TABSTOP = 0x00080,
               DT_NOCLIP = 0x00100, DT_EXTERNALLEADING = 0x00200, DT_CALCRECT = 0x00400,
               DT_NOPREFIX = 0x00800, DT_INTERNAL = 0x01000, DT_EDITCONTROL = 0x02000,
               DT_PATH_ELLIPSIS = 0x04000, DT_END_ELLIPSIS = 0x08000, DT_MODIFYSTRING = 0x10000,
               DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000,
               DT_NOFULLWIDTHCHARBREAK = 0x80000, DT_HIDEPREFIX = 0x100000,
               DT_PREFIXONLY = 0x200000;

// The caller owns the font and frees it with DeleteObject, after selecting it out of any device
// context.
HFONT CreateFontIndirectA(const LOGFONTA* lf);
#define CreateFontIndirect CreateFontIndirectA
// The parameters follow the field order of LOGFONTA.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
#define CreateFont CreateFontA
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
#define GetTextMetrics GetTextMetricsA
// The count is in bytes, so the text needs no terminating NUL.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32A
int GetTextFaceA(HDC dc, int count, LPSTR face);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
// Being a macro, this also renames a class's own TextOut wherever the header is included.
#define TextOut TextOutA
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                 const INT* dx);
#define ExtTextOut ExtTextOutA
// With DT_CALCRECT nothing is drawn and rc is resized to fit the text; DT_VCENTER and DT_BOTTOM
// need DT_SINGLELINE.
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rc, UINT format);
#define DrawText DrawTextA

// The code page that 8-bit text in the given character set is decoded with.
UINT CharsetToCodePage(BYTE charset);
