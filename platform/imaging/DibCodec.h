// Device-independent bitmaps: the header, colour table and pixel rows shared by BMP files, bare
// DIBs and the images inside icons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Image.h"

namespace imaging::dib {

// biCompression values.
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;
inline constexpr std::uint32_t kBiRle4 = 2;
inline constexpr std::uint32_t kBiBitfields = 3;
inline constexpr std::uint32_t kBiJpeg = 4;
inline constexpr std::uint32_t kBiPng = 5;
inline constexpr std::uint32_t kBiAlphaBitfields = 6;

// An icon's stored height counts its colour rows and then its AND-mask rows.
enum class Kind { kBitmap, kIcon };

struct Header {
  std::uint32_t headerSize = 0;
  int width = 0;
  int height = 0;  // colour rows
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha of 16- and 32-bit pixels
  std::vector<std::uint32_t> palette;    // 0xFFRRGGBB, for 1-, 4- and 8-bit pixels
  std::size_t tableEnd = 0;              // offset just past the header, masks and colour table

  bool HasAlphaChannel() const { return masks[3] != 0; }
};

// Messages carry no format prefix; callers add "BMP: " or "ICO: ".
Result<Header> ParseHeader(std::span<const std::uint8_t> dib, Kind kind);

std::uint64_t RowStride(std::int64_t width, int bitCount);

// Decodes the colour rows that start at bits[0]. Alpha from 32-bit or bit-field pixels is kept
// as stored; all other pixels are opaque.
Result<Image> DecodeColour(const Header& header, std::span<const std::uint8_t> bits);

// Decodes the 1-bit AND rows that start at bits[0]: one byte per pixel, top-down, 1 = transparent.
Result<std::vector<std::uint8_t>> DecodeMask(const Header& header,
                                             std::span<const std::uint8_t> bits);

bool AnyAlpha(const Image& image);
void MakeOpaque(Image& image);

// Writing: a 40-byte BITMAPINFOHEADER, an optional colour table, then bottom-up rows padded to
// 4 bytes.
void AppendInfoHeader(std::vector<std::uint8_t>& out, int width, int storedHeight, int bitCount,
                      std::uint32_t colours, std::uint32_t imageBytes);
void AppendPalette(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> palette);
// 24- or 32-bit rows; 32-bit rows carry each pixel's alpha byte.
void AppendDirectRows(std::vector<std::uint8_t>& out, const Image& image, int bitCount);
// 1-, 4- or 8-bit rows of colour indices (or AND-mask bits), given top-down, width * height.
void AppendIndexedRows(std::vector<std::uint8_t>& out, int width, int height,
                       std::span<const std::uint8_t> indices, int bitCount);

}  // namespace imaging::dib
