// Hand-made BMP, DIB and ICO bytes for the reader tests and the fuzz seeds. Every field is set
// explicitly, so a test can make exactly the file it needs, valid or not.
#pragma once

#include <cstdint>
#include <vector>

namespace imaging::fixture {

struct DibSpec {
  std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: top-down
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;
  std::vector<std::uint32_t> masks{};    // after a 40-byte header, inside a longer one
  std::vector<std::uint32_t> palette{};  // 0x00RRGGBB
  std::vector<std::uint8_t> bits{};      // rows exactly as stored
};

std::vector<std::uint8_t> BuildDib(const DibSpec& spec);
// A BMP file whose pixel offset points just past the colour table.
std::vector<std::uint8_t> BuildBmp(const DibSpec& spec);
// Each row padded with zeros to a multiple of 4 bytes, in the order given.
std::vector<std::uint8_t> PadRows(const std::vector<std::vector<std::uint8_t>>& rows);
// An icon (type 1) or cursor (type 2) file holding `images` (DIBs or PNGs) in order.
std::vector<std::uint8_t> BuildIco(const std::vector<std::vector<std::uint8_t>>& images,
                                   std::uint16_t type = 1);

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

}  // namespace imaging::fixture
