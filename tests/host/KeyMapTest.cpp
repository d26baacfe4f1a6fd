/*
 * Checks the two translations of an SDL key press: to a Windows virtual key code, and to the
 * control character it types. Both work on a plain SDL_Keysym built by Key, so no window or event
 * queue is involved. Printable keys yield a virtual key but no control text, because their
 * characters arrive separately as text input.
 */
#include <gtest/gtest.h>

#include "host/sdl/KeyMap.h"
#include "win32/WinUser.h"

namespace win32::sdl {
namespace {

// Leaving out the scancode makes the keycode alone decide the result. Rows that test the choice by
// position pass both, for instance Cyrillic 0x0444 on SDL_SCANCODE_A, which has to give 'A'.
SDL_Keysym Key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
               Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.scancode = scancode;
  // Carries lock states as well as held keys: KMOD_NUM is what turns keypad 7 from VK_HOME into
  // 0x67.
  k.mod = mod;
  return k;
}

// For letters and digits the keycode wins when it is itself a Latin letter or a digit, so an
// AZERTY "a" on the Q position is 'A'. Otherwise the position decides: the ampersand on the 1 key
// gives '1', and o-umlaut on the semicolon key gives 0xBA.
struct VkCase {
  const char* name;
  SDL_Keysym key;
  // Zero means that the key has no virtual key code.
  int vk;
};

// clang-format off
const VkCase kVkCases[] = {
    {"letter a", Key(SDLK_a, SDL_SCANCODE_A), 'A'},
    {"letter z with Shift", Key(SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT), 'Z'},
    {"AZERTY a on the Q key", Key(SDLK_a, SDL_SCANCODE_Q), 'A'},
    {"digit 0", Key(SDLK_0, SDL_SCANCODE_0), '0'},
    {"digit 9", Key(SDLK_9, SDL_SCANCODE_9), '9'},
    {"AZERTY digit row gives the digit", Key(SDLK_AMPERSAND, SDL_SCANCODE_1), '1'},
    {"Cyrillic letter by position", Key(0x0444, SDL_SCANCODE_A), 'A'},
    {"Greek letter by position", Key(0x03C9, SDL_SCANCODE_V), 'V'},
    {"left", Key(SDLK_LEFT), VK_LEFT},
    {"right", Key(SDLK_RIGHT), VK_RIGHT},
    {"up", Key(SDLK_UP), VK_UP},
    {"down", Key(SDLK_DOWN), VK_DOWN},
    {"home", Key(SDLK_HOME), VK_HOME},
    {"end", Key(SDLK_END), VK_END},
    {"page up", Key(SDLK_PAGEUP), VK_PRIOR},
    {"page down", Key(SDLK_PAGEDOWN), VK_NEXT},
    {"tab", Key(SDLK_TAB), VK_TAB},
    {"enter", Key(SDLK_RETURN), VK_RETURN},
    {"keypad enter", Key(SDLK_KP_ENTER), VK_RETURN},
    {"escape", Key(SDLK_ESCAPE), VK_ESCAPE},
    {"space", Key(SDLK_SPACE, SDL_SCANCODE_SPACE), VK_SPACE},
    {"backspace", Key(SDLK_BACKSPACE), VK_BACK},
    {"delete", Key(SDLK_DELETE), VK_DELETE},
    {"insert", Key(SDLK_INSERT), VK_INSERT},
    {"F1", Key(SDLK_F1), VK_F1},
    {"F4", Key(SDLK_F4), VK_F4},
    {"F10", Key(SDLK_F10), VK_F10},
    {"F12", Key(SDLK_F12), VK_F12},
    {"left shift", Key(SDLK_LSHIFT), VK_SHIFT},
    {"right shift", Key(SDLK_RSHIFT), VK_SHIFT},
    {"left ctrl", Key(SDLK_LCTRL), VK_CONTROL},
    {"right ctrl", Key(SDLK_RCTRL), VK_CONTROL},
    {"left alt", Key(SDLK_LALT), VK_MENU},
    {"right alt", Key(SDLK_RALT), VK_MENU},
    {"caps lock", Key(SDLK_CAPSLOCK), VK_CAPITAL},
    {"keypad 7 with Num Lock", Key(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM), 0x67},
    {"keypad 7 without Num Lock", Key(SDLK_KP_7, SDL_SCANCODE_KP_7), VK_HOME},
    {"keypad 2 without Num Lock", Key(SDLK_KP_2, SDL_SCANCODE_KP_2), VK_DOWN},
    {"keypad 5 without Num Lock", Key(SDLK_KP_5, SDL_SCANCODE_KP_5), VK_CLEAR},
    {"keypad period without Num Lock", Key(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD), VK_DELETE},
    {"semicolon by position", Key(SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON), 0xBA},
    {"German o-umlaut on the semicolon key", Key(0xF6, SDL_SCANCODE_SEMICOLON), 0xBA},
    {"minus", Key(SDLK_MINUS, SDL_SCANCODE_MINUS), 0xBD},
    {"key without a code", Key(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY), 0},
    {"nothing at all", Key(SDLK_UNKNOWN), 0},
};
// clang-format on

TEST(KeyMapTest, VirtualKeys) {
  for (const VkCase& c : kVkCases) EXPECT_EQ(VirtualKeyFor(c.key), c.vk) << c.name;
}

// An empty text means the key types no control character. Ctrl with a letter gives the letter's
// place in the alphabet, from a = 0x01 to z = 0x1a. Ctrl together with Alt is AltGr, so that press
// is left to text input.
struct TextCase {
  const char* name;
  SDL_Keysym key;
  const char* text;
};

// clang-format off
const TextCase kTextCases[] = {
    {"enter", Key(SDLK_RETURN), "\r"},
    {"keypad enter", Key(SDLK_KP_ENTER), "\r"},
    {"ctrl+enter", Key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL), "\n"},
    {"tab", Key(SDLK_TAB), "\t"},
    {"backspace", Key(SDLK_BACKSPACE), "\b"},
    {"ctrl+backspace", Key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_RCTRL), "\x7f"},
    {"escape", Key(SDLK_ESCAPE), "\x1b"},
    {"ctrl+a", Key(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), "\x01"},
    {"ctrl+z", Key(SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL), "\x1a"},
    {"ctrl+alt+a types text (AltGr)", Key(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL | KMOD_RALT), ""},
    {"plain letter comes as text input", Key(SDLK_a, SDL_SCANCODE_A), ""},
    {"space comes as text input", Key(SDLK_SPACE, SDL_SCANCODE_SPACE), ""},
    {"ctrl+digit types nothing", Key(SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL), ""},
    {"arrow types nothing", Key(SDLK_DOWN), ""},
};
// clang-format on

TEST(KeyMapTest, ControlText) {
  for (const TextCase& c : kTextCases) EXPECT_EQ(ControlTextFor(c.key), c.text) << c.name;
}

}  // namespace
}  // namespace win32::sdl
