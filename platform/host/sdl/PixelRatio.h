// Wayland sizes windows in units of the desktop's scale, not in pixels: at 200 % a window of
// 400 x 300 units has 800 x 600 pixels. The window layer works in pixels (its density already
// holds the scale), so the host converts at its edge: sizes and positions it gives SDL go down by
// the ratio, pointer positions SDL reports go up by it. On X11 the ratio is 1.
#pragma once

#include "win32/WinDef.h"

struct SDL_Window;

namespace win32::sdl {

// Pixels per SDL unit of `window` (its size in pixels over its size); 1 when SDL cannot say.
// Whole numbers at the compositor's whole scales, fractions where it scales by fractions.
double PixelRatioOf(SDL_Window* window);
// The ratio a new window gets on this display, measured on a hidden window made for it (SDL
// gives a window the largest scale of the outputs before the window is shown on one).
double DisplayPixelRatio();

// A length of `pixels` in SDL units, rounded to the nearest, and back.
int ToUnits(LONG pixels, double ratio);
LONG ToPixels(int units, double ratio);

}  // namespace win32::sdl
