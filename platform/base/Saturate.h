#pragma once

// Sizes and offsets that come from outside (a stored form, a message, a program's property
// writer) are brought into range once, where they enter; the sums made with them afterwards
// stop at the ends of the int range instead of wrapping around (which would be undefined).
//
//   FBorderWidth = zest::ClampInt(Value, 0, zest::kCoordLimit);
//   r.top = zest::SaturatedSum(r.top, HeaderHeight);
//
// Header only, so every layer, down to the window layer's rectangle helpers, can use it.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zest {

// How far a position or a size from outside goes either way: a few of them summed, doubled or
// inset by one another still fit an int.
inline constexpr int kCoordLimit = 1 << 28;

// Value within [Low, High]; Low must not be above High.
constexpr int ClampInt(std::int64_t Value, int Low, int High) {
  return static_cast<int>(std::clamp<std::int64_t>(Value, Low, High));
}

// Value as an int, stopped at the ends of the int range.
constexpr int SaturateInt(std::int64_t Value) {
  return ClampInt(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// A + B + C as an int, stopped at the ends of the int range. The terms are ints or small
// multiples of them, so their 64-bit sum cannot itself wrap.
constexpr int SaturatedSum(std::int64_t A, std::int64_t B, std::int64_t C = 0) {
  return SaturateInt(A + B + C);
}

}  // namespace zest
