// The icon reader on arbitrary bytes; what it reads must survive the writer and a second read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Ico.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto icons = imaging::ReadIco(std::span<const std::uint8_t>(data, size));
  if (!icons) {
    fuzz::Require(!icons.error.empty());
    return 0;
  }
  for (const auto& icon : *icons) {
    fuzz::Require(icon.image.IsValid());
    fuzz::Require(icon.andMask.size() == icon.image.pixels.size());
  }
  const auto picked = imaging::PickIcon(*icons, 32, 32);
  fuzz::Require(picked && *picked < icons->size());
  // The writer refuses sides over 256 and oversized palettes; anything it writes must read.
  const auto file = imaging::WriteIco(*icons);
  if (!file.empty()) {
    const auto back = imaging::ReadIco(file);
    fuzz::Require(back && back->size() == icons->size());
  }
  return 0;
}
