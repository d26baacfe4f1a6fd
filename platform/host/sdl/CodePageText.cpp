#include "host/sdl/CodePageText.h"

#include <optional>

#include "win32/text/CodePages.h"

namespace win32::sdl {

namespace {

struct Decoded {
  std::optional<char32_t> codePoint;  // none: malformed
  std::size_t length;
};

// One character from the front of `s` (not empty). Overlong forms, surrogates and values past
// U+10FFFF are malformed; a malformed sequence consumes one byte.
Decoded DecodeOne(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {std::nullopt, 1};
  }
  if (s.size() < length) return {std::nullopt, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(s[i]);
    if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
    value = (value << 6) | (next & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return {std::nullopt, 1};
  return {value, length};
}

std::optional<unsigned char> ByteFor(const text::ByteTable& table, char32_t codePoint) {
  for (std::size_t b = 0; b < table.size(); ++b)
    if (table[b] == codePoint) return static_cast<unsigned char>(b);
  return std::nullopt;
}

}  // namespace

std::string Utf8ToCodePage(std::string_view utf8, UINT codePage) {
  const text::ByteTable& table = text::ByteTableForCodePage(codePage);
  std::string out;
  while (!utf8.empty()) {
    const Decoded d = DecodeOne(utf8);
    utf8.remove_prefix(d.length);
    const std::optional<unsigned char> byte =
        d.codePoint ? ByteFor(table, *d.codePoint) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

}  // namespace win32::sdl
