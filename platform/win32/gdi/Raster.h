// Raster operations shared by fills, lines and blits: ternary ROPs reduced to their truth table,
// applied a row at a time, and what a destination DC does with the pixel's top byte.
#pragma once

#include <cstdint>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/Geometry.h"

namespace win32::gdi {

// The colour bits of a pixel; the top byte is alpha only where KeepsAlpha() says so.
constexpr std::uint32_t kColorMask = 0x00FFFFFF;

// A raster operation as its truth table: bit (P << 2 | S << 1 | D) of `table` is the result for
// those pattern, source and destination bits. SetROP2 codes map onto the same form (no source).
struct Rop {
  std::uint8_t table = 0xCC;

  bool UsesSource() const { return (((table >> 2) ^ table) & 0x33) != 0; }
  bool UsesPattern() const { return (((table >> 4) ^ table) & 0x0F) != 0; }
  bool IsSourceCopy() const { return table == 0xCC; }
};

// The truth table sits in bits 16..23 of a documented ternary ROP code; the low word only
// describes how to compute it.
constexpr Rop RopFromTernary(DWORD rop) {
  return Rop{static_cast<std::uint8_t>((rop >> 16) & 0xFF)};
}

// SetROP2 codes 1..16 are a binary table (code - 1) indexed by (P << 1 | D).
Rop RopFromBinary(int rop2);

// dst[i] = rop(pattern, src[i], dst[i]) & mask for n pixels; `src` may be null when the ROP does
// not read it. `src` and `dst` must not overlap unless they are the same pointer.
void ApplyRopRow(Rop rop, std::uint32_t pattern, const std::uint32_t* src, std::uint32_t* dst,
                 int n, std::uint32_t mask);

// 32-bit DIB sections keep alpha in the top byte for copies and AlphaBlend; every other target
// holds 0 there.
bool KeepsAlpha(DCObject& dc);

// True when the DC draws on a bitmap created with 1 bit per pixel.
bool IsMonochrome(DCObject& dc);

// The mask a copy-like write into `dc` applies to source pixels.
inline std::uint32_t CopyMask(DCObject& dc) {
  return KeepsAlpha(dc) ? 0xFFFFFFFFu : kColorMask;
}

// Every byte of `p` times f / 255, rounded (f in 0..255): two bytes per multiply.
constexpr std::uint32_t ScaleBytes(std::uint32_t p, std::uint32_t f) {
  std::uint32_t rb = (p & 0x00FF00FF) * f + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FF) * f + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

// A monochrome pixel is set when its colour is at least half bright.
bool IsLightPixel(std::uint32_t pixel);

// The selected brush's pixel; false for an invalid brush. `hollow` tells that nothing is painted.
bool SelectedPattern(DCObject& dc, std::uint32_t& pattern, bool& hollow);

// Applies a ROP without a source over a logical rectangle (clipped).
void PatternFill(DCObject& dc, const RECT& logical, Rop rop, std::uint32_t pattern);

// The surface coordinate of logical (0, 0), unclamped.
struct Offset {
  std::int64_t x = 0;
  std::int64_t y = 0;
};
Offset SurfaceOffset(const DCObject& dc);

}  // namespace win32::gdi
