/*
 * Reads BMP files and bare DIBs into images, and writes images as 24- or 32-bit files. Both
 * readers have dib::ParseHeader check the header and colour table, then pass the bytes from the
 * first stored row on to DecodeBitmap; they differ in how they find that row. Both writers share
 * WriteBmp, which settles the sizes before appending the headers and rows in file order.
 */
#include "imaging/Bmp.h"

#include <cstdio>
#include <limits>
#include <string>

#include "imaging/ByteOrder.h"
#include "imaging/DibCodec.h"

namespace imaging {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

Error BmpError(const std::string& message) {
  return Error{"BMP: " + message};
}

Result<Image> DecodeBitmap(const dib::Header& header, std::span<const std::uint8_t> bits) {
  auto image = dib::DecodeColour(header, bits);
  if (!image) return BmpError(image.error);
  // Whether the fourth byte means alpha shows only in the whole image, so this follows decoding:
  // one non-zero alpha anywhere keeps all of them as stored.
  if (header.HasAlphaChannel() && !dib::AnyAlpha(*image)) dib::MakeOpaque(*image);
  return image;
}

std::vector<std::uint8_t> WriteBmp(const Image& image, int bitCount) {
  if (!image.IsValid()) return {};
  const std::uint64_t imageBytes =
      dib::RowStride(image.width, bitCount) * static_cast<std::uint64_t>(image.height);
  const std::uint64_t pixelOffset = kFileHeaderSize + 40;
  const std::uint64_t fileSize = pixelOffset + imageBytes;
  // The header's size field has 32 bits, so the sum is made in 64 and a larger file is refused
  // instead of wrapping. A 3 x 2 image at 24 bits has 12-byte rows: 54 + 24 = 78 bytes.
  if (fileSize > std::numeric_limits<std::uint32_t>::max()) return {};

  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(fileSize));
  out.push_back('B');
  out.push_back('M');
  AppendU32(out, static_cast<std::uint32_t>(fileSize));
  AppendU32(out, 0);  // reserved
  AppendU32(out, static_cast<std::uint32_t>(pixelOffset));
  dib::AppendInfoHeader(out, image.width, image.height, bitCount, 0,
                        static_cast<std::uint32_t>(imageBytes));
  dib::AppendDirectRows(out, image, bitCount);
  return out;
}

}  // namespace

Result<Image> ReadBmp(std::span<const std::uint8_t> file) {
  if (file.size() < 2) return BmpError("truncated file header");
  if (file[0] != 'B' || file[1] != 'M') {
    char message[64];
    std::snprintf(message, sizeof message, "not a BMP file: starts with 0x%02x 0x%02x", file[0],
                  file[1]);
    return BmpError(message);
  }
  if (file.size() < kFileHeaderSize) return BmpError("truncated file header");
  const std::uint32_t pixelOffset = LoadU32(file, 10);
  auto header = dib::ParseHeader(file.subspan(kFileHeaderSize), dib::Kind::kBitmap);
  if (!header) return BmpError(header.error);
  // tableEnd counts from the end of the file header, pixelOffset from the start of the file, hence
  // the added 14.
  if (pixelOffset < kFileHeaderSize + header->tableEnd) {
    return BmpError("pixel data offset " + std::to_string(pixelOffset) +
                    " lies inside the header or colour table");
  }
  // An offset equal to the file size passes and leaves no bits, which DecodeColour reports as
  // truncated pixel data.
  if (pixelOffset > file.size()) {
    return BmpError("pixel data offset " + std::to_string(pixelOffset) +
                    " lies outside the file of " + std::to_string(file.size()) + " bytes");
  }
  return DecodeBitmap(*header, file.subspan(pixelOffset));
}

Result<Image> ReadDib(std::span<const std::uint8_t> dib) {
  auto header = dib::ParseHeader(dib, dib::Kind::kBitmap);
  if (!header) return BmpError(header.error);
  return DecodeBitmap(*header, dib.subspan(header->tableEnd));
}

std::vector<std::uint8_t> WriteBmp24(const Image& image) {
  return WriteBmp(image, 24);
}

std::vector<std::uint8_t> WriteBmp32(const Image& image) {
  return WriteBmp(image, 32);
}

}  // namespace imaging
