/*
 * Passes typed text on to the text layer's own converter.
 */
#include "host/sdl/CodePageText.h"

#include "win32/text/CodePages.h"

namespace win32::sdl {

std::string Utf8ToCodePage(std::string_view utf8, UINT codePage) {
  return text::Utf8ToAnsi(utf8, codePage);
}

}  // namespace win32::sdl
