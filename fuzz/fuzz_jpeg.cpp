// The JPEG reader on arbitrary bytes; small results must also survive the writer and a re-read.
// The checks made at load time must pass every file that decodes, with the size it decodes to.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = imaging::ReadJpeg(std::span<const std::uint8_t>(data, size));
  fuzz::CheckResult(image);
  const auto info = imaging::ReadJpegInfo(std::span<const std::uint8_t>(data, size));
  fuzz::Require(info || !info.error.empty());
  if (image) fuzz::Require(info && info->width == image->width && info->height == image->height);
  if (image && image->pixels.size() <= 64 * 64) {
    const auto back = imaging::ReadJpeg(imaging::WriteJpeg(*image, 75, true));
    fuzz::Require(back && back->width == image->width && back->height == image->height);
  }
  return 0;
}
