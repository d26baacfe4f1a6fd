// The JPEG reader on arbitrary bytes; small results must also survive the writer and a re-read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = imaging::ReadJpeg(std::span<const std::uint8_t>(data, size));
  fuzz::CheckResult(image);
  if (image && image->pixels.size() <= 64 * 64) {
    const auto back = imaging::ReadJpeg(imaging::WriteJpeg(*image, 75, true));
    fuzz::Require(back && back->width == image->width && back->height == image->height);
  }
  return 0;
}
