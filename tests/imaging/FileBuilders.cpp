/*
 * Assembles DIB, BMP and ICO files byte by byte from the values a test supplies, without checking
 * them, so contradictory files can be made too. BuildBmp puts a file header in front of what
 * BuildDib returns, and BuildIco packs finished images behind a directory. Sizes and offsets are
 * computed from the actual contents; PutU16 and PutU32 can overwrite them afterwards.
 */
#include "imaging/FileBuilders.h"

namespace imaging::fixture {

namespace {

// Writes the low bytes first and drops those above the given width: 0x1234 in two bytes becomes 34
// 12. A negative height cast to unsigned keeps its two's complement form, so -2 becomes FE FF FF
// FF.
void Append(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> BuildDib(const DibSpec& spec) {
  std::vector<std::uint8_t> out;
  Append(out, spec.headerSize, 4);
  const bool core = spec.headerSize == 12;
  if (core) {
    Append(out, static_cast<std::uint32_t>(spec.width), 2);
    Append(out, static_cast<std::uint32_t>(spec.height), 2);
    Append(out, 1, 2);
    Append(out, spec.bitCount, 2);
  } else {
    Append(out, static_cast<std::uint32_t>(spec.width), 4);
    Append(out, static_cast<std::uint32_t>(spec.height), 4);
    Append(out, 1, 2);
    Append(out, spec.bitCount, 2);
    Append(out, spec.compression, 4);
    Append(out, static_cast<std::uint32_t>(spec.bits.size()), 4);
    Append(out, 2835, 4);
    Append(out, 2835, 4);
    Append(out, spec.coloursUsed, 4);
    Append(out, 0, 4);
    if (spec.headerSize > 40) {
      // Stops where the header ends: 52 bytes have room for three masks, 56 or more for four.
      // Masks not supplied are written as 0.
      for (std::size_t i = 0; i < 4 && 40 + 4 * i < spec.headerSize; ++i) {
        Append(out, i < spec.masks.size() ? spec.masks[i] : 0, 4);
      }
      out.resize(spec.headerSize, 0);
    } else {
      // Writes just the masks given, so a short list yields a file with its masks cut off.
      for (const std::uint32_t mask : spec.masks) Append(out, mask, 4);
    }
  }
  // Low byte first turns 0x00RRGGBB into blue, green, red; the 12-byte header's table has no
  // fourth byte.
  for (const std::uint32_t colour : spec.palette) Append(out, colour, core ? 3 : 4);
  out.insert(out.end(), spec.bits.begin(), spec.bits.end());
  return out;
}

std::vector<std::uint8_t> BuildBmp(const DibSpec& spec) {
  const auto dib = BuildDib(spec);
  std::vector<std::uint8_t> out = {'B', 'M'};
  Append(out, static_cast<std::uint32_t>(14 + dib.size()), 4);
  Append(out, 0, 4);
  Append(out, static_cast<std::uint32_t>(14 + dib.size() - spec.bits.size()), 4);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

std::vector<std::uint8_t> PadRows(const std::vector<std::vector<std::uint8_t>>& rows) {
  std::vector<std::uint8_t> out;
  for (const auto& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    // Rounds the total up, which pads this row because earlier rows already end on a multiple of
    // 4: 6 becomes 8.
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  return out;
}

std::vector<std::uint8_t> BuildIco(const std::vector<std::vector<std::uint8_t>>& images,
                                   std::uint16_t type) {
  std::vector<std::uint8_t> out;
  Append(out, 0, 2);
  Append(out, type, 2);
  Append(out, static_cast<std::uint32_t>(images.size()), 2);
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const auto& image : images) {
    Append(out, 0, 4);  // width, height, colours, reserved: the readers ignore them
    Append(out, 1, 2);
    Append(out, 32, 2);
    Append(out, static_cast<std::uint32_t>(image.size()), 4);
    Append(out, offset, 4);
    // Images are packed without gaps, in directory order.
    offset += static_cast<std::uint32_t>(image.size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

// Like PutU32, overwrites in place and never grows the vector; at() throws if the field does not
// fit.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace imaging::fixture
