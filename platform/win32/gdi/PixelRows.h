// The loops every pixel of a paint ends in: solid fills, copies, coverage and premultiplied
// blends, coverage layering and nearest sampling, one row at a time. Each has a plain
// per-pixel version and 128- and 256-bit vector versions; the widest the CPU runs is chosen on
// first use. All versions give the same pixels, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win32::gdi {

enum class PixelPath : std::uint8_t {
  Plain,  // one pixel per step
  Sse2,   // four pixels per step (every x86-64 has it)
  Avx2,   // eight pixels per step, where the CPU has it
};

struct PixelRowKernels {
  // dst[i] = pixel.
  void (*fill)(std::uint32_t* dst, std::size_t n, std::uint32_t pixel);
  // dst[i] = src[i] & mask. `src` is `dst` or does not overlap it.
  void (*copy)(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t mask);
  // `color` (0x00RRGGBB) over dst through coverage a (0..255): each colour byte becomes
  // (c * a + d * (255 - a) + 127) / 255 and the top byte 0; where a is 0 the pixel stays as it was.
  void (*blendCoverage)(std::uint32_t* dst, const std::uint8_t* coverage, std::size_t n,
                        std::uint32_t color);
  // Premultiplied src over dst: (src[i] + dst[i] * (255 - alpha(src[i])) / 255) & mask, the
  // product rounded per byte as ScaleBytes does.
  void (*blendPremultiplied)(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                             std::uint32_t mask);
  // Coverage over coverage, as two layers of the same ink: 255 - (255 - d) * (255 - s) / 255,
  // rounded.
  void (*layerCoverage)(std::uint8_t* dst, const std::uint8_t* src, std::size_t n);
  // dst[i] = row[index[i]].
  void (*gather)(std::uint32_t* dst, const std::uint32_t* row, const std::int32_t* index,
                 std::size_t n);
};

// The kernels of the path in use.
const PixelRowKernels& PixelRows();

// The path in use, and the widest one this CPU runs.
PixelPath ActivePixelPath();
PixelPath FastestPixelPath();

// Makes every later paint run `path` (tests compare the paths' pixels); false, and nothing
// changes, when the CPU cannot run it.
bool UsePixelPath(PixelPath path);

// The kernels of one path, whether or not it is in use; null when the CPU cannot run it.
const PixelRowKernels* PixelRowsFor(PixelPath path);

}  // namespace win32::gdi
