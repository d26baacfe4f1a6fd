// Sets of pixels kept as disjoint rectangles: update regions and the visible parts of windows.
#pragma once

#include <vector>

#include "win32/WinDef.h"

namespace win32::user {

bool IsEmptyRect(const RECT& r);
RECT IntersectRects(const RECT& a, const RECT& b);  // empty rects come back as {0,0,0,0}
RECT OffsetRectBy(RECT r, int dx, int dy);
RECT BoundingRect(const RECT& a, const RECT& b);  // an empty operand is ignored

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);

  bool IsEmpty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;
  bool Contains(POINT p) const;

  // Adding keeps at most kMaxPieces rectangles; past that the region becomes its bounding box,
  // which only ever repaints more. Subtracting and intersecting stay exact.
  void Add(const RECT& r);
  void Add(const Region& other);
  void Subtract(const RECT& r);
  void Subtract(const Region& other);
  void Intersect(const RECT& r);
  Region Intersection(const Region& other) const;
  void Offset(int dx, int dy);
  void Clear() { rects_.clear(); }

  static constexpr std::size_t kMaxPieces = 32;

 private:
  void Coalesce();
  std::vector<RECT> rects_;
};

}  // namespace win32::user
