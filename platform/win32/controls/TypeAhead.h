// Type-ahead search: characters typed in quick succession build a prefix, and the caret goes
// to the next item that starts with it (case-insensitive).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/WinDef.h"

namespace win32::controls {

class TypeAhead {
 public:
  // Characters further apart than this start a new prefix.
  static constexpr DWORD kTimeoutMs = 1000;

  // Adds a byte typed at `time` (message time, ms) and returns the prefix to look for. Under
  // UTF-8 (`utf8`) a character comes as several bytes, one WM_CHAR each: until its last byte
  // arrives the answer is empty, and nothing is looked for. A byte that cannot continue or start
  // a character is dropped.
  std::string_view Add(char c, DWORD time, bool utf8 = false);
  void Reset() {
    prefix_.clear();
    pending_.clear();
  }
  // Whether a character typed at `time` would extend the current prefix.
  bool Continues(DWORD time) const { return !prefix_.empty() && time - last_ <= kTimeoutMs; }

 private:
  std::string prefix_;
  std::string pending_;  // the bytes so far of a UTF-8 character
  DWORD last_ = 0;
};

// Finds the first item after `start` (wrapping around; -1 searches from the top) whose text
// starts with `prefix`, case-insensitively; -1 when none does. LB_FINDSTRING's contract.
using PrefixSearch = std::function<int(int start, std::string_view prefix)>;

// The item type-ahead moves to from `caret`, or -1. A one-character prefix looks from the item
// after the caret, so pressing a letter again cycles through the items starting with it; a
// longer prefix looks from the caret itself, so the current item stays while it still matches.
// Repeating one letter ("aaa") that no item starts with cycles like the single letter. Letters
// are whole characters: UTF-8 sequences when `utf8`.
int TypeAheadTarget(std::string_view prefix, int caret, const PrefixSearch& find,
                    bool utf8 = false);

}  // namespace win32::controls
