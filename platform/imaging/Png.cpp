/*
 * Reads PNG bytes into an Image and writes an Image out as PNG, both through libpng's simplified
 * API with pixels as 0xAARRGGBB words. Reading goes in stages: the signature is tested, the chunk
 * list is walked to compare declared size with data present, libpng parses the header, and pixels
 * are allocated and decoded after the size checks pass. Both writing functions share one encoder,
 * which signals failure with an empty vector. The file writer goes through a temporary file and a
 * rename.
 */
#include "imaging/Png.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>

namespace imaging {

namespace {

// 0xAARRGGBB in memory order.
constexpr png_uint_32 kPixelFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

constexpr std::size_t kSignatureSize = 8;
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// The caller must make sure that four bytes exist from `at`; nothing is checked here.
std::uint32_t LoadBigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Samples per pixel for a PNG colour type. A palette pixel is a single index, so it counts as one
// whatever colour it stands for.
int ChannelsOf(int colourType) {
  switch (colourType) {
    case 2:
      return 3;  // RGB
    case 4:
      return 2;  // grey + alpha
    case 6:
      return 4;  // RGBA
    default:
      return 1;  // grey, palette
  }
}

struct ChunkSurvey {
  std::uint64_t rawBytes = 0;         // filtered rows the first header declares
  std::uint64_t compressedBytes = 0;  // IDAT payload present
  bool complete = false;              // an IEND chunk ends the chunk list inside the file
};

// Walks the chunk list without checking CRCs; libpng reports malformed chunks it reads.
ChunkSurvey Survey(std::span<const std::uint8_t> file) {
  // The file must hold at least the signature, or the unsigned subtraction in the loop condition
  // wraps. ReadPng checks that first.
  ChunkSurvey survey;
  std::size_t at = kSignatureSize;
  // 12 bytes is the smallest chunk: length, type and CRC at four bytes each, with no data.
  while (file.size() - at >= 12) {
    const std::uint32_t length = LoadBigEndian32(file, at);
    // Comparing against what is left, rather than adding to `at`, cannot overflow. It also keeps
    // `at` within the file, and a chunk running past the end leaves `complete` false.
    if (length > file.size() - at - 12) break;
    const auto type = file.subspan(at + 4, 4);
    const auto data = file.subspan(at + 8, length);
    const auto is = [&](const char* name) { return std::equal(type.begin(), type.end(), name); };
    // Only the first header counts: it is the one libpng has checked.
    if (is("IHDR") && survey.rawBytes == 0 && data.size() >= 13) {
      const std::uint64_t width = LoadBigEndian32(data, 0);
      const std::uint64_t height = LoadBigEndian32(data, 4);
      const std::uint64_t bitsPerPixel = std::uint64_t{data[8]} * ChannelsOf(data[9]);
      // Each row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1 bit
      // take 1 + (10 + 7) / 8 = 3 bytes.
      survey.rawBytes = height * (1 + (width * bitsPerPixel + 7) / 8);
    } else if (is("IDAT")) {
      survey.compressedBytes += length;
    } else if (is("IEND")) {
      survey.complete = true;
      break;
    }
    at += 12 + std::size_t{length};
  }
  return survey;
}

std::vector<std::uint8_t> Encode(const Image& image, std::string* error) {
  if (!image.IsValid()) {
    if (error) *error = "PNG: invalid image";
    return {};
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = kPixelFormat;
  png_alloc_size_t size = 0;
  // With no buffer given, libpng works out the exact size by encoding once; the call below encodes
  // again into memory of that size.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG: ") + png.message;
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
    if (error) *error = std::string("PNG: ") + png.message;
    return {};
  }
  // `size` went in as the capacity and came back as the number of bytes written.
  out.resize(size);
  return out;
}

}  // namespace

Result<Image> ReadPng(std::span<const std::uint8_t> file) {
  // The length test comes first because png_sig_cmp reads all eight bytes.
  if (file.size() < kSignatureSize || png_sig_cmp(file.data(), 0, kSignatureSize) != 0) {
    return Error{"PNG: not a PNG file"};
  }
  // Refused before libpng sees it: libpng allocates (and clears) a chunk's whole declared length
  // before it finds that the file ends sooner, so a few bytes could cost tens of megabytes.
  const ChunkSurvey survey = Survey(file);
  if (!survey.complete) return Error{"PNG: truncated file (no IEND chunk)"};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // On failure the simplified API releases its own state.
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
    return Error{std::string("PNG: ") + png.message};
  }
  std::string refusal;
  // With 100 bytes of IDAT data, up to 100 * 1032 + 1024 = 104224 raw bytes are accepted. The
  // constant term leaves slack for very small images.
  if (!IsAcceptableSize(png.width, png.height) ||
      survey.rawBytes > survey.compressedBytes * kMaxDeflateRatio + 1024) {
    refusal = "PNG: image too large for its data: " + std::to_string(png.width) + " x " +
              std::to_string(png.height);
  }
  if (!refusal.empty()) {
    // The read has begun but png_image_finish_read, which would release libpng's state, will not
    // run, so it is released here.
    png_image_free(&png);
    return Error{refusal};
  }
  // Set after the header is read, because beginning the read stores the file's own format here;
  // finishing it converts to the one requested.
  png.format = kPixelFormat;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  try {
    image.pixels.resize(static_cast<std::size_t>(png.width) * png.height);
  } catch (const std::bad_alloc&) {
    png_image_free(&png);
    return Error{"PNG: out of memory"};
  }
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    return Error{std::string("PNG: ") + png.message};
  }
  return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  return Encode(image, nullptr);
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  const auto bytes = Encode(image, error);
  if (bytes.empty()) return false;
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after close, so a failure to flush the last buffered bytes is caught as well as a
    // failed open or write.
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      if (error) *error = "PNG: cannot write " + temporary;
      return false;
    }
  }
  std::error_code failure;
  // The target is untouched until this step, so a failure before it leaves an earlier file at
  // `path` intact.
  std::filesystem::rename(temporary, path, failure);
  if (failure) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (error) *error = "PNG: cannot replace " + path + ": " + failure.message();
    return false;
  }
  return true;
}

}  // namespace imaging
