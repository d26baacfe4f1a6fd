// An icon as a window-system icon picture: straight-alpha ARGB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/WinDef.h"

namespace win32::sdl {

struct IconPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, top-down rows

  bool Empty() const { return argb.empty(); }
};

// Icons with an alpha channel keep it; the others are opaque where the mask is black and clear
// where it is white (pixels the mask would invert are left clear too). Empty for a null, stale
// or wrong-kind handle.
IconPixels IconToArgb(HICON icon);

}  // namespace win32::sdl
