// Rectangles: sizes and construction without integer overflow.
#include <algorithm>
#include <limits>

#include "vcl/Graphics.h"

namespace {

int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

int TRect::Width() const {
  return Saturate(std::int64_t{Right} - Left);
}

int TRect::Height() const {
  return Saturate(std::int64_t{Bottom} - Top);
}

TRect Bounds(int Left, int Top, int Width, int Height) {
  return {Left, Top, Saturate(std::int64_t{Left} + Width), Saturate(std::int64_t{Top} + Height)};
}
