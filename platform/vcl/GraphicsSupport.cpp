/*
 * Reads and writes the byte blocks that stored graphics consist of, and creates and frees the DIB
 * section behind a bitmap. The readers differ in where their count comes from, the rest of the
 * stream or a 4-byte prefix; both hand it to ReadExactly. Failures go through RaiseInvalidGraphic,
 * so the caller's message comes first.
 */
#include "vcl/GraphicsSupport.h"

#include <limits>

namespace vcl_detail {

namespace {

// The class library's streams and pictures stop at 2 GB.
constexpr std::int64_t kMaxData = std::numeric_limits<std::int32_t>::max();

std::vector<std::uint8_t> ReadExactly(TStream& stream, std::int64_t count,
                                      const char* invalidMessage) {
  constexpr const char* kShort = "data runs past the end of the stream";
  const std::int64_t available = stream.Size() - stream.Position();
  // Both checks come before the allocation, so a damaged length cannot claim memory the stream has
  // no data for. A prefix of FF FF FF FF arrives as 4294967295, not -1, and stops here.
  if (count < 0 || count > kMaxData) RaiseInvalidGraphic(invalidMessage, "more than 2 GB of data");
  if (count > available) RaiseInvalidGraphic(invalidMessage, kShort);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  if (count > 0 && stream.Read(bytes.data(), count) != count)
    RaiseInvalidGraphic(invalidMessage, kShort);
  return bytes;
}

}  // namespace

void RaiseInvalidGraphic(const char* invalidMessage, const std::string& reason) {
  if (reason.empty()) throw EInvalidGraphic(invalidMessage);
  throw EInvalidGraphic(std::string(invalidMessage) + " (" + reason + ")");
}

std::vector<std::uint8_t> ReadRest(TStream& stream, const char* invalidMessage) {
  // A position beyond the end makes this negative; it then counts as nothing left to read.
  const std::int64_t available = stream.Size() - stream.Position();
  return ReadExactly(stream, available < 0 ? 0 : available, invalidMessage);
}

std::vector<std::uint8_t> ReadLengthPrefixed(TStream& stream, const char* invalidMessage) {
  std::uint8_t prefix[4] = {};
  if (stream.Read(prefix, 4) != 4) RaiseInvalidGraphic(invalidMessage, "no length");
  // Each byte is widened before its shift, so the top one cannot reach a sign bit: 10 27 00 00
  // gives 0x2710, or 10000.
  const std::uint32_t length = prefix[0] | (std::uint32_t{prefix[1]} << 8) |
                               (std::uint32_t{prefix[2]} << 16) | (std::uint32_t{prefix[3]} << 24);
  return ReadExactly(stream, length, invalidMessage);
}

void WriteLengthPrefixed(TStream& stream, std::span<const std::uint8_t> bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const std::uint8_t prefix[4] = {
      static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
      static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  stream.WriteBuffer(prefix, 4);
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

}  // namespace vcl_detail

std::shared_ptr<TBitmapImage> TBitmapImage::Create(int width, int height) {
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so row 0 is the top one. At 32 bits a pixel rows
  // have no padding, which Row relies on when it multiplies y by the width.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!handle || !bits) {
    if (handle) DeleteObject(handle);
    return nullptr;
  }
  return std::shared_ptr<TBitmapImage>(
      new TBitmapImage(handle, static_cast<std::uint32_t*>(bits), width, height));
}

TBitmapImage::~TBitmapImage() {
  DeleteObject(FHandle);
}
