// Decoding the kind of pictures the program shows: a small photo-like JPEG and a small 24-bit
// BMP, both made here by the project's own writers.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "imaging/Bmp.h"
#include "imaging/Jpeg.h"

namespace {

// Smooth shading with fine texture, closer to a photo than a flat fill.
imaging::Image Photo(int width, int height) {
  imaging::Image image{width, height, {}};
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const std::uint32_t grain = (noise >> 16) & 0x0F;
      const auto r = static_cast<std::uint32_t>(x * 200 / width) + grain;
      const auto g = static_cast<std::uint32_t>(y * 180 / height) + grain;
      const auto b = static_cast<std::uint32_t>((x + y) * 100 / (width + height)) + 60;
      image.pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  return image;
}

void BM_JpegDecode52x52(benchmark::State& state) {
  const auto file = imaging::WriteJpeg(Photo(52, 52), 90, /*subsample=*/false);
  for (auto _ : state) {
    auto image = imaging::ReadJpeg(file);
    benchmark::DoNotOptimize(image);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_JpegDecode52x52);

void BM_BmpRead46x36(benchmark::State& state) {
  const auto file = imaging::WriteBmp24(Photo(46, 36));
  for (auto _ : state) {
    auto image = imaging::ReadBmp(file);
    benchmark::DoNotOptimize(image);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_BmpRead46x36);

}  // namespace
