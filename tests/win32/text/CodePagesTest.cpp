/*
 * Checks the step from a font's charset to a code page number, and the 256-entry tables that turn
 * one byte into one UTF-16 unit. Tables can be fetched by charset or by page number, and both
 * routes are used here. The expected values are spot checks in the upper half, plus the full ASCII
 * half of each page listed.
 */
#include "win32/text/CodePages.h"

#include <gtest/gtest.h>

namespace win32::text {
namespace {

TEST(CharsetToCodePage, MapsEveryDocumentedCharset) {
  const struct {
    BYTE charset;
    UINT codePage;
  } cases[] = {
      {ANSI_CHARSET, 1252},
      {DEFAULT_CHARSET, 1252},
      {SYMBOL_CHARSET, 42},
      {MAC_CHARSET, 10000},
      {SHIFTJIS_CHARSET, 932},
      {HANGUL_CHARSET, 949},
      {JOHAB_CHARSET, 1361},
      {GB2312_CHARSET, 936},
      {CHINESEBIG5_CHARSET, 950},
      {GREEK_CHARSET, 1253},
      {TURKISH_CHARSET, 1254},
      {VIETNAMESE_CHARSET, 1258},
      {HEBREW_CHARSET, 1255},
      {ARABIC_CHARSET, 1256},
      {BALTIC_CHARSET, 1257},
      {RUSSIAN_CHARSET, 1251},
      {THAI_CHARSET, 874},
      {EASTEUROPE_CHARSET, 1250},
      {OEM_CHARSET, 437},  // OEM pinned to the US OEM page
      {99, 1252},          // unknown: the ANSI page
  };
  // The charset is widened to int so that a failure prints a number, not a character.
  for (const auto& c : cases) EXPECT_EQ(CharsetToCodePage(c.charset), c.codePage) << int(c.charset);
}

// A byte its page leaves undefined decodes to the code point of the same value, as 0x81 does in
// 1252. Symbol bytes move to the private use area: 0x41 becomes 0xF000 + 0x41 = U+F041.
TEST(ByteTables, DecodeTheUpperHalfByCharset) {
  const struct {
    BYTE charset;
    unsigned char byte;
    char16_t expected;
  } cases[] = {
      {ANSI_CHARSET, 0x80, u'\u20AC'},       {ANSI_CHARSET, 0x9F, u'\u0178'},
      {ANSI_CHARSET, 0xC0, u'\u00C0'},       {ANSI_CHARSET, 0x81, u'\u0081'},  // undefined in 1252
      {RUSSIAN_CHARSET, 0xC0, u'\u0410'},    {RUSSIAN_CHARSET, 0xFF, u'\u044F'},
      {RUSSIAN_CHARSET, 0xA8, u'\u0401'},    {RUSSIAN_CHARSET, 0xB8, u'\u0451'},
      {RUSSIAN_CHARSET, 0x80, u'\u0402'},    {EASTEUROPE_CHARSET, 0x8A, u'\u0160'},
      {EASTEUROPE_CHARSET, 0xB9, u'\u0105'}, {GREEK_CHARSET, 0xC1, u'\u0391'},
      {TURKISH_CHARSET, 0xF0, u'\u011F'},    {HEBREW_CHARSET, 0xE0, u'\u05D0'},
      {ARABIC_CHARSET, 0xC7, u'\u0627'},     {BALTIC_CHARSET, 0xC0, u'\u0104'},
      {VIETNAMESE_CHARSET, 0xC3, u'\u0102'}, {THAI_CHARSET, 0xA1, u'\u0E01'},
      {OEM_CHARSET, 0x80, u'\u00C7'},        {OEM_CHARSET, 0xB0, u'\u2591'},
      {MAC_CHARSET, 0x80, u'\u00C4'},        {SYMBOL_CHARSET, 0x41, u'\uF041'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ByteTableForCharset(c.charset)[c.byte], c.expected)
        << "charset " << int(c.charset) << " byte " << int(c.byte);
}

TEST(ByteTables, KeepAsciiInEveryNonSymbolPage) {
  // Page 42 is left out because its table moves 0x41 to U+F041.
  for (UINT page :
       {437u, 874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 10000u}) {
    const ByteTable& table = ByteTableForCodePage(page);
    for (int b = 0; b < 128; ++b) ASSERT_EQ(table[b], char16_t(b)) << page << " byte " << b;
  }
}

}  // namespace
}  // namespace win32::text
