// 8-bit code pages: the byte-to-Unicode tables that text in each character set is decoded with,
// UTF-8, and the conversions every layer uses to read and write the program's 8-bit text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "win32/WinNls.h"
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

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether the platform can convert text in `codePage` (after CP_ACP and its kin are resolved).
bool HasCodePage(UINT codePage);
// CP_ACP and CP_THREAD_ACP as the program's code page, CP_OEMCP, CP_MACCP and CP_SYMBOL as their
// pages; any other number as itself.
UINT ResolveCodePage(UINT codePage);

// One character of 8-bit text.
struct CharAt {
  char32_t codePoint = 0;
  std::size_t length = 1;  // bytes; at least 1
  bool valid = true;       // false: a malformed UTF-8 byte, decoded as U+FFFD
};

// The UTF-8 character at text[at] (at < size). Overlong forms, surrogates, values past
// U+10FFFF, stray continuation bytes and sequences cut short are malformed: each of their bytes
// is a character of its own, U+FFFD.
CharAt DecodeUtf8At(std::string_view text, std::size_t at);

// How 8-bit text in one code page is read: through a byte table, or as UTF-8. Cheap to copy;
// the measuring and drawing loops keep one per run.
class AnsiDecoder {
 public:
  // `codePage` as given to the conversions (CP_ACP is the program's page).
  explicit AnsiDecoder(UINT codePage = CP_ACP);
  explicit AnsiDecoder(const ByteTable& table) : table_(&table) {}

  bool Utf8() const { return table_ == nullptr; }
  CharAt At(std::string_view text, std::size_t at) const {
    if (table_) return {(*table_)[static_cast<unsigned char>(text[at])], 1, true};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    return DecodeUtf8At(text, at);
  }

 private:
  const ByteTable* table_ = nullptr;  // null: UTF-8
};

// The program's 8-bit text (or text in `codePage`) as code points, and as UTF-8. This is the
// one place text is decoded before layout and drawing.
std::u32string DecodeAnsi(std::string_view text, UINT codePage = CP_ACP);
std::string AnsiToUtf8(std::string_view text, UINT codePage = CP_ACP);

// Appends `codePoint` in `codePage`; false, having appended `fallback`, when the page has no
// byte for it (a surrogate or a value past U+10FFFF has none in UTF-8 either).
bool AppendAnsi(std::string& out, char32_t codePoint, UINT codePage = CP_ACP, char fallback = '?');
// UTF-8 text in `codePage`: a character the page lacks, and each malformed byte, becomes '?', as
// Windows does for text given to an 8-bit program.
std::string Utf8ToAnsi(std::string_view utf8, UINT codePage = CP_ACP);

// The length of the character at text[at] in bytes (1 in a single-byte page).
std::size_t AnsiCharLength(std::string_view text, std::size_t at, UINT codePage = CP_ACP);
// The longest start of `text` of at most `limit` bytes that ends between characters: what a
// copy into a fixed buffer keeps, so that no character is cut in half.
std::size_t AnsiFitBytes(std::string_view text, std::size_t limit, UINT codePage = CP_ACP);

}  // namespace win32::text
