// The BMP reader on arbitrary bytes, as a whole file and, past the file header, as a bare DIB.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "imaging/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto image = imaging::ReadBmp(bytes);
  fuzz::CheckResult(image);
  if (image) {
    // A decoded image always has some alpha, so the 32-bit writer must round-trip it exactly.
    const auto back = imaging::ReadBmp(imaging::WriteBmp32(*image));
    fuzz::Require(back && back->pixels == image->pixels);
  }
  if (size >= 14) fuzz::CheckResult(imaging::ReadDib(bytes.subspan(14)));
  return 0;
}
