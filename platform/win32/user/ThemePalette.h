#pragma once

// The themed look's colours (the flat light theme of common controls 6), by what they paint.
// The only place these values are written: frames, scroll bars and the built-in controls take
// them from here, and so do the tests that check their pixels. The classic look draws with
// the system colours (GetSysColor) instead.

#include "win32/WinDef.h"

namespace win32::theme {

// Faces
inline constexpr COLORREF kButtonFace = RGB(225, 225, 225);   // push buttons, a closed drop-down
inline constexpr COLORREF kPressedFace = RGB(204, 228, 247);  // a pushed button, an open drop-down
inline constexpr COLORREF kDisabledButtonFace = RGB(204, 204, 204);
inline constexpr COLORREF kCaptionFace = RGB(255, 255, 255);  // the caption bar and sizing frame
inline constexpr COLORREF kScrollTrack = RGB(240, 240, 240);  // scroll bar track, the size box
inline constexpr COLORREF kScrollThumb = RGB(205, 205, 205);

// Lines
inline constexpr COLORREF kButtonBorder = RGB(173, 173, 173);  // push buttons, the drop-down field
inline constexpr COLORREF kDisabledButtonBorder = RGB(191, 191, 191);
inline constexpr COLORREF kPressedBorder = RGB(0, 84, 153);
inline constexpr COLORREF kAccent = RGB(0, 120, 215);      // focus and default-button outline
inline constexpr COLORREF kCheckBorder = RGB(51, 51, 51);  // check and radio boxes, their mark
inline constexpr COLORREF kDisabledMark =
    RGB(204, 204, 204);  // check box border and mark, drop-down chevron
inline constexpr COLORREF kEdgeLine = RGB(130, 135, 144);  // client and static edges, thin frames
inline constexpr COLORREF kActiveFrameLine = RGB(100, 100, 100);
inline constexpr COLORREF kInactiveFrameLine = RGB(170, 170, 170);

// Glyphs and text
inline constexpr COLORREF kGlyph = RGB(96, 96, 96);  // scroll and drop-down arrows
inline constexpr COLORREF kDisabledGlyph = RGB(191, 191, 191);
// A pressed scroll arrow is drawn inverted: the glyph's colour behind a white glyph.
inline constexpr COLORREF kPressedArrowFace = kGlyph;
inline constexpr COLORREF kPressedArrowGlyph = RGB(255, 255, 255);
inline constexpr COLORREF kCaptionText = RGB(0, 0, 0);
inline constexpr COLORREF kInactiveCaptionText = RGB(153, 153, 153);

}  // namespace win32::theme
