// Pieces the sources of the Graphics and Jpeg units share; not part of the public API.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace vcl_detail {

// The COLORREF GDI gets for a colour: system colours resolved, only the low 24 bits.
inline COLORREF ColorRefOf(TColor color) {
  return static_cast<COLORREF>(ColorToRGB(color)) & 0xFFFFFF;
}

// EInvalidGraphic with the class library's message, then the reader's reason in brackets:
// "Bitmap image is not valid (BMP: RLE compression is not supported)".
[[noreturn]] void RaiseInvalidGraphic(const char* invalidMessage, const std::string& reason);

// The rest of a stream (from its position). More than the library's 2 GB limit raises
// EInvalidGraphic with `invalidMessage`.
std::vector<std::uint8_t> ReadRest(TStream& stream, const char* invalidMessage);
// A 4-byte little-endian length, then that many bytes; a length the stream cannot supply raises
// EInvalidGraphic with `invalidMessage`.
std::vector<std::uint8_t> ReadLengthPrefixed(TStream& stream, const char* invalidMessage);
void WriteLengthPrefixed(TStream& stream, std::span<const std::uint8_t> bytes);

// Selects an object into a DC for one operation and puts the previous one back.
struct ScopedSelection {
  ScopedSelection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (previous) SelectObject(dc, previous);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
  bool Selected() const { return previous != nullptr; }

  HDC dc;
  HGDIOBJ previous;
};

// A memory DC for one operation.
class ScopedMemoryDC {
 public:
  ScopedMemoryDC() : FDC(CreateCompatibleDC(nullptr)) {}
  ~ScopedMemoryDC() {
    if (FDC) DeleteDC(FDC);
  }
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;
  HDC Get() const { return FDC; }

 private:
  HDC FDC;
};

}  // namespace vcl_detail

// The pixels of a TBitmap, shared between bitmaps until one of them changes: a 32-bit top-down
// DIB section (B, G, R, X in memory, i.e. 0xXXRRGGBB) whose rows the bitmap reads and writes
// directly.
class TBitmapImage {
 public:
  // Null when GDI refuses the size.
  static std::shared_ptr<TBitmapImage> Create(int width, int height);
  ~TBitmapImage();
  TBitmapImage(const TBitmapImage&) = delete;
  TBitmapImage& operator=(const TBitmapImage&) = delete;

  HBITMAP Handle() const { return FHandle; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  std::uint32_t* Row(int y) {
    return FBits + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
  }
  const std::uint32_t* Row(int y) const {
    return FBits + static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
  }
  std::span<std::uint32_t> Pixels() {
    return {FBits, static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight)};
  }
  std::span<const std::uint32_t> Pixels() const {
    return {FBits, static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight)};
  }

 private:
  TBitmapImage(HBITMAP handle, std::uint32_t* bits, int width, int height)
      : FHandle(handle), FBits(bits), FWidth(width), FHeight(height) {}

  HBITMAP FHandle;
  std::uint32_t* FBits;
  int FWidth;
  int FHeight;
};
