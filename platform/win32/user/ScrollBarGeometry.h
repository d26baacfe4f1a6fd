// A scroll bar as pure geometry: arrows, track and thumb for given scroll values, what a point
// hits, and the position a dragged thumb stands for. Painting, mouse handling and tests share it.
#pragma once

#include <cstdint>

#include "win32/WinUser.h"

namespace win32::user {

enum class ScrollPart : std::uint8_t { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollValues {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
};

// SetScrollInfo's rules: max not below min, the page at most the range, the position within
// [min, max - (page - 1)].
ScrollValues Normalized(ScrollValues v);
// The highest position the values allow.
int MaxScrollPos(const ScrollValues& v);
// True when the range is larger than a page, i.e. there is something to scroll.
bool CanScroll(const ScrollValues& v);

struct ScrollBarLayout {
  bool vertical = true;
  RECT lineUp{};    // up or left arrow
  RECT lineDown{};  // down or right arrow
  RECT track{};     // between the arrows
  RECT thumb{};     // empty when the bar is disabled or cannot scroll or has no room for it
};

// Arrows are as long as the bar is thick (17) unless the bar is too short for two; the thumb is
// proportional to the page (at least kMinThumb), or SM_CYVTHUMB long without a page.
ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollValues& v,
                                bool enabled);
ScrollPart HitScrollBar(const ScrollBarLayout& layout, POINT p);
// The position a thumb starting at `thumbStart` (a coordinate along the bar) stands for.
int PositionForThumb(const ScrollBarLayout& layout, const ScrollValues& v, int thumbStart);

constexpr int kMinThumb = 8;

}  // namespace win32::user
