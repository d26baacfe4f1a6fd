// BMP files and bare DIBs (a BMP without its 14-byte file header, as in icons and clipboard data).
//
// Reading accepts the 12-byte core header, BITMAPINFOHEADER and its V2 to V5 extensions; 1, 4,
// 8, 16, 24 and 32 bits per pixel; BI_RGB, and BI_BITFIELDS / BI_ALPHABITFIELDS for 16 and 32
// bits; bottom-up and top-down (negative height) rows. RLE, JPEG and PNG compression are
// refused. Decisions where files in the wild disagree:
//  - Alpha: the fourth byte of 32-bit BI_RGB pixels (or a bit-field alpha mask) is kept as
//    straight alpha only if some pixel has a non-zero value there; if all are zero the image
//    is opaque, since most writers leave that byte zero.
//  - A colour index outside the colour table makes the read fail; it is not clamped.
//  - The pixel data must be complete, including the padding of the last row, and must lie
//    after the colour table; bfSize and biSizeImage are not trusted.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Image.h"

namespace imaging {

Result<Image> ReadBmp(std::span<const std::uint8_t> file);
// The pixel rows follow the header, masks and colour table directly.
Result<Image> ReadDib(std::span<const std::uint8_t> dib);

// Complete BMP files with a BITMAPINFOHEADER, BI_RGB, bottom-up rows. WriteBmp32 stores each
// pixel's alpha in the fourth byte. Both return an empty vector for an invalid image.
std::vector<std::uint8_t> WriteBmp24(const Image& image);
std::vector<std::uint8_t> WriteBmp32(const Image& image);

}  // namespace imaging
