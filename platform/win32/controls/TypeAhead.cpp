#include "win32/controls/TypeAhead.h"

#include <algorithm>

namespace win32::controls {

std::string_view TypeAhead::Add(char c, DWORD time) {
  if (!prefix_.empty() && time - last_ > kTimeoutMs) prefix_.clear();
  prefix_.push_back(c);
  last_ = time;
  return prefix_;
}

int TypeAheadTarget(std::string_view prefix, int caret, const PrefixSearch& find) {
  if (prefix.empty()) return -1;
  if (prefix.size() == 1) return find(caret, prefix);
  const int found = find(caret - 1, prefix);
  if (found >= 0) return found;
  const bool oneLetter =
      std::all_of(prefix.begin(), prefix.end(), [&](char c) { return c == prefix.front(); });
  return oneLetter ? find(caret, prefix.substr(0, 1)) : -1;
}

}  // namespace win32::controls
