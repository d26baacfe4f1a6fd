/*
 * Checks reading and writing of icon files and the choice of the best image for a size. The
 * reading tests feed ReadIco files put together by the fixture builders, so they don't depend on
 * the writer. The writing tests mostly pass WriteIco's output back through ReadIco and compare
 * pixels and mask, and one also checks the stored bytes. Pixels are 0xAARRGGBB with the top row
 * first, whereas the DIB rows in the files are stored bottom-up.
 */
#include <gtest/gtest.h>

#include "imaging/FileBuilders.h"
#include "imaging/Ico.h"
#include "imaging/Png.h"

namespace imaging {
namespace {

using fixture::BuildDib;
using fixture::BuildIco;
using fixture::DibSpec;
using fixture::PadRows;

// A 3x2 icon image: the colour rows, then the AND rows, both bottom-up.
std::vector<std::uint8_t> IconDib(std::uint16_t bitCount, std::vector<std::uint32_t> palette,
                                  std::vector<std::vector<std::uint8_t>> colourRows) {
  auto rows = PadRows(colourRows);
  const auto mask = PadRows({{0b00100000}, {0b10000000}});  // bottom right, top left
  rows.insert(rows.end(), mask.begin(), mask.end());
  // Counted before the palette is moved from below.
  const auto colours = static_cast<std::uint32_t>(palette.size());
  // Height 4 is two colour rows plus two mask rows.
  return BuildDib({.width = 3,
                   .height = 4,
                   .bitCount = bitCount,
                   .coloursUsed = colours,
                   .palette = std::move(palette),
                   .bits = rows});
}

struct DepthCase {
  std::uint16_t bitCount;
  std::vector<std::uint8_t> dib;
};

// The same picture is stored at five depths and must come back identical. The 32-bit version has 0
// in all its alpha bytes, so it too has to fall back on the mask.
TEST(IcoRead, LowerDepthsTakeTheirAlphaFromTheMask) {
  const std::vector<std::uint32_t> twoColours = {0x0000FF, 0xFFFF00};
  // Index 0 is blue and 1 is yellow. In the 4-bit case the bottom row 0x11, 0x00 holds the indices
  // 1, 1, 0 and a padding nibble: yellow, yellow, blue.
  const std::vector<DepthCase> cases = {
      {1, IconDib(1, twoColours, {{0b11000000}, {0b01100000}})},
      {4, IconDib(4, twoColours, {{0x11, 0x00}, {0x01, 0x10}})},
      {8, IconDib(8, twoColours, {{1, 1, 0}, {0, 1, 1}})},
      {24, IconDib(24, {},
                   {{0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0},
                    {0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF}})},
      {32, IconDib(32, {},
                   {{0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0},
                    {0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0}})},
  };
  // A masked pixel keeps its colour and only loses its alpha, hence kBlue without kOpaque.
  constexpr std::uint32_t kBlue = 0x000000FF, kYellow = 0x00FFFF00, kOpaque = 0xFF000000;
  // Top row: blue (masked), yellow, yellow; bottom row: yellow, yellow, blue (masked).
  const std::vector<std::uint32_t> expected = {
      kBlue, kOpaque | kYellow, kOpaque | kYellow, kOpaque | kYellow, kOpaque | kYellow, kBlue};
  for (const auto& c : cases) {
    const auto icons = ReadIco(BuildIco({c.dib}));
    ASSERT_TRUE(icons) << c.bitCount << ": " << icons.error;
    ASSERT_EQ(icons->size(), 1u);
    const IconImage& icon = icons->front();
    EXPECT_EQ(icon.bitCount, c.bitCount);
    EXPECT_FALSE(icon.hasAlpha) << c.bitCount;
    EXPECT_EQ(icon.image.width, 3);
    EXPECT_EQ(icon.image.height, 2);
    EXPECT_EQ(icon.image.pixels, expected) << c.bitCount;
    EXPECT_EQ(icon.andMask, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1})) << c.bitCount;
    // Deeper images have no colour table to compare. Palette entries come back opaque although the
    // file stores 0 in their fourth byte.
    if (c.bitCount <= 8) {
      EXPECT_EQ(icon.palette.size(), 2u);
      EXPECT_EQ(icon.palette[1], kOpaque | kYellow);
    }
  }
}

TEST(IcoRead, ThirtyTwoBitAlphaWinsOverTheMaskWhenAnyAlphaIsSet) {
  const auto dib = IconDib(
      32, {}, {{1, 2, 3, 0x80, 4, 5, 6, 0, 7, 8, 9, 0xFF}, {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0}});
  const auto icons = ReadIco(BuildIco({dib}));
  ASSERT_TRUE(icons) << icons.error;
  const IconImage& icon = icons->front();
  EXPECT_TRUE(icon.hasAlpha);
  // Bytes are stored blue, green, red, alpha, bottom row first, so 1, 2, 3, 0x80 becomes
  // 0x80030201 at index 3. The last pixel is masked yet keeps its alpha of 0xFF, which shows that
  // the mask is not applied.
  EXPECT_EQ(icon.image.pixels, (std::vector<std::uint32_t>{0x00010101, 0x00020202, 0x00030303,
                                                           0x80030201, 0x00060504, 0xFF090807}));
  EXPECT_EQ(icon.andMask, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 1})) << "mask kept as stored";
}

TEST(IcoRead, EmbeddedPngKeepsItsAlphaAndDerivesTheMask) {
  const Image image{2, 1, {0x7F102030, 0x80405060}};
  const auto icons = ReadIco(BuildIco({EncodePng(image)}, /*type=*/2));
  ASSERT_TRUE(icons) << icons.error;
  const IconImage& icon = icons->front();
  EXPECT_TRUE(icon.hasAlpha);
  EXPECT_EQ(icon.bitCount, 32);
  EXPECT_EQ(icon.image.pixels, image.pixels);
  // A PNG has no AND mask, so one is made from alpha. The two pixels sit on either side of the
  // threshold: 0x7F is masked, 0x80 is not.
  EXPECT_EQ(icon.andMask, (std::vector<std::uint8_t>{1, 0}));
}

// Makes a test image with varied colours and leaves the mask empty, so that the writer has to
// derive one.
IconImage Sample(int width, int height, int bitCount, bool hasAlpha = true) {
  IconImage icon;
  icon.image = {width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    const auto v = static_cast<std::uint32_t>(i);
    // Alpha cycles through transparent, opaque and 0x60. The last is 96, below the threshold of
    // 128, so such pixels are partly visible yet masked.
    const std::uint32_t alpha = i % 3 == 0 ? 0 : (i % 3 == 1 ? 0xFF : 0x60);
    icon.image.pixels.push_back(alpha << 24 | (v * 0x0A1B2Cu & 0xFFFFFF));
  }
  icon.bitCount = bitCount;
  icon.hasAlpha = hasAlpha;
  return icon;
}

TEST(IcoWrite, ThirtyTwoBitRoundTripsWithAlphaAndAsZeroRgb) {
  const IconImage withAlpha = Sample(5, 3, 32);
  IconImage zeroRgb = Sample(5, 3, 32, false);
  zeroRgb.andMask.assign(15, 0);
  // Pixel 4 has alpha 0xFF in the sample, so its transparency after the round trip can only come
  // from this mask.
  zeroRgb.andMask[4] = 1;
  const auto icons = ReadIco(WriteIco({withAlpha, zeroRgb}));
  ASSERT_TRUE(icons) << icons.error;
  ASSERT_EQ(icons->size(), 2u);

  EXPECT_TRUE((*icons)[0].hasAlpha);
  EXPECT_EQ((*icons)[0].image.pixels, withAlpha.image.pixels);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ((*icons)[0].andMask[i], (withAlpha.image.pixels[i] >> 24) < 128 ? 1 : 0) << i;
  }

  const IconImage& back = (*icons)[1];
  EXPECT_FALSE(back.hasAlpha);
  EXPECT_EQ(back.andMask, zeroRgb.andMask);
  for (std::size_t i = 0; i < 15; ++i) {
    // Without stored alpha the mask alone decides: unmasked pixels return fully opaque, even those
    // whose source alpha was 0 or 0x60.
    const std::uint32_t expected = i == 4 ? 0 : (zeroRgb.image.pixels[i] | 0xFF000000);
    EXPECT_EQ(back.image.pixels[i], expected) << "masked pixels are stored black: " << i;
  }
}

TEST(IcoWrite, PalettedDepthsUseTheNearestColour) {
  IconImage icon;
  icon.image = {3, 1, {0xFFFE0101, 0xFF7F7F7F, 0x00FFFFFF}};
  struct Case {
    int bitCount;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> expected;
  };
  // An empty palette leaves the choice to the writer. At 1 bit, 0x7F7F7F is 127 from black and 128
  // from white per channel, so it turns black. With the palette given, it goes to 0x707070, which
  // is nearer than black or red. The third pixel has alpha 0 and returns as 0, its white lost.
  const std::vector<Case> cases = {
      {4, {}, {0xFFFF0000, 0xFF808080, 0}},
      {8, {}, {0xFFFF0000, 0xFF808080, 0}},
      {1, {}, {0xFF000000, 0xFF000000, 0}},
      {8, {0xFF000000, 0xFFFF0000, 0xFF707070}, {0xFFFF0000, 0xFF707070, 0}},
      {24, {}, {0xFFFE0101, 0xFF7F7F7F, 0}},
  };
  for (const auto& c : cases) {
    // The icon is reused between cases, so both fields have to be set each time or the last
    // palette would carry over.
    icon.bitCount = c.bitCount;
    icon.palette = c.palette;
    const auto icons = ReadIco(WriteIco({icon}));
    ASSERT_TRUE(icons) << c.bitCount << ": " << icons.error;
    EXPECT_EQ(icons->front().bitCount, c.bitCount);
    EXPECT_EQ(icons->front().image.pixels, c.expected) << c.bitCount;
    EXPECT_EQ(icons->front().andMask, (std::vector<std::uint8_t>{0, 0, 1}));
  }
}

TEST(IcoWrite, SixteenColourProgramIconHasTheClassicLayout) {
  IconImage icon;
  icon.bitCount = 4;
  icon.image = {32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF0000FF)};
  // One transparent pixel gives the mask something to record. It is 0 so that it matches the black
  // that masked pixels are stored as.
  icon.image.pixels[0] = 0;
  const auto file = WriteIco({icon});
  // Directory, BITMAPINFOHEADER, 16 colours, 4-bit rows, 1-bit rows.
  ASSERT_EQ(file.size(), 6u + 16 + 40 + 64 + 32 * 16 + 32 * 4);
  EXPECT_EQ(file[6], 32);
  EXPECT_EQ(file[7], 32);
  EXPECT_EQ(file[8], 16) << "colour count";
  EXPECT_EQ(file[12], 4) << "bit count";
  // The DIB starts at 6 + 16 = 22 and its height field is 8 bytes in. 32 colour rows and 32 mask
  // rows make 64.
  EXPECT_EQ(file[22 + 8], 64) << "stored height counts the mask rows";
  const auto back = ReadIco(file);
  ASSERT_TRUE(back) << back.error;
  ASSERT_EQ(back->front().palette.size(), 16u);
  EXPECT_TRUE(std::equal(back->front().palette.begin(), back->front().palette.end(),
                         StandardPalette16().begin()));
  EXPECT_EQ(back->front().image.pixels, icon.image.pixels);
}

// WriteIco reports refusal by returning no bytes. The faults are a side over 256, 3 mask values
// for 4 pixels, an unsupported depth, 3 colours at 1 bit and a missing pixel. The last list pairs
// a good image with a bad one: one bad image refuses the whole file.
TEST(IcoWrite, RefusesWhatItCannotWrite) {
  IconImage tooWide = Sample(257, 1, 32);
  IconImage badMask = Sample(2, 2, 32);
  badMask.andMask = {0, 1, 0};
  IconImage badDepth = Sample(2, 2, 16);
  IconImage bigPalette = Sample(2, 2, 1);
  bigPalette.palette = {0, 1, 2};
  IconImage invalid = Sample(2, 2, 32);
  invalid.image.pixels.pop_back();
  for (const auto& images : std::vector<std::vector<IconImage>>{
           {}, {tooWide}, {badMask}, {badDepth}, {bigPalette}, {Sample(1, 1, 32), invalid}}) {
    EXPECT_TRUE(WriteIco(images).empty());
  }
  EXPECT_FALSE(WriteIco({Sample(256, 256, 32)}).empty()) << "256 is the largest side";
}

TEST(PickIcon, PrefersExactSizeThenLargestThenDeepest) {
  const std::vector<IconImage> icons = {Sample(16, 16, 4), Sample(32, 32, 4), Sample(32, 32, 32),
                                        Sample(48, 48, 8), Sample(48, 48, 24)};
  struct Case {
    int width, height;
    std::size_t expected;
  };
  // 32x32 matches entries 1 and 2, and the deeper one wins. 20x20 matches none and gets the
  // largest, not the nearest; 48x48 exists twice, so depth decides again. 32x16 shows that both
  // sides have to match.
  for (const Case& c : {Case{16, 16, 0}, Case{32, 32, 2}, Case{48, 48, 4}, Case{20, 20, 4},
                        Case{64, 64, 4}, Case{32, 16, 4}}) {
    const auto picked = PickIcon(icons, c.width, c.height);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, c.expected) << c.width << "x" << c.height;
  }
  EXPECT_FALSE(PickIcon({}, 32, 32));
}

}  // namespace
}  // namespace imaging
