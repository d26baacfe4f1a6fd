// Decoded pictures and the result type every reader returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

// Top-down rows; each pixel is 0xAARRGGBB with straight (not premultiplied) alpha. Formats
// without alpha give AA = 0xFF.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels{};

  bool IsValid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Readers refuse anything larger before allocating for it. The pixel limit is also the largest
// bitmap GDI makes (win32/gdi), so every picture a reader accepts can be drawn: 2^26 pixels,
// 256 MiB at 32 bits (8192 x 8192).
inline constexpr std::int64_t kMaxImageSide = 65535;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;

inline bool IsAcceptableSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// A failure: one line naming the format and the problem ("BMP: truncated pixel data").
struct Error {
  std::string message;
};

// Either a value or an error message; readers never throw.
template <class T>
struct Result {
  std::optional<T> value;
  std::string error;

  // Implicit, so that a function can `return image;` or `return Error{"..."};`.
  Result(T v) : value(std::move(v)) {}
  Result(Error e) : error(std::move(e.message)) {}

  explicit operator bool() const { return value.has_value(); }
  T& operator*() { return *value; }
  const T& operator*() const { return *value; }
  T* operator->() { return &*value; }
  const T* operator->() const { return &*value; }
};

}  // namespace imaging
