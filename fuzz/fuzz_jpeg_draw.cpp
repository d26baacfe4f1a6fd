// A JPEG through the class library's whole path: loading (the checks made without decoding),
// then what a program does with a picture that loaded: drawing it (decoding, conversion to a
// bitmap, the transfer) and converting it. Every failure must be EInvalidGraphic with the
// library's message; a failed load leaves the image as it was; a size that loaded is the size
// drawn.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"

namespace {

bool IsJpegError(const EInvalidGraphic& e) {
  return std::string_view(e.Message()).starts_with(SInvalidJpeg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJPEGImage jpeg;
  TMemoryStream stream;
  if (size > 0) stream.WriteBuffer(data, static_cast<std::int64_t>(size));
  stream.SetPosition(0);
  try {
    jpeg.LoadFromStream(&stream);
  } catch (const EInvalidGraphic& e) {
    fuzz::Require(IsJpegError(e) && jpeg.Empty());
    return 0;
  }
  fuzz::Require(!jpeg.Empty() && jpeg.Width() > 0 && jpeg.Height() > 0);
  // Small pictures only: decoding is what is fuzzed, not the allocator.
  if (static_cast<std::int64_t>(jpeg.Width()) * jpeg.Height() > 512 * 512) return 0;
  TBitmap target;
  target.SetSize(16, 16);
  try {
    target.Canvas()->Draw(1, 1, &jpeg);
    target.Canvas()->StretchDraw(Rect(0, 0, 7, 5), &jpeg);
    TBitmap converted;
    converted.Assign(&jpeg);
    fuzz::Require(converted.Width() == jpeg.Width() && converted.Height() == jpeg.Height());
  } catch (const EInvalidGraphic& e) {
    fuzz::Require(IsJpegError(e));
    // The failure is remembered: the next use fails the same way without decoding again.
    try {
      target.Canvas()->Draw(0, 0, &jpeg);
      fuzz::Require(false);
    } catch (const EInvalidGraphic& again) {
      fuzz::Require(std::strcmp(again.what(), e.what()) == 0);
    }
  }
  return 0;
}
