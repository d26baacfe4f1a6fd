/*
 * Measures how many pixels SDL gives one window unit, from the widths alone, and converts lengths
 * with that ratio.
 */
#include "host/sdl/PixelRatio.h"

#include <SDL.h>

#include <cmath>

namespace win32::sdl {

double PixelRatioOf(SDL_Window* window) {
  int w = 0, h = 0, pw = 0, ph = 0;
  if (!window) return 1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (w <= 0 || pw <= 0) return 1;
  return static_cast<double>(pw) / w;
}

double DisplayPixelRatio() {
  // Large enough that a fraction of a scale shows in the pixel count.
  constexpr int kUnits = 400;
  SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kUnits,
                                       kUnits, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed creation leaves a null probe, for which PixelRatioOf answers 1.
  const double ratio = PixelRatioOf(probe);
  if (probe) SDL_DestroyWindow(probe);
  return ratio;
}

// At ratio 1.5, 100 pixels become 67 units and those become 101 pixels, so a round trip can change
// a length.
int ToUnits(LONG pixels, double ratio) {
  return ratio == 1 ? static_cast<int>(pixels) : static_cast<int>(std::lround(pixels / ratio));
}

LONG ToPixels(int units, double ratio) {
  return ratio == 1 ? units : static_cast<LONG>(std::lround(units * ratio));
}

}  // namespace win32::sdl
