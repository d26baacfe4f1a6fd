// The PNG reader on arbitrary bytes (not only inside icons); small results must survive the
// writer and a re-read unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = imaging::ReadPng(std::span<const std::uint8_t>(data, size));
  fuzz::CheckResult(image);
  if (image && image->pixels.size() <= 64 * 64) {
    const auto back = imaging::ReadPng(imaging::EncodePng(*image));
    fuzz::Require(back && back->width == image->width && back->pixels == image->pixels);
  }
  return 0;
}
