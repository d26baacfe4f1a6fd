// How the program's code page (GetACP) is chosen, and a way for tests to choose it.
#pragma once

#include <string_view>

#include "win32/WinDef.h"

namespace win32::text {

// Where the choice comes from, in order of rank. Null or empty means not set.
struct CodePageSources {
  const char* override = nullptr;  // ZEST_CODEPAGE: a number
  std::string_view manifest;       // the manifest's text
  const char* lcAll = nullptr;
  const char* lcCtype = nullptr;
  const char* lang = nullptr;
};

// The code page the sources give. A page without a table (a double-byte one) gives 1252.
UINT ChooseProgramCodePage(const CodePageSources& sources);

// The ANSI code page of a locale name: POSIX ("ru_RU.KOI8-R", "C.UTF-8", "el_GR@euro") or the
// manifest's BCP 47 form ("ru-RU"). A UTF-8 locale gives 65001, another one the Windows ANSI page
// of its language; C, POSIX and languages without a page of their own give 1252.
UINT LocaleCodePage(std::string_view locale);

// Pins GetACP to `codePage` for the rest of the process, or until pinned again; 0 returns to the
// program's own choice. Test programs pin theirs, so that the machine's locale cannot change
// their results.
void PinProgramCodePage(UINT codePage);

// Pins GetACP for a scope and restores what was pinned before.
class ScopedProgramCodePage {
 public:
  explicit ScopedProgramCodePage(UINT codePage);
  ~ScopedProgramCodePage();
  ScopedProgramCodePage(const ScopedProgramCodePage&) = delete;
  ScopedProgramCodePage& operator=(const ScopedProgramCodePage&) = delete;

 private:
  UINT previous_;
};

}  // namespace win32::text
