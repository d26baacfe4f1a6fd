// Bitmaps: creation and the device-independent pixel formats they are read from and written to.
// Storage is always 32-bit top-down; the requested depth is remembered because a 1-bit bitmap is
// monochrome to blits.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "imaging/Image.h"
#include "win32/gdi/GdiObjects.h"

using namespace win32::gdi;

namespace {

constexpr std::int64_t kMaxSide = std::int64_t{1} << 20;
// The picture readers' limit, so that whatever they accept fits in a bitmap.
constexpr std::int64_t kMaxPixels = imaging::kMaxImagePixels;
constexpr DWORD kLargestHeader = 124;  // BITMAPV5HEADER

bool SizeAllowed(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

HBITMAP AddBitmap(int w, int h, WORD bitsPerPixel, bool dibSection) {
  try {
    auto surface = std::make_shared<Surface>(w, h, 0u);
    return static_cast<HBITMAP>(
        Objects().Add(BitmapObject{std::move(surface), bitsPerPixel, dibSection}));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Zero width or height gives a new 1 x 1 monochrome bitmap, as documented for compatible bitmaps.
HBITMAP AddSized(int w, int h, WORD bitsPerPixel) {
  if (w < 0 || h < 0) return nullptr;
  if (w == 0 || h == 0) return AddBitmap(1, 1, 1, false);
  if (!SizeAllowed(w, h)) return nullptr;
  return AddBitmap(w, h, bitsPerPixel, false);
}

std::int64_t Stride(std::int64_t width, int bpp, int alignBytes) {
  const std::int64_t bits = width * bpp, alignBits = std::int64_t{alignBytes} * 8;
  return (bits + alignBits - 1) / alignBits * alignBytes;
}

// Unpacks one row of packed pixels. Up to 8 bits per pixel are palette indices; indices past the
// palette are black. 32-bit pixels keep their top byte.
void DecodeRow(const BYTE* in, int bpp, const std::uint32_t* palette, int paletteSize,
               std::uint32_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const int shift = 8 - bpp * (x % perByte + 1);
        const int index = (in[x / perByte] >> shift) & ((1 << bpp) - 1);
        out[x] = index < paletteSize ? palette[index] : 0u;
        break;
      }
      case 24: {
        const BYTE* p = in + 3 * x;
        out[x] = (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        break;
      }
      default:
        std::memcpy(&out[x], in + 4 * x, 4);
        break;
    }
  }
}

void EncodeRow(const std::uint32_t* in, int width, int bpp, BYTE* out) {
  if (bpp == 32) {
    std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
    return;
  }
  for (int x = 0; x < width; ++x) {
    out[3 * x] = static_cast<BYTE>(in[x]);
    out[3 * x + 1] = static_cast<BYTE>(in[x] >> 8);
    out[3 * x + 2] = static_cast<BYTE>(in[x] >> 16);
  }
}

// The layout a BITMAPINFO describes, checked.
struct DibLayout {
  int bpp = 0;
  std::int64_t width = 0, height = 0;  // height: number of scan lines
  bool bottomUp = true;
  std::int64_t stride = 0;
};

bool ReadLayout(const BITMAPINFOHEADER& h, DibLayout& out) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kLargestHeader) return false;
  if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0) return false;
  out.bpp = h.biBitCount;
  out.width = h.biWidth;
  out.bottomUp = h.biHeight > 0;
  out.height = out.bottomUp ? std::int64_t{h.biHeight} : -std::int64_t{h.biHeight};
  out.stride = Stride(out.width, out.bpp, 4);
  return true;
}

// Scan line k of a DIB is bitmap row k from the top, or from the bottom when bottom-up.
std::int64_t RowOfScan(const DibLayout& dib, std::int64_t scan) {
  return dib.bottomUp ? dib.height - 1 - scan : scan;
}

// Runs `copy(scanIndex, bitmapRow)` for the scan lines [start, start + lines) that exist both in
// the DIB and in the bitmap; returns how many did.
template <class F>
int ForEachScan(const DibLayout& dib, const Surface& surface, UINT start, UINT lines, F copy) {
  // Only scans that land on a bitmap row are visited, whatever the header claims.
  const std::int64_t firstRow = dib.bottomUp ? dib.height - surface.height : 0;
  const std::int64_t begin = std::max<std::int64_t>(start, firstRow);
  const std::int64_t end =
      std::min({std::int64_t{start} + lines, dib.height, firstRow + surface.height});
  int done = 0;
  for (std::int64_t k = begin; k < end; ++k) {
    copy(k - start, static_cast<int>(RowOfScan(dib, k)));
    ++done;
  }
  return done;
}

}  // namespace

// A memory DC that still holds its initial 1 x 1 monochrome bitmap yields monochrome bitmaps, as
// documented; a null DC stands for the screen.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DCObject* d = nullptr;
  if (dc && !(d = ResolveDC(dc))) return nullptr;
  WORD bpp = 32;
  if (d && d->memory) {
    if (auto* selected = Objects().Get<BitmapObject>(d->attrs.bitmap))
      bpp = selected->bitsPerPixel == 1 ? 1 : 32;
  }
  return AddSized(width, height, bpp);
}

// Initial bits are in the device-dependent layout: rows padded to 2 bytes, 1 bit (set = white),
// 24 bits (B, G, R) or 32 bits (B, G, R, alpha) per pixel. Other depths are not supported.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (planes != 1 || (bitCount != 1 && bitCount != 24 && bitCount != 32)) return nullptr;
  HBITMAP bmp = AddSized(width, height, static_cast<WORD>(bitCount));
  if (!bmp || !bits) return bmp;
  Surface& s = *Objects().Get<BitmapObject>(bmp)->surface;
  static constexpr std::uint32_t kMono[2] = {0x000000u, 0xFFFFFFu};
  const std::int64_t stride = Stride(s.width, static_cast<int>(bitCount), 2);
  const auto* in = static_cast<const BYTE*>(bits);
  for (int y = 0; y < s.height; ++y)
    DecodeRow(in + y * stride, static_cast<int>(bitCount), kMono, 2, s.Row(y), s.width);
  return bmp;
}

// Only 32-bit BI_RGB sections exist here. Their pixels are the storage itself, top-down, so a
// bottom-up (positive height) section is refused when the caller asks for the bits pointer.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  DibLayout dib;
  if (!info || section || !ReadLayout(info->bmiHeader, dib) || dib.bpp != 32) return nullptr;
  if (dib.bottomUp && bits) return nullptr;
  if (!SizeAllowed(dib.width, dib.height)) return nullptr;
  HBITMAP bmp = AddBitmap(static_cast<int>(dib.width), static_cast<int>(dib.height), 32, true);
  if (bmp && bits) *bits = Objects().Get<BitmapObject>(bmp)->surface->pixels.data();
  return bmp;
}

// Writes 24- or 32-bit BI_RGB rows. With no buffer it describes the bitmap instead: a zero
// biBitCount gets the whole header (32-bit, bottom-up), otherwise only biSizeImage.
int GetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
              UINT usage) {
  auto* b = Objects().Get<BitmapObject>(bmp);
  if (!ResolveDC(dc) || !b || !info || usage != DIB_RGB_COLORS) return 0;
  const Surface& s = *b->surface;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!bits) {
    if (h.biBitCount == 0) {
      h.biWidth = s.width;
      h.biHeight = s.height;
      h.biPlanes = 1;
      h.biBitCount = 32;
      h.biCompression = BI_RGB;
      h.biClrUsed = 0;
      h.biClrImportant = 0;
    }
    DibLayout dib;
    if (!ReadLayout(h, dib)) return 0;
    h.biSizeImage = static_cast<DWORD>(std::min<std::int64_t>(dib.stride * dib.height, 0xFFFFFFFF));
    return s.height;
  }
  DibLayout dib;
  if (!ReadLayout(h, dib) || (dib.bpp != 24 && dib.bpp != 32)) return 0;
  const int columns = static_cast<int>(std::min<std::int64_t>(dib.width, s.width));
  auto* out = static_cast<BYTE*>(bits);
  return ForEachScan(dib, s, start, lines, [&](std::int64_t index, int row) {
    BYTE* line = out + index * dib.stride;
    std::memset(line, 0, static_cast<std::size_t>(dib.stride));
    EncodeRow(s.Row(row), columns, dib.bpp, line);
  });
}

// Reads 1-, 4-, 8-, 24- and 32-bit BI_RGB rows; the colour table follows the header.
int SetDIBits(HDC dc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  auto* b = Objects().Get<BitmapObject>(bmp);
  if ((dc && !ResolveDC(dc)) || !b || !bits || !info || usage != DIB_RGB_COLORS) return 0;
  DibLayout dib;
  if (!ReadLayout(info->bmiHeader, dib)) return 0;
  if (dib.bpp != 1 && dib.bpp != 4 && dib.bpp != 8 && dib.bpp != 24 && dib.bpp != 32) return 0;
  std::uint32_t palette[256] = {};
  int paletteSize = 0;
  if (dib.bpp <= 8) {
    const DWORD used = info->bmiHeader.biClrUsed;
    paletteSize = used ? static_cast<int>(std::min<DWORD>(used, 1u << dib.bpp)) : 1 << dib.bpp;
    const auto* table = reinterpret_cast<const BYTE*>(info) + info->bmiHeader.biSize;
    for (int i = 0; i < paletteSize; ++i) {
      RGBQUAD q;
      std::memcpy(&q, table + i * sizeof(RGBQUAD), sizeof(q));
      palette[i] = (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
    }
  }
  Surface& s = *b->surface;
  const int columns = static_cast<int>(std::min<std::int64_t>(dib.width, s.width));
  const auto* in = static_cast<const BYTE*>(bits);
  return ForEachScan(dib, s, start, lines, [&](std::int64_t index, int row) {
    DecodeRow(in + index * dib.stride, dib.bpp, palette, paletteSize, s.Row(row), columns);
  });
}
