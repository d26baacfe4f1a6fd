// Icon and cursor files (.ico, .cur): reading, writing, and choosing an image by size.
//
// Each image is a DIB whose stored height counts its colour rows and then a 1-bit AND mask, or
// an embedded PNG. The image's own header is trusted, not the directory's width, height and
// colour fields. Alpha follows the documented icon rules:
//  - 32 bits with some non-zero alpha byte: that alpha is used (hasAlpha true);
//  - 32 bits whose alpha bytes are all zero (0RGB), and 1 to 24 bits: the AND mask decides,
//    mask 1 -> alpha 0, mask 0 -> alpha 255 (hasAlpha false);
//  - PNG: its own alpha (hasAlpha true); the mask is derived from it.
// A DIB image must carry its mask even when it has alpha. Entries must lie after the directory
// and inside the file, and their sizes together cannot exceed the file.
// A derived mask marks a pixel transparent when its alpha is below 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Image.h"

namespace imaging {

struct IconImage {
  Image image;
  std::vector<std::uint8_t> andMask{};  // one byte per pixel, 1 = transparent, top-down
  int bitCount = 32;
  bool hasAlpha = true;
  std::vector<std::uint32_t> palette{};  // 1 to 8 bits: the colour table, 0xFFRRGGBB
};

Result<std::vector<IconImage>> ReadIco(std::span<const std::uint8_t> file);

// Writes an icon file of DIB images, each at its own bitCount:
//  32: colour and alpha; with hasAlpha false, 0RGB (alpha bytes zero) so that the mask decides;
//  24: colour;
//  1, 4, 8: indices of the nearest colours in `palette`, or, when it is empty, in black and
//     white (1 bit) or the standard 16 colours (4 and 8 bits).
// The mask is `andMask` (any non-zero byte = transparent), or derived from alpha when empty.
// Masked pixels are stored black, except in 32-bit images with hasAlpha, so that drawing through
// the mask leaves the background untouched.
// Returns an empty vector when something cannot be written: no images, an invalid image, a side
// over 256, a mask of the wrong size, an unsupported depth, a palette too large for its depth.
std::vector<std::uint8_t> WriteIco(const std::vector<IconImage>& images);

// The standard 16 colours (0xFFRRGGBB) in colour-index order: black, maroon, green, olive, navy,
// purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white.
std::span<const std::uint32_t, 16> StandardPalette16();

// The best image for a requested size: an exact match first, then the largest, then the deepest.
Result<std::size_t> PickIcon(const std::vector<IconImage>& images, int width, int height);

}  // namespace imaging
