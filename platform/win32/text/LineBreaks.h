// Where UTF-8 text may be cut: the line-break opportunities of the Unicode line breaking
// algorithm (libunibreak; Thai words from libthai's dictionary, since Thai is written without
// spaces between words) and the boundaries of grapheme clusters, the characters a reader sees.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace win32::text {

// Flags for the position before a byte.
enum BreakFlag : std::uint8_t {
  kClusterStart = 1,  // a grapheme cluster starts here: text may be cut here
  kLineBreak = 2,     // a line may end before this byte
};

// One entry per byte of `utf8`, for the position before it; the bytes inside a character, and
// the first byte, carry neither flag (the end of the text is a boundary of both kinds).
// Malformed bytes are clusters of their own. `out` is reused.
void FindBreaks(std::string_view utf8, std::vector<std::uint8_t>& out);

}  // namespace win32::text
