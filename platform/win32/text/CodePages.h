// 8-bit code pages: the byte-to-Unicode tables that text in each character set is decoded with.
#pragma once

#include <array>

#include "win32/WinText.h"

namespace win32::text {

// One code point per byte value. All supported pages are single-byte and within the BMP.
using ByteTable = std::array<char16_t, 256>;

// The table for a code page number; pages without a table of their own (the double-byte East
// Asian ones included) decode as 1252.
const ByteTable& ByteTableForCodePage(UINT codePage);

// The table 8-bit text in `charset` is decoded with. SYMBOL_CHARSET maps byte b to U+F000 + b,
// the private-use range symbol fonts use; the glyph lookup falls back to b itself.
const ByteTable& ByteTableForCharset(BYTE charset);

// The symbol range start: code points U+F000..U+F0FF come from SYMBOL_CHARSET bytes.
constexpr char32_t kSymbolBase = 0xF000;

}  // namespace win32::text
