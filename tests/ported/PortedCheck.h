// What the ported programs under tests/ported share: a table row's check and the program's
// verdict. These programs are built as a user's program is (plain main, only <win32/Win32.h>,
// linked with zest_platform), so no test framework: each prints the rows that failed, with what
// it saw, and exits with the number of failures.
#pragma once

#include <cstdio>
#include <string>

namespace ported {

inline int& Failures() {
  static int failures = 0;
  return failures;
}

// One row of a table: `what` names the behaviour, `seen` says what the program observed.
inline void Check(bool ok, const std::string& what, const std::string& seen = {}) {
  if (ok) return;
  ++Failures();
  std::fprintf(stderr, "FAILED: %s%s%s\n", what.c_str(), seen.empty() ? "" : ": saw ",
               seen.c_str());
}

template <typename A, typename B>
void CheckEq(const A& actual, const B& expected, const std::string& what) {
  Check(actual == expected, what,
        std::to_string(actual) + ", expected " + std::to_string(expected));
}

// main's return value: 0 when every row held.
inline int Verdict(const char* program) {
  if (Failures() == 0) std::printf("%s: every row held\n", program);
  return Failures() > 255 ? 255 : Failures();
}

}  // namespace ported
