// Writes the seed corpus of the fuzz targets: small valid files of each kind the readers accept,
// so that fuzzing starts deep inside each format. Usage: fuzz_make_seeds OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Bmp.h"
#include "imaging/FileBuilders.h"
#include "imaging/Ico.h"
#include "imaging/Jpeg.h"
#include "imaging/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::fixture::BuildBmp;
using imaging::fixture::BuildDib;
using imaging::fixture::BuildIco;
using imaging::fixture::PadRows;

imaging::Image Pattern(int width, int height, std::uint32_t alpha) {
  imaging::Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto r = static_cast<std::uint32_t>(x * 255 / width);
      const auto g = static_cast<std::uint32_t>(y * 255 / height);
      image.pixels.push_back(((x + y) % 3 ? alpha : 0x40u) << 24 | r << 16 | g << 8 | 0x60);
    }
  }
  return image;
}

// Tables read best one case to a line.
// clang-format off
std::vector<std::pair<std::string, Bytes>> BmpSeeds() {
  return {
      {"1bit", BuildBmp({.width = 3, .height = 2, .bitCount = 1, .palette = {0xFF0000, 0x0000FF},
                         .bits = PadRows({{0xA0}, {0x60}})})},
      {"4bit-topdown", BuildBmp({.width = 3, .height = -2, .bitCount = 4, .coloursUsed = 3,
                                 .palette = {0, 0xFFFFFF, 0x00FF00},
                                 .bits = PadRows({{0x21, 0x00}, {0x02, 0x20}})})},
      {"8bit", BuildBmp({.width = 2, .height = 2, .bitCount = 8, .coloursUsed = 2,
                         .palette = {0, 0xFFFFFF}, .bits = PadRows({{0, 1}, {1, 0}})})},
      {"16bit-v5", BuildBmp({.headerSize = 124, .width = 3, .height = -2, .bitCount = 16,
                             .compression = 3, .masks = {0xF800, 0x07E0, 0x001F, 0},
                             .bits = PadRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})})},
      {"16bit-alpha", BuildBmp({.width = 1, .height = 1, .bitCount = 16, .compression = 6,
                                .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
                                .bits = PadRows({{0x00, 0x8F}})})},
      {"core-4bit", BuildBmp({.headerSize = 12, .width = 2, .height = 1, .bitCount = 4,
                              .palette = std::vector<std::uint32_t>(16, 0x102030),
                              .bits = PadRows({{0x1F}})})},
      {"24bit", imaging::WriteBmp24(Pattern(5, 3, 0xFF))},
      {"32bit-alpha", imaging::WriteBmp32(Pattern(4, 3, 0x80))},
  };
}
// clang-format on

std::vector<std::pair<std::string, Bytes>> IcoSeeds() {
  const auto paletted = [](int bitCount) {
    return imaging::IconImage{
        .image = Pattern(8, 8, 0xFF), .bitCount = bitCount, .hasAlpha = false};
  };
  const imaging::IconImage alpha{.image = Pattern(4, 4, 0xC0)};
  const imaging::IconImage zeroRgb{.image = Pattern(4, 4, 0xFF), .hasAlpha = false};
  Bytes cursor = imaging::WriteIco({paletted(1)});
  cursor[2] = 2;
  return {
      {"4bit-and-32bit", imaging::WriteIco({paletted(4), alpha})},
      {"8bit", imaging::WriteIco({paletted(8)})},
      {"24bit-and-0rgb", imaging::WriteIco({paletted(24), zeroRgb})},
      {"1bit-cursor", cursor},
      {"png", BuildIco({imaging::EncodePng(Pattern(3, 3, 0x90))})},
  };
}

std::vector<std::pair<std::string, Bytes>> JpegSeeds() {
  const imaging::Image image = Pattern(8, 8, 0xFF);
  const imaging::Image wide = Pattern(17, 9, 0xFF);
  return {
      {"444", imaging::WriteJpeg(image, {.quality = 50})},
      {"420", imaging::WriteJpeg(wide, {.quality = 50, .sampling = imaging::JpegSampling::k420})},
      {"grey", imaging::WriteJpeg(image, {.quality = 50, .greyscale = true})},
      {"progressive",
       imaging::WriteJpeg(
           wide, {.quality = 50, .sampling = imaging::JpegSampling::k420, .progressive = true})},
  };
}

std::vector<std::pair<std::string, Bytes>> PngSeeds() {
  return {
      {"opaque", imaging::EncodePng(Pattern(5, 4, 0xFF))},
      {"alpha", imaging::EncodePng(Pattern(3, 7, 0x80))},
      {"one-pixel", imaging::EncodePng(Pattern(1, 1, 0x10))},
  };
}

bool WriteAll(const std::filesystem::path& directory,
              const std::vector<std::pair<std::string, Bytes>>& seeds) {
  std::filesystem::create_directories(directory);
  for (const auto& [name, bytes] : seeds) {
    if (bytes.empty()) {
      std::fprintf(stderr, "fuzz_make_seeds: could not make %s\n", name.c_str());
      return false;
    }
    std::ofstream out(directory / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const bool ok = WriteAll(root / "bmp", BmpSeeds()) && WriteAll(root / "ico", IcoSeeds()) &&
                  WriteAll(root / "jpeg", JpegSeeds()) && WriteAll(root / "png", PngSeeds());
  return ok ? 0 : 1;
}
