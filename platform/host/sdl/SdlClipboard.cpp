// The display's clipboard through SDL: on X11 the CLIPBOARD selection, which SDL serves to other
// programs while the loop waits for events, and asks its owner for when read.
#include <SDL.h>

#include "host/sdl/SdlHost.h"

namespace win32::sdl {

std::string SdlHost::ClipboardText() {
  char* text = SDL_GetClipboardText();  // "" (never null) when empty or on failure
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void SdlHost::SetClipboardText(const std::string& utf8) {
  SDL_SetClipboardText(utf8.c_str());
}

}  // namespace win32::sdl
