/*
 * Applies raster operations to rows of surface pixels and answers questions about the DC being
 * drawn on. PatternFill clips a logical rectangle into surface rectangles and sends each row to
 * ApplyRopRow. That function switches on the truth table: fills and copies go to the vector
 * kernels, other common operations to a simple loop, and the rest to a general evaluator.
 * RopFromBinary brings SetROP2 codes into the same table form, so both kinds of code share one
 * path.
 */
#include "win32/gdi/Raster.h"

#include <algorithm>
#include <cstring>

#include "win32/gdi/PixelRows.h"

namespace win32::gdi {

namespace {

// Any truth table, bit-parallel: the OR of the minterms whose result bit is set.
std::uint32_t Evaluate(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (int m = 0; m < 8; ++m) {
    if (!((table >> m) & 1)) continue;
    // Each set table bit adds one AND term, worked on all 32 bit positions at once. Table 0x88 has
    // bits 3 and 7 set, giving (~p & s & d) | (p & s & d), which is s & d.
    r |= ((m & 4) ? p : ~p) & ((m & 2) ? s : ~s) & ((m & 1) ? d : ~d);
  }
  return r;
}

// A null source reads as 0. The mask is applied after `f`, so inverting operations cannot leave
// bits in a masked-off top byte.
template <class F>
void ForEach(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t mask, F f) {
  for (int i = 0; i < n; ++i) dst[i] = f(src ? src[i] : 0u, dst[i]) & mask;
}

}  // namespace

// Codes outside the range are clamped to its ends. The source bit is ignored, so each binary
// result fills two table entries: R2_XORPEN (7) gives binary 6, which sets entries 1, 3, 4 and 6,
// making 0x5A.
Rop RopFromBinary(int rop2) {
  const int binary = std::clamp(rop2, R2_BLACK, R2_WHITE) - 1;
  std::uint8_t table = 0;
  for (int m = 0; m < 8; ++m) {
    const int p = (m >> 2) & 1, d = m & 1;
    if ((binary >> ((p << 1) | d)) & 1) table |= static_cast<std::uint8_t>(1u << m);
  }
  return Rop{table};
}

void ApplyRopRow(Rop rop, std::uint32_t pattern, const std::uint32_t* src, std::uint32_t* dst,
                 int n, std::uint32_t mask) {
  // A negative count would turn into a huge size in the casts below.
  if (n <= 0) return;
  const std::uint32_t p = pattern;
  switch (rop.table) {
    case 0xCC:  // SRCCOPY
      // Same-surface transfers that overlap come here from a copy (SourcePixels), so only a
      // row moved onto itself can meet its own pixels.
      if (mask == 0xFFFFFFFFu && src != dst) {
        std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(*dst));
        return;
      }
      PixelRows().copy(dst, src, static_cast<std::size_t>(n), mask);
      return;
    case 0xEE:
      return ForEach(src, dst, n, mask, [](std::uint32_t s, std::uint32_t d) { return s | d; });
    case 0x88:
      return ForEach(src, dst, n, mask, [](std::uint32_t s, std::uint32_t d) { return s & d; });
    case 0x66:
      return ForEach(src, dst, n, mask, [](std::uint32_t s, std::uint32_t d) { return s ^ d; });
    case 0x33:
      return ForEach(src, dst, n, mask, [](std::uint32_t s, std::uint32_t) { return ~s; });
    case 0x55:
      return ForEach(src, dst, n, mask, [](std::uint32_t, std::uint32_t d) { return ~d; });
    // The fill kernel takes no mask, so the pattern is masked beforehand.
    case 0xF0:
      PixelRows().fill(dst, static_cast<std::size_t>(n), p & mask);
      return;
    case 0x5A:
      return ForEach(src, dst, n, mask, [p](std::uint32_t, std::uint32_t d) { return p ^ d; });
    case 0x00:
      PixelRows().fill(dst, static_cast<std::size_t>(n), 0u);
      return;
    case 0xFF:
      PixelRows().fill(dst, static_cast<std::size_t>(n), mask);
      return;
    default: {
      const std::uint8_t table = rop.table;
      return ForEach(src, dst, n, mask, [table, p](std::uint32_t s, std::uint32_t d) {
        return Evaluate(table, p, s, d);
      });
    }
  }
}

bool KeepsAlpha(DCObject& dc) {
  if (!dc.memory) return false;
  const auto* bmp = Objects().Get<BitmapObject>(dc.attrs.bitmap);
  return bmp && bmp->dibSection && bmp->bitsPerPixel == 32;
}

bool IsMonochrome(DCObject& dc) {
  if (!dc.memory) return false;
  const auto* bmp = Objects().Get<BitmapObject>(dc.attrs.bitmap);
  return bmp && bmp->bitsPerPixel == 1;
}

// The top byte is ignored. 0x808080 sums to 384 and is light; 0x7F7F7F sums to 381 and is not.
bool IsLightPixel(std::uint32_t pixel) {
  const std::uint32_t sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  return sum >= 3 * 128;
}

// On failure both outputs are left untouched. A hollow brush still succeeds and sets `pattern`, so
// callers must test `hollow` before painting.
bool SelectedPattern(DCObject& dc, std::uint32_t& pattern, bool& hollow) {
  BrushObject brush;
  if (!ResolveBrush(static_cast<HBRUSH>(dc.attrs.brush), &dc, brush)) return false;
  pattern = ColorToPixel(brush.color);
  hollow = brush.hollow;
  return true;
}

// No source row is passed, so `rop` must not be one that reads it. The colour mask zeroes the top
// byte of every pixel written.
void PatternFill(DCObject& dc, const RECT& logical, Rop rop, std::uint32_t pattern) {
  Surface* target = TargetOf(dc);
  for (const RECT& r : VisibleParts(dc, logical)) {
    for (LONG y = r.top; y < r.bottom; ++y)
      ApplyRopRow(rop, pattern, nullptr, target->Row(y) + r.left, r.right - r.left, kColorMask);
  }
}

// Widened before adding, since two 32-bit origins can sum past the 32-bit range.
Offset SurfaceOffset(const DCObject& dc) {
  return {std::int64_t{dc.attrs.viewportOrg.x} + dc.deviceOrigin.x,
          std::int64_t{dc.attrs.viewportOrg.y} + dc.deviceOrigin.y};
}

}  // namespace win32::gdi
