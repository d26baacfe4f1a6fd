/*
 * Checks the BMP reader and writer against each other and against hand-computed pixels. A table of
 * bitmap specs is built into bytes twice, as a file and as a bare DIB, and both decodings must
 * match the same expected pixels, listed top row first as 0xAARRGGBB. The writer tests go the
 * other way: they encode generated images at 24 and 32 bits, check header bytes and size, then
 * read the result back. How alpha survives that trip depends on the depth and on whether any alpha
 * is nonzero.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/Bmp.h"
#include "imaging/FileBuilders.h"

namespace imaging {
namespace {

using fixture::BuildBmp;
using fixture::BuildDib;
using fixture::DibSpec;
using fixture::PadRows;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                        kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

// Level must be 0 to 255: the multiplication copies it into red, green and blue, so Grey(0x84) is
// 0xFF848484, and a larger level would carry into the next channel.
std::uint32_t Grey(std::uint32_t level) {
  return 0xFF000000 | level * 0x010101;
}

// Entries carry no alpha, unlike the expected pixels: index 7 is stored as 0x00070707 and must
// decode to 0xFF070707.
std::vector<std::uint32_t> GreyRamp() {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010101);
  return palette;
}

struct GoodCase {
  const char* name;
  DibSpec spec;
  std::vector<std::uint32_t> expected;  // top-down
};

// Each depth and header kind; widths of 2 and 3 exercise the row padding.
// Tables read best one case to a line.
// clang-format off
std::vector<GoodCase> GoodCases() {
  // Bits are given in stored order, so a positive height puts the bottom row first. In the 1-bit
  // case 0b101 is stored first and is the lower row, blue red blue. Narrow channels widen to the
  // full range: 16 of 31 becomes 0x84, 32 of 63 becomes 0x82, and a 4-bit 8 becomes 0x88.
  return {
      {"1-bit bottom-up",
       {.width = 3, .height = 2, .bitCount = 1, .palette = {0xFF0000, 0x0000FF},
        .bits = PadRows({{0b10100000}, {0b01100000}})},
       {kRed, kBlue, kBlue, kBlue, kRed, kBlue}},
      {"4-bit top-down, short colour table",
       {.width = 3, .height = -2, .bitCount = 4, .coloursUsed = 3,
        .palette = {0x000000, 0xFFFFFF, 0x00FF00}, .bits = PadRows({{0x21, 0x00}, {0x02, 0x20}})},
       {kGreen, kWhite, kBlack, kBlack, kGreen, kGreen}},
      {"8-bit, full colour table",
       {.width = 3, .height = 2, .bitCount = 8, .palette = GreyRamp(),
        .bits = PadRows({{0, 128, 255}, {7, 8, 9}})},
       {Grey(7), Grey(8), Grey(9), Grey(0), Grey(128), Grey(255)}},
      {"16-bit 5-5-5",
       {.width = 2, .height = 2, .bitCount = 16,
        .bits = PadRows({{0x00, 0x7C, 0xE0, 0x03}, {0x1F, 0x00, 0x10, 0x42}})},
       {kBlue, Grey(0x84), kRed, kGreen}},
      {"16-bit 5-6-5 bit fields after the header",
       {.width = 2, .height = 1, .bitCount = 16, .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F}, .bits = PadRows({{0x00, 0xF8, 0x10, 0x84}})},
       {kRed, 0xFF848284}},
      {"16-bit 4-4-4-4 alpha bit fields",
       {.width = 1, .height = 1, .bitCount = 16, .compression = 6,
        .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}, .bits = PadRows({{0x00, 0x8F}})},
       {0x88FF0000}},
      {"24-bit bottom-up",
       {.width = 3, .height = 2, .bitCount = 24,
        .bits = PadRows({{0, 0, 255, 0, 255, 0, 255, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}})},
       {0xFF030201, 0xFF060504, 0xFF090807, kRed, kGreen, kBlue}},
      {"24-bit skips a colour table it does not need",
       {.width = 1, .height = 1, .bitCount = 24, .coloursUsed = 2,
        .palette = {0x123456, 0x654321}, .bits = PadRows({{0x30, 0x20, 0x10}})},
       {0xFF102030}},
      {"32-bit, all fourth bytes zero: opaque",
       {.width = 2, .height = 1, .bitCount = 32, .bits = {1, 2, 3, 0, 4, 5, 6, 0}},
       {0xFF030201, 0xFF060504}},
      {"32-bit, some fourth byte set: straight alpha",
       {.width = 2, .height = 1, .bitCount = 32, .bits = {0x10, 0x20, 0x30, 0x80, 4, 5, 6, 0}},
       {0x80302010, 0x00060504}},
      {"32-bit bit fields without alpha mask ignore the fourth byte",
       {.width = 1, .height = 1, .bitCount = 32, .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF}, .bits = {1, 2, 3, 0x77}},
       {0xFF030201}},
      {"V5 header, RGBA bit fields, top-down",
       {.headerSize = 124, .width = 1, .height = -2, .bitCount = 32, .compression = 3,
        .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
        .bits = {0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB, 0xCC, 0xDD}},
       {0x44112233, 0xDDAABBCC}},
      {"V3 header with alpha mask",
       {.headerSize = 56, .width = 1, .height = 1, .bitCount = 32, .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .bits = {1, 2, 3, 0x40}},
       {0x40030201}},
      {"V4 header, 24-bit",
       {.headerSize = 108, .width = 1, .height = 2, .bitCount = 24,
        .bits = PadRows({{0xFF, 0, 0}, {0, 0xFF, 0}})},
       {kGreen, kBlue}},
      {"core header, 4-bit, colour triples",
       {.headerSize = 12, .width = 2, .height = 1, .bitCount = 4,
        .palette = {0, 0xFF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF00},
        .bits = PadRows({{0x1F}})},
       {kRed, kGreen}},
  };
}
// clang-format on

void ExpectImage(const Result<Image>& result, const GoodCase& c) {
  // The assertion leaves only this helper, before a failed result is dereferenced; the caller goes
  // on to the next case.
  ASSERT_TRUE(result) << c.name << ": " << result.error;
  EXPECT_EQ(result->width, c.spec.width) << c.name;
  // A negative height only marks top-down storage, so the decoded height is its absolute value.
  EXPECT_EQ(result->height, std::abs(c.spec.height)) << c.name;
  EXPECT_EQ(result->pixels, c.expected) << c.name;
}

TEST(BmpRead, DecodesEachDepthAndHeaderAsFileAndAsDib) {
  for (const auto& c : GoodCases()) {
    ExpectImage(ReadBmp(BuildBmp(c.spec)), c);
    ExpectImage(ReadDib(BuildDib(c.spec)), c);
  }
}

TEST(BmpRead, HonoursAPixelOffsetPastTheColourTable) {
  const GoodCase c = GoodCases()[0];
  auto file = BuildBmp(c.spec);
  // Relies on the pixel data being the last thing in the built file.
  const std::size_t pixelOffset = file.size() - c.spec.bits.size();
  // The 0xEE filler separates colour table and pixels, so a reader that works out the start from
  // the header sizes, ignoring the offset stored at byte 10, decodes filler.
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(pixelOffset), 8, 0xEE);
  fixture::PutU32(file, 10, static_cast<std::uint32_t>(pixelOffset + 8));
  ExpectImage(ReadBmp(file), c);
}

Image SampleImage(int width, int height) {
  Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    const auto v = static_cast<std::uint32_t>(i);
    // Alpha is never zero, since 40v + 10 is not a multiple of 256 for any v; the 32-bit round
    // trip therefore stays clear of the all-zero rule that makes an image opaque. Pixel 1 is
    // 0x32112233.
    image.pixels.push_back(((v * 40 + 10) & 0xFF) << 24 | (v * 0x00112233u & 0x00FFFFFFu));
  }
  return image;
}

TEST(BmpWrite, WritesBottomUpFilesThatReadBack) {
  // At 24 bits these widths need 1, 2, 3 and 1 bytes of row padding.
  for (const auto& [width, height] : {std::pair{1, 1}, {2, 2}, {3, 2}, {5, 3}}) {
    const Image image = SampleImage(width, height);
    for (const int bitCount : {24, 32}) {
      const auto file = bitCount == 24 ? WriteBmp24(image) : WriteBmp32(image);
      // Rows round up to a multiple of four bytes: width 3 at 24 bits is 9 bytes, stored as 12.
      const std::size_t stride = (static_cast<std::size_t>(width) * bitCount / 8 + 3) / 4 * 4;
      // 54 is the 14-byte file header plus the 40-byte info header, with no colour table.
      ASSERT_EQ(file.size(), 54 + stride * static_cast<std::size_t>(height));
      EXPECT_EQ(file[0], 'B');
      EXPECT_EQ(file[1], 'M');
      // Two of the four size bytes are enough here, as the largest file is 114 bytes.
      EXPECT_EQ(file[2] | file[3] << 8, static_cast<int>(file.size()));
      EXPECT_EQ(file[10], 54);
      EXPECT_EQ(file[22], height) << "positive height: bottom-up";
      EXPECT_EQ(file[28], bitCount);
      // The last stored row is the top one.
      const std::size_t top = 54 + stride * static_cast<std::size_t>(height - 1);
      // Blue is stored first. Pixel 0 has blue 0, while the bottom row of the 2 x 2 image starts
      // with blue 0x66, so swapped rows would show.
      EXPECT_EQ(file[top], image.pixels[0] & 0xFF);

      const auto back = ReadBmp(file);
      ASSERT_TRUE(back) << back.error;
      Image expected = image;
      if (bitCount == 24) {
        // 24-bit files hold no alpha, so the reader returns every pixel opaque.
        for (auto& pixel : expected.pixels) pixel |= 0xFF000000;
      }
      EXPECT_EQ(back->pixels, expected.pixels) << width << "x" << height << " @" << bitCount;
    }
  }
}

TEST(BmpWrite, FullyTransparent32BitImageReadsBackOpaque) {
  // With every fourth byte zero the reader takes alpha as unused, so this is one image that does
  // not round-trip at 32 bits.
  const Image clear{2, 1, {0x00123456, 0x00ABCDEF}};
  const auto back = ReadBmp(WriteBmp32(clear));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, (std::vector<std::uint32_t>{0xFF123456, 0xFFABCDEF}));
}

TEST(BmpWrite, RefusesInvalidImages) {
  // The second image has three pixels where 2 x 2 needs four; the third has a matching count of
  // none, leaving its zero width as the reason to refuse. Refusal is an empty result.
  for (const Image& image : {Image{}, Image{2, 2, {1, 2, 3}}, Image{0, 1, {}}}) {
    EXPECT_TRUE(WriteBmp24(image).empty());
    EXPECT_TRUE(WriteBmp32(image).empty());
  }
}

}  // namespace
}  // namespace imaging
