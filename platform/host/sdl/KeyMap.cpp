/*
 * Turns an SDL key press into a virtual-key code and, for keys that type a control character, into
 * that character. The code is sought first by the symbol the active layout gives the key, then by
 * the key's place on the keyboard; 0 means that nothing matched. The control text is chosen from
 * the same code, so both answers agree on which key was pressed.
 */
#include "host/sdl/KeyMap.h"

#include <utility>

#include "win32/WinUser.h"

namespace win32::sdl {

namespace {

// clang-format off
// Virtual-key codes the public header does not name.
constexpr int kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D,
              kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkSnapshot = 0x2C, kVkLeftWin = 0x5B,
              kVkRightWin = 0x5C, kVkApps = 0x5D, kVkNumLock = 0x90, kVkScroll = 0x91,
              kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
              kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB,
              kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE, kVkOem102 = 0xE2;

// Left and right Shift, Ctrl and Alt share one code each, while the two Windows keys keep their
// own. Keypad Enter counts as Return, so it types the same text too.
constexpr std::pair<SDL_Keycode, int> kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN},       {SDLK_KP_ENTER, VK_RETURN},   {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},       {SDLK_INSERT, VK_INSERT},     {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},             {SDLK_PAGEUP, VK_PRIOR},      {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LEFT, VK_LEFT},           {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},
    {SDLK_DOWN, VK_DOWN},           {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},           {SDLK_LGUI, kVkLeftWin},      {SDLK_RGUI, kVkRightWin},
    {SDLK_APPLICATION, kVkApps},    {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SCROLLLOCK, kVkScroll},   {SDLK_PAUSE, VK_PAUSE},       {SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_KP_DIVIDE, kVkDivide},    {SDLK_KP_MULTIPLY, kVkMultiply}, {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PLUS, kVkAdd},
};

// The keypad's digit keys double as navigation keys when Num Lock is off.
struct KeypadKey {
  SDL_Keycode key;
  int withNumLock;
  int withoutNumLock;
};
constexpr KeypadKey kKeypad[] = {
    {SDLK_KP_0, kVkNumpad0 + 0, VK_INSERT}, {SDLK_KP_1, kVkNumpad0 + 1, VK_END},
    {SDLK_KP_2, kVkNumpad0 + 2, VK_DOWN},   {SDLK_KP_3, kVkNumpad0 + 3, VK_NEXT},
    {SDLK_KP_4, kVkNumpad0 + 4, VK_LEFT},   {SDLK_KP_5, kVkNumpad0 + 5, VK_CLEAR},
    {SDLK_KP_6, kVkNumpad0 + 6, VK_RIGHT},  {SDLK_KP_7, kVkNumpad0 + 7, VK_HOME},
    {SDLK_KP_8, kVkNumpad0 + 8, VK_UP},     {SDLK_KP_9, kVkNumpad0 + 9, VK_PRIOR},
    {SDLK_KP_PERIOD, kVkDecimal, VK_DELETE},
};

// Punctuation keys by their place on the keyboard, named as on a US layout.
constexpr std::pair<SDL_Scancode, int> kPunctuation[] = {
    {SDL_SCANCODE_SEMICOLON, kVkOem1},     {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_COMMA, kVkOemComma},     {SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod},   {SDL_SCANCODE_SLASH, kVkOem2},
    {SDL_SCANCODE_GRAVE, kVkOem3},         {SDL_SCANCODE_LEFTBRACKET, kVkOem4},
    {SDL_SCANCODE_BACKSLASH, kVkOem5},     {SDL_SCANCODE_RIGHTBRACKET, kVkOem6},
    {SDL_SCANCODE_APOSTROPHE, kVkOem7},    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
};

// clang-format on

int FunctionKey(SDL_Keycode key) {
  // SDL numbers F1 to F12 and F13 to F24 in two separate runs, hence two ranges: F14 is VK_F1 + 12
  // + 1.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F1 + 12 + (key - SDLK_F13);
  return 0;
}

// Where the layout puts no Latin letter or digit on a key (Cyrillic, Greek...), the key's
// position decides, as the US layout would.
int KeyByPosition(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + (code - SDL_SCANCODE_A);
  // SDL's scancodes run from 1 to 9 with 0 after them, so 0 cannot be worked out from the same
  // base.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return '0';
  for (const auto& [scancode, vk] : kPunctuation)
    if (scancode == code) return vk;
  return 0;
}

}  // namespace

int VirtualKeyFor(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  // SDL names letter keys by their lower-case character, virtual keys by the upper-case one:
  // SDLK_c gives 'C'.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  for (const auto& [keycode, vk] : kNamedKeys)
    if (keycode == sym) return vk;
  // The Num Lock state comes from the event itself: keypad 7 is kVkNumpad0 + 7 with it on and
  // VK_HOME with it off.
  for (const KeypadKey& k : kKeypad)
    if (k.key == sym) return (key.mod & KMOD_NUM) ? k.withNumLock : k.withoutNumLock;
  if (const int f = FunctionKey(sym)) return f;
  // Comes last so that the layout wins wherever it names a key: on a French keyboard the key in
  // the US Q position sends SDLK_a and gives 'A', not 'Q'.
  return KeyByPosition(key.scancode);
}

std::string ControlTextFor(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  // Going through the virtual key lets Ctrl shortcuts work on a Cyrillic layout too: the key in
  // the C position gives 'C', and 'C' - 'A' + 1 is control code 3.
  const int vk = VirtualKeyFor(key);
  switch (vk) {
    case VK_RETURN:
      return ctrl ? "\n" : "\r";
    case VK_TAB:
      return "\t";
    case VK_BACK:
      return ctrl ? "\x7f" : "\b";
    case VK_ESCAPE:
      return "\x1b";
    default:
      break;
  }
  // Ctrl+letter types its control code; with Alt too (AltGr on many layouts) it types text.
  if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
    return std::string(1, static_cast<char>(vk - 'A' + 1));
  // Empty means that the key has no control text, as for plain letters, digits and arrows.
  return {};
}

}  // namespace win32::sdl
