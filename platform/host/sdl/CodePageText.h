// Typed text as the window layer receives it: WM_CHAR bytes in the program's 8-bit code page.
#pragma once

#include <string>
#include <string_view>

#include "win32/WinNls.h"

namespace win32::sdl {

// UTF-8 text in code page `codePage` (the program's by default; 1252 when the page has no table
// of its own). A character the page cannot hold, and each byte of a malformed sequence, becomes
// '?', as Windows does for text sent to an 8-bit window. Under UTF-8 the text stays as it is,
// each malformed byte '?'.
std::string Utf8ToCodePage(std::string_view utf8, UINT codePage = CP_ACP);

}  // namespace win32::sdl
