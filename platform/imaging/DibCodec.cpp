/*
 * Parses DIB headers, decodes their pixel rows to 32-bit pixels with alpha in the top byte, and
 * appends headers, palettes and rows for writers. ParseHeader comes first: it validates the sizes
 * and fills the Header with masks, palette and tableEnd, on which DecodeColour and DecodeMask then
 * rely. The decoders check that all rows are present before touching one, so the row helpers do no
 * bounds checks of their own. Images are held top row first, while the append functions write the
 * bottom row first.
 */
#include "imaging/DibCodec.h"

#include <algorithm>
#include <bit>
#include <string>

#include "imaging/ByteOrder.h"

namespace imaging::dib {

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kOpaque = 0xFF000000u;

bool IsKnownHeaderSize(std::uint32_t size) {
  // BITMAPCOREHEADER, BITMAPINFOHEADER, the V2 and V3 extensions (colour masks, alpha mask),
  // BITMAPV4HEADER and BITMAPV5HEADER.
  switch (size) {
    case kCoreHeaderSize:
    case kInfoHeaderSize:
    case 52:
    case 56:
    case 108:
    case 124:
      return true;
    default:
      return false;
  }
}

// ParseHeader refuses other depths before any arithmetic uses them: the index code needs pixels
// that never straddle a byte, and the direct code needs whole bytes per pixel.
bool IsSupportedDepth(int bitCount) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

std::string CompressionName(std::uint32_t compression) {
  switch (compression) {
    case kBiRle8:
      return " (RLE8)";
    case kBiRle4:
      return " (RLE4)";
    case kBiJpeg:
      return " (JPEG)";
    case kBiPng:
      return " (PNG)";
    default:
      return "";
  }
}

// Fills header.masks for 16- and 32-bit pixels and returns where the colour table starts.
Result<std::size_t> ReadMasks(std::span<const std::uint8_t> dib, Header& header) {
  std::size_t offset = header.headerSize;
  if (header.compression == kBiRgb) {
    // Five bits per channel, with the top bit ignored because the alpha mask is zero.
    if (header.bitCount == 16) header.masks = {0x7C00, 0x03E0, 0x001F, 0};
    // The fourth byte is extracted as alpha even though it may be unused; AnyAlpha lets the caller
    // decide that after decoding.
    if (header.bitCount == 32) header.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    return offset;
  }
  if (header.compression != kBiBitfields && header.compression != kBiAlphaBitfields) {
    return Error{"unsupported compression " + std::to_string(header.compression) +
                 CompressionName(header.compression)};
  }
  if (header.bitCount != 16 && header.bitCount != 32) {
    return Error{"bit-field compression needs 16 or 32 bits per pixel, not " +
                 std::to_string(header.bitCount)};
  }
  if (header.headerSize == kInfoHeaderSize) {
    // The masks follow a plain BITMAPINFOHEADER; later headers hold them inside.
    const std::size_t count = header.compression == kBiAlphaBitfields ? 4 : 3;
    // Without this check LoadU32 would return 0 for a missing mask, and the channel would silently
    // read as absent.
    if (dib.size() < offset + 4 * count) return Error{"truncated colour masks"};
    for (std::size_t i = 0; i < count; ++i) header.masks[i] = LoadU32(dib, offset + 4 * i);
    offset += 4 * count;
  } else {
    // Only headers of 52 bytes or more get here, since ParseHeader leaves compression unread for
    // the core header, so offsets 40 to 51 lie inside the checked size.
    for (std::size_t i = 0; i < 3; ++i) header.masks[i] = LoadU32(dib, 40 + 4 * i);
    // The 52-byte header ends right after the blue mask; reading offset 52 there would take colour
    // table or pixel bytes for an alpha mask.
    if (header.headerSize >= 56) header.masks[3] = LoadU32(dib, 52);
  }
  if ((header.masks[0] | header.masks[1] | header.masks[2]) == 0) {
    return Error{"colour masks are all zero"};
  }
  return offset;
}

// Returns the offset just past the colour table, where a bare DIB's rows start. The palette is
// filled only for depths up to 8.
Result<std::size_t> ReadPalette(std::span<const std::uint8_t> dib, Header& header,
                                std::size_t offset, std::uint32_t coloursUsed) {
  if (coloursUsed > 256) {
    return Error{"colour table of " + std::to_string(coloursUsed) + " entries (more than 256)"};
  }
  const bool core = header.headerSize == kCoreHeaderSize;
  const bool indexed = header.bitCount <= 8;
  // Zero means a full table for indexed pixels; deeper pixels may carry a table we skip.
  std::size_t count = coloursUsed;
  // A core header has no count field, so its table is always full: 4 bits give 16 entries of 3
  // bytes, 48 in all. Other headers may declare fewer entries than the depth can address, which is
  // why DecodeIndexedRow checks every index.
  if (indexed && (core || count == 0)) count = std::size_t{1} << header.bitCount;
  const std::size_t entrySize = core ? 3 : 4;
  // ParseHeader and ReadMasks have already shown that offset is within the data, so the
  // subtraction cannot wrap.
  if (dib.size() - offset < count * entrySize) return Error{"truncated colour table"};
  if (indexed) {
    header.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = offset + i * entrySize;
      // Entries are stored blue, green, red; a fourth byte, where present, is ignored and the
      // colour made opaque.
      header.palette[i] = kOpaque | (std::uint32_t{dib[at + 2]} << 16) |
                          (std::uint32_t{dib[at + 1]} << 8) | dib[at];
    }
  }
  return offset + count * entrySize;
}

// One bit-field channel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  // Largest value the field can hold, 31 for mask 0x7C00. Kept in 64 bits, like the value in
  // Extract, so that multiplying a 32-bit field by 255 cannot overflow.
  std::uint64_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    // For a zero mask countr_zero gives 32, and shifting a 32-bit value that far is undefined.
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    max = mask >> shift;
  }
  // `absent` is the result for a channel that has no mask.
  std::uint32_t Extract(std::uint32_t pixel, std::uint32_t absent) const {
    if (mask == 0) return absent;
    const std::uint64_t value = (pixel & mask) >> shift;
    if (max == 255) return static_cast<std::uint32_t>(value);
    // Adding half of max rounds to nearest: 16 in a 5-bit field gives (4080 + 15) / 31 = 132, and
    // the full 31 gives exactly 255.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>((value * 255 + max / 2) / max, 255));
  }
};

struct Channels {
  Channel red, green, blue, alpha;
  explicit Channels(const std::array<std::uint32_t, 4>& masks)
      : red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]) {}
  // A missing alpha mask makes the pixel opaque, a missing colour mask makes that colour 0.
  std::uint32_t Convert(std::uint32_t pixel) const {
    return (alpha.Extract(pixel, 255) << 24) | (red.Extract(pixel, 0) << 16) |
           (green.Extract(pixel, 0) << 8) | blue.Extract(pixel, 0);
  }
};

// Returns the first colour index outside the table, or -1 when every index was valid.
int DecodeIndexedRow(std::span<const std::uint8_t> row, int width, int bitCount,
                     const std::vector<std::uint32_t>& palette, std::uint32_t* out) {
  const unsigned indexMask = (1u << bitCount) - 1;
  for (int x = 0; x < width; ++x) {
    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 is shifted by 4
    // and x = 1, at bit 4, by 8 - 4 - 4 = 0.
    const unsigned shift = 8 - static_cast<unsigned>(bitCount) - static_cast<unsigned>(bit % 8);
    const unsigned index = (row[bit / 8] >> shift) & indexMask;
    // An index is at most 255 here, so it cannot be confused with -1. The row stays half written,
    // but DecodeColour then drops the whole image.
    if (index >= palette.size()) return static_cast<int>(index);
    out[x] = palette[index];
  }
  return -1;
}

void DecodeDirectRow(std::span<const std::uint8_t> row, int width, int bitCount,
                     const Channels& channels, std::uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount / 8);
    switch (bitCount) {
      case 16:
        out[x] = channels.Convert(LoadU16(row, at));
        break;
      case 24:
        // 24-bit pixels have a fixed blue, green, red order and use no masks.
        out[x] = kOpaque | (std::uint32_t{row[at + 2]} << 16) | (std::uint32_t{row[at + 1]} << 8) |
                 row[at];
        break;
      default:
        out[x] = channels.Convert(LoadU32(row, at));
        break;
    }
  }
}

// Maps image row y, counted from the top, to its place in the data: with 3 bottom-up rows, y = 0
// is stored row 2. The caller must have checked that stride times height fits in `bits`, because
// subspan does not.
std::span<const std::uint8_t> StoredRow(const Header& header, std::span<const std::uint8_t> bits,
                                        std::uint64_t stride, int y) {
  const int stored = header.topDown ? y : header.height - 1 - y;
  return bits.subspan(static_cast<std::size_t>(stride) * static_cast<std::size_t>(stored),
                      static_cast<std::size_t>(stride));
}

}  // namespace

Result<Header> ParseHeader(std::span<const std::uint8_t> dib, Kind kind) {
  if (dib.size() < 4) return Error{"truncated header"};
  Header header;
  header.headerSize = LoadU32(dib, 0);
  if (!IsKnownHeaderSize(header.headerSize)) {
    return Error{"unsupported header size " + std::to_string(header.headerSize)};
  }
  // Every field read below lies within the declared header size: the core header's end by byte 12,
  // the others' by byte 36.
  if (dib.size() < header.headerSize) return Error{"truncated header"};

  // 64 bits, so that negating the lowest 32-bit height does not overflow.
  std::int64_t width = 0;
  std::int64_t storedHeight = 0;
  std::uint32_t coloursUsed = 0;
  if (header.headerSize == kCoreHeaderSize) {
    // Core header sizes are unsigned 16-bit values, so such an image is never top-down.
    width = LoadU16(dib, 4);
    storedHeight = LoadU16(dib, 6);
    header.bitCount = LoadU16(dib, 10);
  } else {
    width = LoadI32(dib, 4);
    storedHeight = LoadI32(dib, 8);
    header.bitCount = LoadU16(dib, 14);
    header.compression = LoadU32(dib, 16);
    coloursUsed = LoadU32(dib, 32);
  }
  if (!IsSupportedDepth(header.bitCount)) {
    return Error{"unsupported bit depth " + std::to_string(header.bitCount)};
  }
  if (width <= 0) return Error{"invalid width " + std::to_string(width)};
  if (storedHeight == 0) return Error{"invalid height 0"};
  header.topDown = storedHeight < 0;
  std::int64_t rows = storedHeight < 0 ? -storedHeight : storedHeight;
  // An icon's stored height covers the colour rows and the AND mask together: 64 means 32 rows. A
  // stored height of 1 halves to 0 and is refused next.
  if (kind == Kind::kIcon) rows /= 2;
  if (rows == 0) return Error{"invalid height " + std::to_string(storedHeight)};
  // Checked before the casts to int below and before the decoders allocate width times height
  // pixels.
  if (!IsAcceptableSize(width, rows)) {
    return Error{"image too large: " + std::to_string(width) + " x " + std::to_string(rows)};
  }
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(rows);

  // Masks come before the colour table because those after a plain info header push the table's
  // start back by 12 or 16 bytes.
  auto tableStart = ReadMasks(dib, header);
  if (!tableStart) return Error{tableStart.error};
  auto tableEnd = ReadPalette(dib, header, *tableStart, coloursUsed);
  if (!tableEnd) return Error{tableEnd.error};
  header.tableEnd = *tableEnd;
  return header;
}

// Bytes per stored row, rounded up to a multiple of 4: 3 pixels at 24 bits are 72 bits, (72 + 31)
// / 32 = 3 words, 12 bytes.
std::uint64_t RowStride(std::int64_t width, int bitCount) {
  const auto bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount);
  return (bits + 31) / 32 * 4;
}

Result<Image> DecodeColour(const Header& header, std::span<const std::uint8_t> bits) {
  const std::uint64_t stride = RowStride(header.width, header.bitCount);
  // Counts the last row's padding too, and comes before the allocation, so a short input cannot
  // make a large image be reserved.
  if (stride * static_cast<std::uint64_t>(header.height) > bits.size()) {
    return Error{"truncated pixel data"};
  }
  Image image;
  image.width = header.width;
  image.height = header.height;
  image.pixels.resize(static_cast<std::size_t>(header.width) *
                      static_cast<std::size_t>(header.height));
  const Channels channels(header.masks);
  for (int y = 0; y < header.height; ++y) {
    const auto row = StoredRow(header, bits, stride, y);
    std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    if (header.bitCount > 8) {
      DecodeDirectRow(row, header.width, header.bitCount, channels, out);
      continue;
    }
    const int badIndex = DecodeIndexedRow(row, header.width, header.bitCount, header.palette, out);
    if (badIndex >= 0) {
      return Error{"colour index " + std::to_string(badIndex) + " outside the colour table of " +
                   std::to_string(header.palette.size()) + " entries"};
    }
  }
  return image;
}

// Gives one byte per pixel, 0 or 1, top row first. `bits` must start at the mask itself, and the
// header's height must already be the halved one that Kind::kIcon yields.
Result<std::vector<std::uint8_t>> DecodeMask(const Header& header,
                                             std::span<const std::uint8_t> bits) {
  // The mask has one bit per pixel whatever the colour depth, so its stride differs from that of
  // the colour rows.
  const std::uint64_t stride = RowStride(header.width, 1);
  if (stride * static_cast<std::uint64_t>(header.height) > bits.size()) {
    return Error{"truncated AND mask"};
  }
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(header.width) *
                                 static_cast<std::size_t>(header.height));
  for (int y = 0; y < header.height; ++y) {
    const auto row = StoredRow(header, bits, stride, y);
    for (int x = 0; x < header.width; ++x) {
      mask[static_cast<std::size_t>(y) * header.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
  }
  return mask;
}

bool AnyAlpha(const Image& image) {
  return std::any_of(image.pixels.begin(), image.pixels.end(),
                     [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}

void MakeOpaque(Image& image) {
  for (auto& pixel : image.pixels) pixel |= kOpaque;
}

// storedHeight is written as given, so a caller can pass the doubled height that ParseHeader
// halves for icons. No row data is checked against imageBytes.
void AppendInfoHeader(std::vector<std::uint8_t>& out, int width, int storedHeight, int bitCount,
                      std::uint32_t colours, std::uint32_t imageBytes) {
  AppendU32(out, kInfoHeaderSize);
  AppendU32(out, static_cast<std::uint32_t>(width));
  AppendU32(out, static_cast<std::uint32_t>(storedHeight));
  AppendU16(out, 1);  // planes
  AppendU16(out, static_cast<std::uint16_t>(bitCount));
  AppendU32(out, kBiRgb);
  AppendU32(out, imageBytes);
  AppendU32(out, 0);  // horizontal resolution: unknown
  AppendU32(out, 0);  // vertical resolution: unknown
  AppendU32(out, colours);
  AppendU32(out, 0);  // all colours important
}

void AppendPalette(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> palette) {
  // The fourth byte of a table entry is written as zero, so 0xFF102030 goes out as 30 20 10 00.
  for (const std::uint32_t colour : palette) AppendU32(out, colour & 0x00FFFFFFu);
}

// Takes 24 or 32 bits only: three colour bytes are written per pixel, and alpha is added just for
// 32.
void AppendDirectRows(std::vector<std::uint8_t>& out, const Image& image, int bitCount) {
  const std::size_t stride = static_cast<std::size_t>(RowStride(image.width, bitCount));
  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t pixel = image.At(x, y);
      out.push_back(static_cast<std::uint8_t>(pixel));
      out.push_back(static_cast<std::uint8_t>(pixel >> 8));
      out.push_back(static_cast<std::uint8_t>(pixel >> 16));
      if (bitCount == 32) out.push_back(static_cast<std::uint8_t>(pixel >> 24));
    }
    // Pads the row with zeros up to the stride: three 24-bit pixels take 9 bytes and grow to 12.
    // Measuring from rowStart keeps this right whatever `out` held before.
    out.resize(rowStart + stride, 0);
  }
}

// Expects one index per byte, top row first, and packs them at 1, 4 or 8 bits, mirroring
// DecodeIndexedRow.
void AppendIndexedRows(std::vector<std::uint8_t>& out, int width, int height,
                       std::span<const std::uint8_t> indices, int bitCount) {
  const std::size_t stride = static_cast<std::size_t>(RowStride(width, bitCount));
  const unsigned indexMask = (1u << bitCount) - 1;
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    // The row must be zeroed before the loop, which ORs several pixels into the same byte.
    out.resize(rowStart + stride, 0);
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
      const unsigned shift = 8 - static_cast<unsigned>(bitCount) - static_cast<unsigned>(bit % 8);
      // Masking keeps an index too large for the depth out of its neighbour's bits: at 4 bits,
      // 0x12 is stored as 2.
      const unsigned index = indices[static_cast<std::size_t>(y) * width + x] & indexMask;
      out[rowStart + bit / 8] |= static_cast<std::uint8_t>(index << shift);
    }
  }
}

}  // namespace imaging::dib
