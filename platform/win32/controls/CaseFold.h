// Case-insensitive comparison of 8-bit item text, as list boxes and combo boxes search and sort
// it: letters of the font's code page compare equal to their other case. Under UTF-8 whole
// characters are compared, folded by FoldCase.
#pragma once

#include <array>
#include <string_view>

#include "win32/WinNls.h"

namespace win32::controls {

class CaseFold {
 public:
  // Code pages 1250, 1251 and 1252 fold their own accented and Cyrillic letters; UTF-8 (65001)
  // folds what FoldCase does; any other code page folds ASCII letters only.
  explicit CaseFold(UINT codePage = 1252);

  bool Utf8() const { return utf8_; }
  bool StartsWith(std::string_view text, std::string_view prefix) const;
  bool Equal(std::string_view a, std::string_view b) const;
  // <0, 0, >0 like strcmp, on folded bytes (on folded code points under UTF-8).
  int Compare(std::string_view a, std::string_view b) const;

 private:
  unsigned char Fold(unsigned char c) const { return table_[c]; }

  std::array<unsigned char, 256> table_{};
  bool utf8_ = false;
};

// The lower case of a capital letter of Latin (ASCII, Latin-1, Extended-A and Additional),
// Greek, Cyrillic and Armenian, and of the full-width Latin capitals; any other code point as
// it is. One to one, as list boxes compare: the sharp s and the dotless i keep their case.
char32_t FoldCase(char32_t c);

}  // namespace win32::controls
