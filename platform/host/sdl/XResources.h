// What the desktop tells X clients through the server's resource database (the
// RESOURCE_MANAGER property that xrdb and desktop environments write).
#pragma once

#include <string>

namespace win32::sdl {

// The value of the Xft.dpi resource on the display named by DISPLAY: the density the desktop's
// scale setting asks text and pictures to be drawn at. Empty when there is no display, no
// resource database or no such resource.
std::string XftDpiResource();

}  // namespace win32::sdl
