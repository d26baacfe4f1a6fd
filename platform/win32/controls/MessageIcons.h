// The message box icons, 32 x 32, drawn from shapes with 4 x 4 supersampling so their edges are
// antialiased: error (a red disc with a white X), warning (a yellow triangle with a black !),
// information (a blue disc with a white i) and question (a blue disc with a white ?).
#pragma once

#include <cstdint>
#include <vector>

#include "win32/Win32.h"
#include "win32/WinUser.h"

namespace win32::controls {

enum class MessageIcon : std::uint8_t { None, Error, Question, Warning, Information };

constexpr int kMessageIconSize = 32;

// The icon MB_ICONxxx in `type` asks for.
MessageIcon IconFor(UINT type);

// The icon's pixels, row by row from the top: premultiplied 0xAARRGGBB. The question mark's
// glyph is not part of them (it is text, see DrawMessageIcon).
std::vector<std::uint32_t> RenderMessageIcon(MessageIcon icon);

// Blends the icon over `dc` with its top-left corner at `at`.
void DrawMessageIcon(HDC dc, POINT at, MessageIcon icon);

}  // namespace win32::controls
