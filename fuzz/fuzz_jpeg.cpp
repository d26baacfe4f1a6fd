// The JPEG reader on arbitrary bytes; small results must also survive the writer and a re-read.
// The checks made at load time must pass every file that decodes, with the size it decodes to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto info = imaging::ReadJpegInfo(std::span<const std::uint8_t>(data, size));
  fuzz::Require(info || !info.error.empty());
  // Small pictures only: a few hundred bytes of arithmetic-coded data may declare millions of
  // pixels, which the instrumented decoder takes seconds over, on the same paths as a small one.
  if (info && static_cast<std::int64_t>(info->width) * info->height > 512 * 512) return 0;
  const auto image = imaging::ReadJpeg(std::span<const std::uint8_t>(data, size));
  fuzz::CheckResult(image);
  if (image) fuzz::Require(info && info->width == image->width && info->height == image->height);
  if (image && image->pixels.size() <= 64 * 64) {
    const auto back = imaging::ReadJpeg(imaging::WriteJpeg(*image, 75, true));
    fuzz::Require(back && back->width == image->width && back->height == image->height);
  }
  return 0;
}
