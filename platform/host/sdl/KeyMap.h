// SDL keys in the window layer's terms: virtual-key codes and the control characters a key press
// types that SDL's text events leave out.
#pragma once

#include <SDL_keyboard.h>

#include <string>

namespace win32::sdl {

// The virtual-key code of a key, 0 for keys without one. Letters and digits follow the layout
// where it yields a Latin letter or a digit, and the key's position otherwise (as on a US
// keyboard); the keypad gives digits with Num Lock on and navigation keys with it off; the left
// and right modifier keys give the generic VK_SHIFT, VK_CONTROL and VK_MENU.
int VirtualKeyFor(const SDL_Keysym& key);

// The characters (WM_CHAR bytes) a key press types that SDL_TEXTINPUT never reports: "\r" for
// Enter, "\t", "\b", Escape, and Ctrl+letter control codes. Empty for every other key, whose
// printable text arrives as text input.
std::string ControlTextFor(const SDL_Keysym& key);

}  // namespace win32::sdl
