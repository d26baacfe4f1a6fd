// Rectangles: sizes and construction without integer overflow.
#include "base/Saturate.h"
#include "vcl/Graphics.h"

using zest::SaturateInt;

// Widening Right first makes the subtraction 64-bit: Right 2000000000 and Left -2000000000 give
// exactly 4000000000, which SaturateInt then brings back to an int.
int TRect::Width() const {
  return SaturateInt(std::int64_t{Right} - Left);
}

int TRect::Height() const {
  return SaturateInt(std::int64_t{Bottom} - Top);
}

TRect Bounds(int Left, int Top, int Width, int Height) {
  return {Left, Top, SaturateInt(std::int64_t{Left} + Width),
          SaturateInt(std::int64_t{Top} + Height)};
}
