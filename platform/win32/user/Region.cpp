/*
 * Keeps a set of pixels as a list of disjoint rectangles and does set arithmetic on it. Add and
 * Subtract both cut rectangles apart with AppendDifference, then Coalesce joins neighbours again
 * to keep the list short. Disjointness is what the operations rely on: Add stores only the parts
 * of a rectangle that are not yet covered, and Intersection needs no check for overlaps. Edges are
 * half-open, with right and bottom outside, so rectangles that touch share no pixel.
 */
#include "win32/user/Region.h"

#include <algorithm>
#include <limits>

namespace win32::user {

namespace {

// Appends the parts of `a` outside `b` (at most four bands).
void AppendDifference(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  const RECT overlap = IntersectRects(a, b);
  if (IsEmptyRect(overlap)) {
    out.push_back(a);
    return;
  }
  // Top and bottom bands take the full width and the side bands only the overlap's height, so no
  // two share a pixel. Cutting {3,3,6,6} out of {0,0,10,10} gives {0,0,10,3}, {0,6,10,10},
  // {0,3,3,6} and {6,3,10,6}.
  if (a.top < overlap.top) out.push_back({a.left, a.top, a.right, overlap.top});
  if (overlap.bottom < a.bottom) out.push_back({a.left, overlap.bottom, a.right, a.bottom});
  if (a.left < overlap.left) out.push_back({a.left, overlap.top, overlap.left, overlap.bottom});
  if (overlap.right < a.right) out.push_back({overlap.right, overlap.top, a.right, overlap.bottom});
}

// Two disjoint rectangles that together form a rectangle.
bool Mergeable(const RECT& a, const RECT& b, RECT& merged) {
  if (a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left)) {
    merged = {std::min(a.left, b.left), a.top, std::max(a.right, b.right), a.bottom};
    return true;
  }
  if (a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top)) {
    merged = {a.left, std::min(a.top, b.top), a.right, std::max(a.bottom, b.bottom)};
    return true;
  }
  return false;
}

}  // namespace

bool IsEmptyRect(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

RECT IntersectRects(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}

// Coordinates stop at the ends of the LONG range rather than wrap (a window placed at the edge of
// the range, moved further).
RECT OffsetRectBy(RECT r, int dx, int dy) {
  // Adds in long long, since the LONG sum could overflow before the clamp sees it.
  const auto add = [](LONG v, int d) {
    return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(v) + d,
                                                   std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
  };
  return {add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
}

RECT BoundingRect(const RECT& a, const RECT& b) {
  // Lets callers start from {0,0,0,0} and grow; without this the box would stretch to the origin.
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Region::Region(const RECT& r) {
  if (!IsEmptyRect(r)) rects_.push_back(r);
}

RECT Region::Bounds() const {
  RECT b{0, 0, 0, 0};
  for (const RECT& r : rects_) b = BoundingRect(b, r);
  return b;
}

bool Region::Contains(POINT p) const {
  return std::any_of(rects_.begin(), rects_.end(), [p](const RECT& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
  });
}

void Region::Add(const RECT& r) {
  if (IsEmptyRect(r)) return;
  std::vector<RECT> pieces{r};
  for (const RECT& existing : rects_) {
    // Each stored rectangle cuts the new one further. Adding {5,0,15,10} to {0,0,10,10} leaves
    // {10,0,15,10}, which Coalesce joins into {0,0,15,10}; a rectangle already covered leaves
    // nothing and changes nothing.
    std::vector<RECT> next;
    for (const RECT& p : pieces) AppendDifference(p, existing, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  Coalesce();
  if (rects_.size() > kMaxPieces) rects_ = {Bounds()};
}

void Region::Add(const Region& other) {
  for (const RECT& r : other.rects_) Add(r);
}

void Region::Subtract(const RECT& r) {
  if (IsEmptyRect(r) || rects_.empty()) return;
  std::vector<RECT> next;
  for (const RECT& existing : rects_) AppendDifference(existing, r, next);
  rects_.swap(next);
  Coalesce();
}

void Region::Subtract(const Region& other) {
  for (const RECT& r : other.rects_) Subtract(r);
}

void Region::Intersect(const RECT& clip) {
  std::vector<RECT> next;
  for (const RECT& r : rects_) {
    const RECT piece = IntersectRects(r, clip);
    if (!IsEmptyRect(piece)) next.push_back(piece);
  }
  rects_.swap(next);
}

Region Region::Intersection(const Region& other) const {
  Region out;
  for (const RECT& a : rects_) {
    for (const RECT& b : other.rects_) {
      const RECT piece = IntersectRects(a, b);
      if (!IsEmptyRect(piece))
        out.rects_.push_back(piece);  // pieces of disjoint sets stay disjoint
    }
  }
  out.Coalesce();
  return out;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = OffsetRectBy(r, dx, dy);
}

void Region::Coalesce() {
  bool merged = true;
  // Starts over after each merge, because the larger rectangle may now fit one that was passed:
  // {0,0,5,5} and {5,0,10,5} become {0,0,10,5}, which then joins {0,5,10,10}. Every merge removes
  // a rectangle, so the loop ends.
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects_.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        RECT m;
        if (Mergeable(rects_[i], rects_[j], m)) {
          rects_[i] = m;
          rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
}

}  // namespace win32::user
