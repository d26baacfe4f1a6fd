// Shared by the Graphics tests: a fresh GDI table per test, streams from bytes, and pixel access.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "imaging/Image.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

namespace graphicstest {

class GraphicsTest : public ::testing::Test {
 protected:
  win32::gdi::GdiContext context_;  // a fresh object table
};

inline std::vector<std::uint8_t> BytesOf(TMemoryStream& stream) {
  const auto* p =
      static_cast<const std::uint8_t*>(static_cast<const TCustomMemoryStream&>(stream).Memory());
  return {p, p + stream.Size()};
}

// A stream holding `bytes`, positioned at its start.
inline std::unique_ptr<TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::vector<std::uint8_t> LengthPrefix(std::size_t n) {
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)};
}

// A class name as pictures store it: a length byte, then the characters.
inline std::vector<std::uint8_t> Name(const std::string& name) {
  std::vector<std::uint8_t> out(name.size() + 1);
  out[0] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), out.begin() + 1);
  return out;
}

// An image whose pixels are given row by row as 0xAARRGGBB.
inline imaging::Image ImageOf(int width, int height, std::vector<std::uint32_t> pixels) {
  return imaging::Image{width, height, std::move(pixels)};
}

inline imaging::Image Solid(int width, int height, std::uint32_t argb) {
  return ImageOf(width, height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

// A bitmap of `width` x `height` filled with one colour through its canvas.
inline void Fill(TBitmap& bitmap, int width, int height, TColor color) {
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
}

// The colour of a bitmap pixel, read through its canvas (COLORREF layout, like TColor).
inline TColor PixelOf(TBitmap& bitmap, int x, int y) {
  return bitmap.Canvas()->Pixels(x, y);
}

inline int ChannelDistance(TColor a, TColor b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

}  // namespace graphicstest
