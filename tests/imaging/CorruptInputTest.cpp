// Malformed files: each must give a clear error, and none may crash or read outside its buffer
// (the sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <iterator>
#include <limits>

#include "imaging/Bmp.h"
#include "imaging/FileBuilders.h"
#include "imaging/Ico.h"
#include "imaging/Jpeg.h"
#include "imaging/Png.h"

namespace imaging {
namespace {

using fixture::BuildBmp;
using fixture::BuildDib;
using fixture::BuildIco;
using fixture::DibSpec;
using fixture::PadRows;
using fixture::PutU16;
using fixture::PutU32;

enum class Format { kBmp, kDib, kIco, kJpeg, kPng };

// Bare DIBs share the BMP prefix, so a case for either format expects an error starting "BMP: ".
const char* PrefixOf(Format format) {
  switch (format) {
    case Format::kBmp:
    case Format::kDib:
      return "BMP: ";
    case Format::kIco:
      return "ICO: ";
    case Format::kJpeg:
      return "JPEG: ";
    case Format::kPng:
      return "PNG: ";
  }
  // Reached only for a value outside the enumerators, since each of them returns above.
  return "";
}

// A failure with no text becomes "<no message>" so that it cannot pass for success, which is the
// empty string. None of the placeholders starts with a format prefix, so the prefix checks in the
// tests reject them too.
std::string ErrorOf(const Result<Image>& result) {
  if (!result) return result.error.empty() ? "<no message>" : result.error;
  return result->IsValid() ? "" : "<inconsistent image>";
}

// The reader's error, or "" when the bytes were read as a consistent picture.
std::string ErrorOf(Format format, std::span<const std::uint8_t> bytes) {
  switch (format) {
    case Format::kBmp:
      return ErrorOf(ReadBmp(bytes));
    case Format::kDib:
      return ErrorOf(ReadDib(bytes));
    case Format::kJpeg:
      return ErrorOf(ReadJpeg(bytes));
    case Format::kPng:
      return ErrorOf(ReadPng(bytes));
    // ReadIco yields a list of icons and not one image, so this case leaves the switch and is
    // handled below.
    case Format::kIco:
      break;
  }
  const auto icons = ReadIco(bytes);
  if (!icons) return icons.error.empty() ? "<no message>" : icons.error;
  for (const auto& icon : *icons) {
    // The mask must hold one element per pixel. Code that walks both by the same index relies on
    // this.
    if (!icon.image.IsValid() || icon.andMask.size() != icon.image.pixels.size()) {
      return "<inconsistent icon>";
    }
  }
  return "";
}

// 2x2, 8 bits, two colours.
DibSpec GoodSpec() {
  // BuildBmp makes 70 bytes of this: 14 of file header, 40 of DIB header, 8 of palette and two
  // rows padded from 2 to 4 bytes. The "file of 70 bytes" message in Cases depends on that total.
  return {.width = 2,
          .height = 2,
          .bitCount = 8,
          .coloursUsed = 2,
          .palette = {0x000000, 0xFFFFFF},
          .bits = PadRows({{0, 1}, {1, 0}})};
}

// Changes the spec before the file is built, so the file size, pixel offset and image size still
// agree with the contents. Use Patched instead when one stored field should contradict the rest.
std::vector<std::uint8_t> Bmp(const std::function<void(DibSpec&)>& change) {
  DibSpec spec = GoodSpec();
  change(spec);
  return BuildBmp(spec);
}

// Offsets of BITMAPINFOHEADER fields inside a BMP file.
constexpr std::size_t kPixelOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22,
                      kBitCount = 28;

// Works on its own copy, so one good file can serve many cases. It writes four bytes: on the
// two-byte bit count it also covers the low half of the compression field, which is already 0 in
// the good file.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::uint32_t value) {
  PutU32(bytes, at, value);
  return bytes;
}

// For two-byte fields such as the icon count. The first directory entry starts right after the
// count, so a four-byte write would spill into it.
std::vector<std::uint8_t> Patched16(std::vector<std::uint8_t> bytes, std::size_t at,
                                    std::uint16_t value) {
  PutU16(bytes, at, value);
  return bytes;
}

// A 2x2 icon image of 64 bytes: 40 of header, 8 of palette, 8 of colour rows and 8 of mask rows.
// The height is given as 4 because an icon's DIB counts the mask rows as well.
std::vector<std::uint8_t> IconDib() {
  auto rows = PadRows({{0, 1}, {1, 0}, {0}, {0}});  // colour rows, then mask rows
  return BuildDib({.width = 2,
                   .height = 4,
                   .bitCount = 8,
                   .coloursUsed = 2,
                   .palette = {0x000000, 0xFFFFFF},
                   .bits = rows});
}

// 86 bytes in all: the 6-byte header, one 16-byte entry, then the 64-byte image at offset 22.
std::vector<std::uint8_t> Ico() {
  return BuildIco({IconDib()});
}

// Byte offsets in a one-entry icon file.
constexpr std::size_t kCount = 4, kEntryBytes = 14, kEntryOffset = 18;

// 63 opaque pixels of differing colours. The largest product, 62 * 0x030405 = 0xBAF936, stays
// within 24 bits, so the alpha byte remains 0xFF.
Image Gradient() {
  Image image{9, 7, {}};
  for (int i = 0; i < 63; ++i)
    image.pixels.push_back(0xFF000000 | static_cast<std::uint32_t>(i) * 0x030405);
  return image;
}

std::vector<std::uint8_t> Png() {
  return EncodePng(Gradient());
}

// PNG stores its integers with the high byte first, the reverse of PutU32.
void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes.at(at + i) = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The message may be just the start of the expected error, because the test compares beginnings.
struct Case {
  const char* name;
  Format format;
  std::vector<std::uint8_t> bytes;
  const char* message;  // expected after the format's prefix
};

// Derives the spoiled files from good ones, so that each reaches the check it is meant for instead
// of tripping an earlier one. Names such as "empty" recur between formats; the test prints the
// prefix with the name to tell them apart. JPEG has no case here and is covered through
// GoodSamples.
std::vector<Case> Cases() {
  const auto goodBmp = BuildBmp(GoodSpec());
  const auto ico = Ico();
  const auto png = Png();
  auto withBadCrc = png;
  // The CRC follows the 8-byte signature, 4 bytes of length, 4 of type and 13 of header data: 8 +
  // 4 + 4 + 13 = 29.
  withBadCrc[29] ^= 0xFF;  // IHDR's CRC
  auto pngGiant = png;     // 30000 x 30000 declared, 63 pixels of data
  // Width is at 16 to 19 and height at 20 to 23, high byte first. Their upper two bytes are
  // already 0 for a 9x7 picture, so setting the lower two to 0x75 0x30 gives 0x7530 = 30000.
  pngGiant[18] = pngGiant[22] = 0x75;
  pngGiant[19] = pngGiant[23] = 0x30;
  // The CRC covers the chunk type and data, 4 + 13 = 17 bytes from offset 12. Without a fresh one
  // the reader would stop at a CRC error and the size would never be judged.
  PutBigEndian32(pngGiant, 29, static_cast<std::uint32_t>(crc32(0, &pngGiant[12], 17)));
  // After the header, a text chunk that declares 80 MB in a file of a few hundred bytes.
  auto pngHugeText = png;
  // The length 0x05000000 is 83,886,080. No data or CRC of its own is added, so the rest of the
  // real file stands where the text should be.
  const std::uint8_t hugeText[] = {0x05, 0, 0, 0, 't', 'E', 'X', 't'};
  // IHDR ends at 8 + 4 + 4 + 13 + 4 = 33, so the new chunk lands exactly on a chunk boundary.
  pngHugeText.insert(pngHugeText.begin() + 33, std::begin(hugeText), std::end(hugeText));
  // A second entry that reuses the first one's bytes.
  auto sharedIco = BuildIco({IconDib(), {}});
  // Both entries now claim the 64 bytes at offset 38. Each range fits the 102-byte file by itself,
  // but together they claim 128 bytes, and that sum is what must be refused.
  PutU32(sharedIco, kEntryBytes + 16, static_cast<std::uint32_t>(IconDib().size()));
  PutU32(sharedIco, kEntryOffset + 16, 6 + 32);
  // The entry's size has to shrink along with the file, from 64 to 63. Otherwise the entry would
  // reach past the end and be refused for that before the mask was looked at.
  std::vector<std::uint8_t> shortMaskIco(ico.begin(), ico.end() - 1);
  PutU32(shortMaskIco, kEntryBytes, static_cast<std::uint32_t>(IconDib().size() - 1));
  // The stored height covers colour and mask rows, half each, so a height of 1 cannot be split.
  auto oddIco =
      BuildIco({BuildDib({.width = 1, .height = 1, .bitCount = 32, .bits = {0, 0, 0, 0}})});

  return {
      {"empty", Format::kBmp, {}, "truncated file header"},
      {"wrong magic",
       Format::kBmp,
       {'G', 'I', 'F', '8', '9', 'a'},
       "not a BMP file: starts with 0x47 0x49"},
      {"file header only",
       Format::kBmp,
       {goodBmp.begin(), goodBmp.begin() + 14},
       "truncated header"},
      {"unknown header size", Format::kBmp, Patched(goodBmp, kHeaderSize, 20),
       "unsupported header size 20"},
      {"huge header size", Format::kBmp, Patched(goodBmp, kHeaderSize, 0xFFFFFFFF),
       "unsupported header size 4294967295"},
      {"header longer than the file", Format::kBmp, Patched(goodBmp, kHeaderSize, 124),
       "truncated header"},
      {"zero width", Format::kBmp, Patched(goodBmp, kWidth, 0), "invalid width 0"},
      {"negative width", Format::kBmp, Patched(goodBmp, kWidth, static_cast<std::uint32_t>(-3)),
       "invalid width -3"},
      {"zero height", Format::kBmp, Patched(goodBmp, kHeight, 0), "invalid height 0"},
      {"most negative height", Format::kBmp, Patched(goodBmp, kHeight, 0x80000000),
       "image too large: 2 x 2147483648"},
      {"wide", Format::kBmp, Patched(goodBmp, kWidth, 70000), "image too large: 70000 x 2"},
      {"too many pixels", Format::kBmp, Bmp([](DibSpec& s) {
         // 1.6 billion pixels still fit in a signed 32-bit number, so the refusal must come from a
         // size limit and not from an overflowed product.
         s.width = 40000;
         s.height = 40000;
       }),
       "image too large: 40000 x 40000"},
      {"largest size, no pixels", Format::kBmp, Bmp([](DibSpec& s) {
         // This size passes the size check, and the error is about the data instead: at 1 bit per
         // pixel it needs 1024 bytes for each of 8192 rows, and the file holds 8.
         s.width = 8192;
         s.height = -8192;
         s.bitCount = 1;
       }),
       "truncated pixel data"},
      {"more pixels than a bitmap holds", Format::kBmp, Bmp([](DibSpec& s) {
         s.width = 16384;
         // A negative height means top-down rows; the message shows it without the sign.
         s.height = -16384;
         s.bitCount = 1;
       }),
       "image too large: 16384 x 16384"},
      {"bit depth 7", Format::kBmp, Bmp([](DibSpec& s) { s.bitCount = 7; }),
       "unsupported bit depth 7"},
      {"bit depth 0", Format::kBmp, Bmp([](DibSpec& s) { s.bitCount = 0; }),
       "unsupported bit depth 0"},
      {"RLE8", Format::kBmp, Bmp([](DibSpec& s) { s.compression = 1; }),
       "unsupported compression 1 (RLE8)"},
      {"PNG inside", Format::kBmp, Bmp([](DibSpec& s) { s.compression = 5; }),
       "unsupported compression 5 (PNG)"},
      {"bit fields on 8 bits", Format::kBmp, Bmp([](DibSpec& s) { s.compression = 3; }),
       "bit-field compression needs 16 or 32 bits per pixel, not 8"},
      {"bit fields cut short", Format::kDib,
       BuildDib({.width = 1, .height = 1, .bitCount = 32, .compression = 3, .masks = {0xFF}}),
       "truncated colour masks"},
      {"empty bit fields", Format::kBmp, Bmp([](DibSpec& s) {
         // Replaces the whole spec, so the palette goes and the size falls back to 1x1. The four
         // pixel bytes are complete, which leaves the zero masks as the only thing wrong.
         s = {.bitCount = 32, .compression = 3, .masks = {0, 0, 0}, .bits = {1, 2, 3, 4}};
       }),
       "colour masks are all zero"},
      {"257 colours", Format::kBmp, Bmp([](DibSpec& s) { s.coloursUsed = 257; }),
       "colour table of 257 entries (more than 256)"},
      {"colour count overflow", Format::kBmp, Bmp([](DibSpec& s) { s.coloursUsed = 0xFFFFFFFF; }),
       "colour table of 4294967295 entries"},
      {"colour table cut short", Format::kBmp, Bmp([](DibSpec& s) {
         // At 8 bits a count of 0 stands for the full 256 entries, 1024 bytes, while the palette
         // written is still two entries, 8 bytes.
         s.coloursUsed = 0;
         s.bits.clear();
       }),
       "truncated colour table"},
      {"colour index out of range", Format::kBmp, Bmp([](DibSpec& s) { s.bits[1] = 5; }),
       "colour index 5 outside the colour table of 2 entries"},
      {"pixel offset past the end", Format::kBmp, Patched(goodBmp, kPixelOffset, 0xFFFFFF00),
       "pixel data offset 4294967040 lies outside the file of 70 bytes"},
      {"pixel offset inside the header", Format::kBmp, Patched(goodBmp, kPixelOffset, 0),
       "pixel data offset 0 lies inside the header or colour table"},
      {"pixel data cut short",
       Format::kBmp,
       {goodBmp.begin(), goodBmp.end() - 1},
       "truncated pixel data"},
      {"depth changed under the data", Format::kBmp, Patched(goodBmp, kBitCount, 32),
       "truncated pixel data"},
      {"DIB header cut short",
       Format::kDib,
       {goodBmp.begin() + 14, goodBmp.begin() + 14 + 39},
       "truncated header"},

      {"empty", Format::kIco, {}, "truncated header"},
      {"reserved set", Format::kIco, Patched(ico, 0, 0x00010001),
       "not an icon file: reserved 1, type 1"},
      {"unknown type", Format::kIco, Patched(ico, 0, 0x00030000),
       "not an icon file: reserved 0, type 3"},
      {"no images", Format::kIco, Patched16(ico, kCount, 0), "no images"},
      {"directory cut short", Format::kIco, Patched16(ico, kCount, 100),
       "truncated directory of 100 entries"},
      {"entry past the end", Format::kIco, Patched(ico, kEntryOffset, 0xFFFFFFF0),
       "image 0: lies outside the file"},
      {"entry inside the directory", Format::kIco, Patched(ico, kEntryOffset, 2),
       "image 0: overlaps the directory"},
      {"entry size overflow", Format::kIco, Patched(ico, kEntryBytes, 0xFFFFFFFF),
       "image sizes add up to more than the file"},
      {"entries sharing bytes", Format::kIco, sharedIco,
       "image sizes add up to more than the file"},
      {"mask cut short", Format::kIco, shortMaskIco, "image 0: truncated AND mask"},
      {"icon of height 1", Format::kIco, oddIco, "image 0: invalid height 1"},
      {"bad DIB inside", Format::kIco, BuildIco({{0x28, 0, 0, 0, 1}}), "image 0: truncated header"},
      {"bad PNG inside", Format::kIco, BuildIco({withBadCrc}), "image 0: PNG: IHDR: CRC error"},

      {"empty", Format::kPng, {}, "not a PNG file"},
      {"a BMP", Format::kPng, goodBmp, "not a PNG file"},
      {"bad header CRC", Format::kPng, withBadCrc, "IHDR: CRC error"},
      {"giant size, little data", Format::kPng, pngGiant,
       "image too large for its data: 30000 x 30000"},
      // Refused before decoding, which would allocate what the cut chunk declares.
      {"header chunks cut short",
       Format::kPng,
       {png.begin(), png.begin() + 45},
       "truncated file (no IEND chunk)"},
      {"chunk longer than the file", Format::kPng, pngHugeText, "truncated file (no IEND chunk)"},
      {"image data cut short",
       Format::kPng,
       {png.begin(), png.end() - 20},
       "truncated file (no IEND chunk)"},
  };
}

TEST(CorruptInput, EachCaseFailsWithItsMessage) {
  for (const auto& c : Cases()) {
    const std::string error = ErrorOf(c.format, c.bytes);
    const std::string expected = std::string(PrefixOf(c.format)) + c.message;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". If
    // the bytes were read successfully the error is "" and this fails as well.
    EXPECT_EQ(error.rfind(expected, 0), 0u)
        << PrefixOf(c.format) << c.name << ": got \"" << error << "\"";
  }
}

struct Sample {
  const char* name;
  Format format;
  std::vector<std::uint8_t> bytes;
};

// Small files that read without error, shared by the two tests below. Keep new ones small: both
// tests read the sample again for each of its bytes, the second one three times per byte. A sample
// must also end with bytes its reader needs, or cutting the last one would go unnoticed.
std::vector<Sample> GoodSamples() {
  // The 124-byte header holds the masks inside itself: 5 bits of red, 6 of green, 5 of blue and no
  // alpha. Rows are top-down, three 2-byte pixels padded from 6 to 8 bytes.
  auto bitfields = BuildBmp({.headerSize = 124,
                             .width = 3,
                             .height = -2,
                             .bitCount = 16,
                             .compression = 3,
                             .masks = {0xF800, 0x07E0, 0x001F, 0},
                             .bits = PadRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})});
  const Image image = Gradient();
  // The two icons cover both ways of storing transparency: a 4-bit one that relies on the mask and
  // one that keeps the default fields.
  IconImage paletted{.image = image, .bitCount = 4, .hasAlpha = false};
  IconImage alpha{.image = image};
  return {
      {"8-bit BMP", Format::kBmp, BuildBmp(GoodSpec())},
      {"16-bit V5 BMP", Format::kBmp, bitfields},
      {"24-bit BMP", Format::kBmp, WriteBmp24(image)},
      {"DIB", Format::kDib, BuildDib(GoodSpec())},
      {"icon", Format::kIco, WriteIco({paletted, alpha})},
      {"PNG icon", Format::kIco, BuildIco({Png()})},
      {"JPEG", Format::kJpeg, WriteJpeg(image, {})},
      {"progressive JPEG", Format::kJpeg,
       WriteJpeg(image, {.sampling = JpegSampling::k420, .progressive = true})},
      {"PNG", Format::kPng, Png()},
  };
}

TEST(CorruptInput, EveryTruncationFails) {
  for (const auto& sample : GoodSamples()) {
    // The whole sample has to read first; otherwise a reader that refused everything would pass
    // the loop below.
    ASSERT_EQ(ErrorOf(sample.format, sample.bytes), "") << sample.name;
    // Runs from no bytes at all up to one byte short of the full file.
    for (std::size_t size = 0; size < sample.bytes.size(); ++size) {
      const std::string error = ErrorOf(sample.format, std::span(sample.bytes).first(size));
      EXPECT_EQ(error.rfind(PrefixOf(sample.format), 0), 0u)
          << sample.name << " cut to " << size << " bytes: \"" << error << "\"";
    }
  }
}

// Any single damaged byte either still reads as a consistent picture or fails with a message.
TEST(CorruptInput, EveryDamagedByteIsSurvived) {
  for (const auto& sample : GoodSamples()) {
    for (std::size_t at = 0; at < sample.bytes.size(); ++at) {
      // Flips the lowest bit, the highest bit and then all bits, so 0x08 becomes 0x09, 0x88 and
      // 0xF7. No flip is 0, so the byte always changes.
      for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
        // A fresh copy each time keeps the damage to a single byte.
        auto bytes = sample.bytes;
        bytes[at] ^= flip;
        const std::string error = ErrorOf(sample.format, bytes);
        // Success is allowed because some bytes, such as pixel values, can change without making
        // the file invalid. An inconsistent picture or a failure without text is not.
        EXPECT_TRUE(error.empty() || error.rfind(PrefixOf(sample.format), 0) == 0)
            << sample.name << " byte " << at << " ^ " << int{flip} << ": \"" << error << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace imaging
