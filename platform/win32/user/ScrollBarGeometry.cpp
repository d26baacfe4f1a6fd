/*
 * Turns scroll values into rectangles along one axis, and a dragged thumb's place back into a
 * position. Start, End and Segment hide the direction, so the same arithmetic serves vertical and
 * horizontal bars. LayoutScrollBar and PositionForThumb normalize the raw values first, and
 * HitScrollBar reads only the finished layout. The two conversions must keep using the same room
 * and span, or a thumb would jump when dragged. Nothing here keeps state.
 */
#include "win32/user/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

namespace win32::user {

namespace {

constexpr int kArrow = 17;
constexpr int kFixedThumb = 17;

bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Coordinates along the bar's axis.
LONG Start(const RECT& r, bool vertical) {
  return vertical ? r.top : r.left;
}
LONG End(const RECT& r, bool vertical) {
  return vertical ? r.bottom : r.right;
}

RECT Segment(const RECT& bar, bool vertical, LONG from, LONG to) {
  return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}

// Counted in 64 bits: the full int range holds 2^32 positions.
std::int64_t Range(const ScrollValues& v) {
  return std::int64_t{v.max} - v.min + 1;
}

int ThumbLength(const ScrollBarLayout& l, const ScrollValues& v) {
  const std::int64_t trackLen = End(l.track, l.vertical) - Start(l.track, l.vertical);
  if (v.page == 0) return kFixedThumb;
  return static_cast<int>(std::max<std::int64_t>(trackLen * v.page / Range(v), kMinThumb));
}

}  // namespace

ScrollValues Normalized(ScrollValues v) {
  // The order matters: Range needs max settled, and MaxScrollPos needs the page settled.
  v.max = std::max(v.max, v.min);
  v.page = static_cast<UINT>(std::min<std::int64_t>(v.page, Range(v)));
  v.pos = std::clamp(v.pos, v.min, MaxScrollPos(v));
  return v;
}

int MaxScrollPos(const ScrollValues& v) {
  const std::int64_t top =
      std::int64_t{v.max} - std::max<std::int64_t>(std::int64_t{v.page} - 1, 0);
  return static_cast<int>(std::max<std::int64_t>(top, v.min));
}

bool CanScroll(const ScrollValues& v) {
  return v.max > v.min && (v.page == 0 || std::int64_t{v.page} < Range(v));
}

ScrollBarLayout LayoutScrollBar(const RECT& bar, bool vertical, const ScrollValues& raw,
                                bool enabled) {
  const ScrollValues v = Normalized(raw);
  ScrollBarLayout l;
  l.vertical = vertical;
  const LONG start = Start(bar, vertical), end = std::max(End(bar, vertical), start);
  // A bar 20 long gets two arrows of 10 and an empty track.
  const LONG arrow = std::min<LONG>(kArrow, (end - start) / 2);
  l.lineUp = Segment(bar, vertical, start, start + arrow);
  l.lineDown = Segment(bar, vertical, end - arrow, end);
  l.track = Segment(bar, vertical, start + arrow, end - arrow);
  if (!enabled || !CanScroll(v)) return l;
  const std::int64_t trackLen = (end - arrow) - (start + arrow);
  const int thumbLen = ThumbLength(l, v);
  // A track shorter than the thumb shows none, and HitScrollBar then answers None between the
  // arrows.
  if (thumbLen > trackLen) return l;
  const std::int64_t span = std::int64_t{MaxScrollPos(v)} - v.min;
  const std::int64_t room = trackLen - thumbLen;
  // Rounded to the nearest pixel: room 150, span 91 and position 50 give (7500 + 45) / 91 = 82.
  const std::int64_t offset =
      span > 0 ? (room * (std::int64_t{v.pos} - v.min) + span / 2) / span : 0;
  const LONG thumbStart = start + arrow + static_cast<LONG>(offset);
  l.thumb = Segment(bar, vertical, thumbStart, thumbStart + thumbLen);
  return l;
}

ScrollPart HitScrollBar(const ScrollBarLayout& l, POINT p) {
  if (Contains(l.lineUp, p)) return ScrollPart::LineUp;
  if (Contains(l.lineDown, p)) return ScrollPart::LineDown;
  if (!Contains(l.track, p) || (l.thumb.left >= l.thumb.right)) return ScrollPart::None;
  if (Contains(l.thumb, p)) return ScrollPart::Thumb;
  const LONG along = l.vertical ? p.y : p.x;
  return along < Start(l.thumb, l.vertical) ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int PositionForThumb(const ScrollBarLayout& l, const ScrollValues& raw, int thumbStart) {
  const ScrollValues v = Normalized(raw);
  const std::int64_t thumbLen = End(l.thumb, l.vertical) - Start(l.thumb, l.vertical);
  const std::int64_t trackLen = End(l.track, l.vertical) - Start(l.track, l.vertical);
  const std::int64_t room = trackLen - thumbLen;
  if (thumbLen <= 0 || room <= 0) return v.pos;
  const std::int64_t offset =
      std::clamp<std::int64_t>(std::int64_t{thumbStart} - Start(l.track, l.vertical), 0, room);
  const std::int64_t span = std::int64_t{MaxScrollPos(v)} - v.min;
  // The way back, rounded too: offset 82 gives (82 * 91 + 75) / 150 = 50. At offset == room it
  // yields exactly the highest position.
  return static_cast<int>(v.min + (offset * span + room / 2) / room);
}

}  // namespace win32::user
