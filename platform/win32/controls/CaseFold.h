// Case-insensitive comparison of 8-bit item text, as list boxes and combo boxes search and sort
// it: letters of the font's code page compare equal to their other case.
#pragma once

#include <array>
#include <string_view>

#include "win32/WinDef.h"

namespace win32::controls {

class CaseFold {
 public:
  // Code pages 1250, 1251 and 1252 fold their own accented and Cyrillic letters; any other code
  // page folds ASCII letters only.
  explicit CaseFold(UINT codePage = 1252);

  unsigned char Fold(unsigned char c) const { return table_[c]; }
  bool StartsWith(std::string_view text, std::string_view prefix) const;
  bool Equal(std::string_view a, std::string_view b) const;
  // <0, 0, >0 like strcmp, on folded bytes.
  int Compare(std::string_view a, std::string_view b) const;

 private:
  std::array<unsigned char, 256> table_{};
};

}  // namespace win32::controls
