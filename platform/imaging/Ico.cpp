/*
 * Turns icon and cursor files into images with alpha and a mask, and packs such images back into
 * an icon file. ReadIco checks the directory as a whole, then each entry, and hands the entry's
 * bytes to the PNG or the DIB path by their signature; the first failure ends the read. WriteIco
 * checks every image before it encodes one, because EncodeEntry relies on those checks. It writes
 * DIB entries only, so an image read from a PNG goes out as 32-bit colour rows plus a mask unless
 * its bitCount has been changed.
 */
#include "imaging/Ico.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <tuple>

#include "imaging/ByteOrder.h"
#include "imaging/DibCodec.h"
#include "imaging/IconDirectory.h"
#include "imaging/Png.h"

namespace imaging {

namespace {

constexpr std::size_t kDirectorySize = kIconHeaderSize;
constexpr std::size_t kEntrySize = kIconFileEntrySize;
// A side takes one byte in the directory, so 256 is the largest that fits, stored as 0. IsWritable
// enforces the limit; ReadIco does not compare sides with it.
constexpr int kMaxIconSide = 256;
constexpr std::uint16_t kTypeIcon = kIconTypeIcon;
constexpr std::uint16_t kTypeCursor = kIconTypeCursor;

// Position matters: where an image has no palette of its own, EncodeEntry stores indices into this
// table and writes the table beside them.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
constexpr std::array<std::uint32_t, 2> kBlackAndWhite = {0xFF000000, 0xFFFFFFFF};

Error IcoError(const std::string& message) {
  return Error{"ICO: " + message};
}

// The length test comes first, so the comparison cannot read past the end of a short entry.
bool IsPng(std::span<const std::uint8_t> data) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data.size() >= sizeof kSignature &&
         std::equal(std::begin(kSignature), std::end(kSignature), data.begin());
}

std::vector<std::uint8_t> DeriveMask(const Image& image) {
  std::vector<std::uint8_t> mask(image.pixels.size());
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = (image.pixels[i] >> 24) < 128 ? 1 : 0;
  return mask;
}

// bitCount and hasAlpha keep their defaults, 32 and true. The mask has to be derived before the
// pixels are moved out of the result.
Result<IconImage> DecodePngEntry(std::span<const std::uint8_t> data) {
  auto image = ReadPng(data);
  if (!image) return Error{image.error};
  IconImage icon;
  icon.andMask = DeriveMask(*image);
  icon.image = std::move(*image);
  return icon;
}

Result<IconImage> DecodeDibEntry(std::span<const std::uint8_t> data) {
  auto header = dib::ParseHeader(data, dib::Kind::kIcon);
  if (!header) return Error{header.error};
  auto image = dib::DecodeColour(*header, data.subspan(header->tableEnd));
  if (!image) return Error{image.error};
  // DecodeColour has checked that the colour rows lie inside `data`.
  const std::size_t maskStart =
      header->tableEnd + static_cast<std::size_t>(dib::RowStride(header->width, header->bitCount) *
                                                  static_cast<std::uint64_t>(header->height));
  // The mask follows the colour rows directly. For 32 x 32 pixels at 4 bits with 16 colours, the
  // header and table take 40 + 64 = 104 bytes and the colour rows 32 * 16 = 512, so the mask
  // starts at 616.
  auto mask = dib::DecodeMask(*header, data.subspan(maskStart));
  if (!mask) return Error{mask.error};

  IconImage icon;
  icon.bitCount = header->bitCount;
  // Has to be settled before the loop below overwrites the alpha bytes that AnyAlpha looks at.
  icon.hasAlpha = header->HasAlphaChannel() && dib::AnyAlpha(*image);
  icon.palette = std::move(header->palette);
  if (!icon.hasAlpha) {
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
      // Only the alpha byte changes, so the colour under a masked pixel survives: 0xFFFFFFFF with
      // mask 1 becomes 0x00FFFFFF.
      const std::uint32_t alpha = (*mask)[i] ? 0 : 0xFF000000u;
      image->pixels[i] = (image->pixels[i] & 0x00FFFFFFu) | alpha;
    }
  }
  icon.image = std::move(*image);
  icon.andMask = std::move(*mask);
  return icon;
}

// Compares by the sum of squared differences in blue, green and red; alpha is ignored. Against the
// standard colours, 0xFFF01010 is 15² + 16² + 16² = 737 from red and 13056 from maroon, so it
// gives index 9. On a tie the lowest index wins, and an empty palette gives 0.
std::size_t NearestColour(std::uint32_t colour, std::span<const std::uint32_t> palette) {
  const auto channel = [](std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
  };
  std::size_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    int distance = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int d = channel(colour, shift) - channel(palette[i], shift);
      distance += d * d;
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Never empty. The span may view the icon's own palette, so the icon has to outlive it.
std::span<const std::uint32_t> PaletteFor(const IconImage& icon) {
  if (!icon.palette.empty()) return icon.palette;
  if (icon.bitCount == 1) return kBlackAndWhite;
  return kStandardColours;
}

// EncodeEntry depends on what passes here: a mask with one byte per pixel, or none, and a palette
// whose indices fit the depth. At 4 bits, 16 colours pass and 17 fail.
bool IsWritable(const IconImage& icon) {
  const Image& image = icon.image;
  if (!image.IsValid() || image.width > kMaxIconSide || image.height > kMaxIconSide) return false;
  if (!icon.andMask.empty() && icon.andMask.size() != image.pixels.size()) return false;
  switch (icon.bitCount) {
    case 1:
    case 4:
    case 8:
      return PaletteFor(icon).size() <= (std::size_t{1} << icon.bitCount);
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// The colour rows and mask of one entry, from its header on.
std::vector<std::uint8_t> EncodeEntry(const IconImage& icon) {
  const Image& image = icon.image;
  std::vector<std::uint8_t> mask = icon.andMask.empty() ? DeriveMask(image) : icon.andMask;
  // The mask is later packed as 1-bit indices, so any non-zero byte has to become exactly 1.
  for (auto& bit : mask) bit = bit != 0;
  const bool keepsAlpha = icon.bitCount == 32 && icon.hasAlpha;
  // Counts colour rows and mask rows, without header or colour table. For 32 x 32 at 4 bits that
  // is (16 + 4) * 32 = 640.
  const auto imageBytes = static_cast<std::uint32_t>(
      (dib::RowStride(image.width, icon.bitCount) + dib::RowStride(image.width, 1)) *
      static_cast<std::uint64_t>(image.height));

  std::vector<std::uint8_t> out;
  if (icon.bitCount > 8) {
    Image stored = image;
    // Zeroing every alpha byte makes DecodeDibEntry find no alpha in a 32-bit image and fall back
    // to the mask, so hasAlpha false survives a round trip.
    if (!keepsAlpha) {
      for (std::size_t i = 0; i < mask.size(); ++i) {
        stored.pixels[i] = mask[i] ? 0 : stored.pixels[i] & 0x00FFFFFFu;
      }
    }
    dib::AppendInfoHeader(out, image.width, 2 * image.height, icon.bitCount, 0, imageBytes);
    dib::AppendDirectRows(out, stored, icon.bitCount);
  } else {
    const auto palette = PaletteFor(icon);
    // The palette need not contain pure black; masked pixels then take its closest colour.
    const std::size_t black = NearestColour(0, palette);
    std::vector<std::uint8_t> indices(mask.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
      indices[i] =
          static_cast<std::uint8_t>(mask[i] ? black : NearestColour(image.pixels[i], palette));
    }
    dib::AppendInfoHeader(out, image.width, 2 * image.height, icon.bitCount,
                          static_cast<std::uint32_t>(palette.size()), imageBytes);
    dib::AppendPalette(out, palette);
    dib::AppendIndexedRows(out, image.width, image.height, indices, icon.bitCount);
  }
  // The mask goes last, where DecodeDibEntry looks for it.
  dib::AppendIndexedRows(out, image.width, image.height, mask, 1);
  return out;
}

}  // namespace

Result<std::vector<IconImage>> ReadIco(std::span<const std::uint8_t> file) {
  if (file.size() < kDirectorySize) return IcoError("truncated header");
  const std::uint16_t reserved = LoadU16(file, 0);
  const std::uint16_t type = LoadU16(file, 2);
  const std::uint16_t count = LoadU16(file, 4);
  if (reserved != 0 || (type != kTypeIcon && type != kTypeCursor)) {
    return IcoError("not an icon file: reserved " + std::to_string(reserved) + ", type " +
                    std::to_string(type));
  }
  if (count == 0) return IcoError("no images");
  const std::size_t directoryEnd = kDirectorySize + kEntrySize * count;
  if (file.size() < directoryEnd) {
    return IcoError("truncated directory of " + std::to_string(count) + " entries");
  }

  // Entries pointing at shared bytes could multiply a small file into a huge result.
  std::uint64_t totalBytes = 0;
  for (std::size_t i = 0; i < count; ++i)
    totalBytes += LoadU32(file, kDirectorySize + kEntrySize * i + 8);
  // The subtraction cannot wrap, as the file was found to hold the whole directory. Two entries
  // sharing the same 3000 bytes in a file of 3038 claim 6000 against the 3000 left after the
  // directory, and fail.
  if (totalBytes > file.size() - directoryEnd) {
    return IcoError("image sizes add up to more than the file");
  }

  std::vector<IconImage> icons;
  std::uint64_t totalPixels = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kDirectorySize + kEntrySize * i;
    const std::uint32_t size = LoadU32(file, entry + 8);
    const std::uint32_t offset = LoadU32(file, entry + 12);
    const std::string name = "image " + std::to_string(i) + ": ";
    if (offset < directoryEnd) return IcoError(name + "overlaps the directory");
    // Added in 64 bits: in 32 bits, offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 and pass.
    if (std::uint64_t{offset} + size > file.size()) return IcoError(name + "lies outside the file");
    const auto data = file.subspan(offset, size);
    auto icon = IsPng(data) ? DecodePngEntry(data) : DecodeDibEntry(data);
    if (!icon) return IcoError(name + icon.error);
    // The limit for a single picture is applied here to all images together, so many acceptable
    // images cannot add up to an unbounded result.
    totalPixels += icon->image.pixels.size();
    if (totalPixels > static_cast<std::uint64_t>(kMaxImagePixels)) {
      return IcoError("images too large in total");
    }
    icons.push_back(std::move(*icon));
  }
  return icons;
}

std::vector<std::uint8_t> WriteIco(const std::vector<IconImage>& images) {
  if (images.empty() || images.size() > std::numeric_limits<std::uint16_t>::max()) return {};
  for (const auto& icon : images) {
    if (!IsWritable(icon)) return {};
  }
  std::vector<std::uint8_t> out;
  AppendU16(out, 0);
  AppendU16(out, kTypeIcon);
  AppendU16(out, static_cast<std::uint16_t>(images.size()));
  std::vector<std::uint8_t> data;
  for (const auto& icon : images) {
    const auto entry = EncodeEntry(icon);
    // Image bytes gather in `data` while the directory grows in `out`, so the offset counts the
    // finished directory plus the images before this one. With two images, the first of 744 bytes,
    // the offsets are 6 + 32 = 38 and 782.
    const std::size_t offset = kDirectorySize + kEntrySize * images.size() + data.size();
    // Follows the depth, not the palette's length: 4 bits give 16. At 8 bits the count of 256 does
    // not fit the byte, so 0 is stored.
    const int colours = icon.bitCount < 8 ? 1 << icon.bitCount : 0;
    out.push_back(static_cast<std::uint8_t>(icon.image.width % kMaxIconSide));  // 256 is 0
    out.push_back(static_cast<std::uint8_t>(icon.image.height % kMaxIconSide));
    out.push_back(static_cast<std::uint8_t>(colours % 256));
    out.push_back(0);   // reserved
    AppendU16(out, 1);  // planes
    AppendU16(out, static_cast<std::uint16_t>(icon.bitCount));
    AppendU32(out, static_cast<std::uint32_t>(entry.size()));
    AppendU32(out, static_cast<std::uint32_t>(offset));
    data.insert(data.end(), entry.begin(), entry.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::span<const std::uint32_t, 16> StandardPalette16() {
  return kStandardColours;
}

// Tuples compare from left to right and true ranks above false, so area matters only between
// images that both match or both miss. Asked for 32 x 32 with only 16 x 16 and 48 x 48 present, it
// picks 48 x 48. Equal ranks keep the earlier image.
Result<std::size_t> PickIcon(const std::vector<IconImage>& images, int width, int height) {
  if (images.empty()) return Error{"ICO: no images to choose from"};
  const auto rank = [&](const IconImage& icon) {
    const Image& image = icon.image;
    return std::make_tuple(image.width == width && image.height == height,
                           std::int64_t{image.width} * image.height, icon.bitCount);
  };
  std::size_t best = 0;
  for (std::size_t i = 1; i < images.size(); ++i) {
    if (rank(images[i]) > rank(images[best])) best = i;
  }
  return best;
}

}  // namespace imaging
