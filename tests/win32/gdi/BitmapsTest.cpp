// Bitmaps: creation in every supported layout, size limits, DIB sections, GetDIBits/SetDIBits
// and single pixels.
#include <climits>
#include <cstring>

#include "GdiFixture.h"

using namespace gditest;

namespace {

using BitmapsTest = GdiTest;

// Gives direct access to the stored pixels, so results are checked without going through another
// GDI call. The handle must name a live bitmap, since the lookup result is dereferenced at once,
// and the reference is valid only while that surface exists.
const win32::gdi::Surface& SurfaceOf(HBITMAP bmp) {
  return *win32::gdi::Objects().Get<win32::gdi::BitmapObject>(bmp)->surface;
}

// The sign of h chooses the row order: positive is bottom-up, negative is top-down. A zero
// biSizeImage is allowed for BI_RGB.
BITMAPINFO Header(int w, int h, WORD bpp) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, bpp, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

TEST_F(BitmapsTest, CreateBitmapReadsPaddedRows) {
  // 10 pixels of 1 bit: 2 bytes a row (word aligned), set bits are white.
  const BYTE mono[] = {0xC0, 0x40, 0x01, 0x80};
  // Bits are read from the high end of each byte: 0xC0 0x40 gives 11000000 01, and the six bits
  // left over are padding.
  HBITMAP m = CreateBitmap(10, 2, 1, 1, mono);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Render(SurfaceOf(m), {{kWhite, '1'}, {kBlack, '0'}}),
            (std::vector<std::string>{"1100000001", "0000000110"}));

  // 1 pixel of 24 bits: 3 bytes padded to 4.
  const BYTE rgb[] = {0x01, 0x02, 0x03, 0xEE, 0x04, 0x05, 0x06, 0xEE};
  // Bytes are stored blue, green, red, so 01 02 03 becomes 0x030201. The 0xEE padding must not
  // appear in a pixel.
  HBITMAP c = CreateBitmap(1, 2, 1, 24, rgb);
  EXPECT_EQ(SurfaceOf(c).pixels, (std::vector<std::uint32_t>{0x030201, 0x060504}));

  // 32 bits keep their top byte (icons read alpha from it).
  const std::uint32_t argb[] = {0x80112233, 0x00445566};
  HBITMAP a = CreateBitmap(2, 1, 1, 32, argb);
  EXPECT_EQ(SurfaceOf(a).pixels, (std::vector<std::uint32_t>{0x80112233, 0x00445566}));
}

TEST_F(BitmapsTest, CreationLimits) {
  EXPECT_EQ(CreateBitmap(2, 2, 1, 8, nullptr), nullptr);  // unsupported depth
  EXPECT_EQ(CreateBitmap(2, 2, 2, 1, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 2, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc(), 2, -2), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc(), INT_MAX, 1), nullptr);
  // The pixel count is 2^40, which wraps to 0 in 32 bits, so the size check needs wider
  // arithmetic.
  EXPECT_EQ(CreateCompatibleBitmap(dc(), 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(CreateBitmap(INT_MAX, INT_MAX, 1, 32, nullptr), nullptr);

  // Zero width or height: a 1 x 1 bitmap.
  for (HBITMAP b : {CreateCompatibleBitmap(dc(), 0, 5), CreateBitmap(5, 0, 1, 32, nullptr)}) {
    // One zero dimension resets both, so the 5 is dropped as well.
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_TRUE(DeleteObject(b));
  }
}

// A memory DC still holding its initial monochrome bitmap yields monochrome bitmaps.
TEST_F(BitmapsTest, CompatibleBitmapTakesTheDepthOfTheDc) {
  HDC fresh = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(fresh, 2, 1);
  HBITMAP colour = CreateCompatibleBitmap(dc(), 2, 1);
  canvas.At(0, 0) = kRed;
  canvas.At(1, 0) = kGreen;
  // In a colour to monochrome copy, pixels equal to the source's background colour turn white and
  // the others black. Red therefore becomes white and green black.
  SetBkColor(dc(), RGB(255, 0, 0));
  for (HBITMAP b : {mono, colour}) {
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, b);
    EXPECT_TRUE(BitBlt(mem, 0, 0, 2, 1, dc(), 0, 0, SRCCOPY));
    DeleteDC(mem);
  }
  EXPECT_EQ(SurfaceOf(mono).pixels, (std::vector<std::uint32_t>{kWhite, kBlack}));
  EXPECT_EQ(SurfaceOf(colour).pixels, (std::vector<std::uint32_t>{kRed, kGreen}));
  HBITMAP screen = CreateCompatibleBitmap(nullptr, 1, 1);
  EXPECT_NE(screen, nullptr);
  // A null DC is accepted, as just shown, but a non-null handle that names no DC must fail.
  HBITMAP stale = CreateCompatibleBitmap(reinterpret_cast<HDC>(std::uintptr_t{7} << 32 | 1), 1, 1);
  EXPECT_EQ(stale, nullptr);
}

TEST_F(BitmapsTest, DibSectionBitsAreTheStorage) {
  BITMAPINFO info = Header(3, -2, 32);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  // Rows of 32-bit pixels need no padding, so row 1 starts at index 3, the width.
  static_cast<std::uint32_t*>(bits)[3 + 1] = 0x00ABCDEF;  // row 1, column 1 (top-down)
  SelectObject(dc(), dib);
  // No call announces the write through the pointer, so GetPixel sees it only if bits is the
  // bitmap's own storage and not a copy.
  EXPECT_EQ(GetPixel(dc(), 1, 1), RGB(0xAB, 0xCD, 0xEF));
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
}

TEST_F(BitmapsTest, DibSectionRejections) {
  // Starts non-null, so the null check after the first failing call shows that the call itself
  // cleared the pointer.
  void* bits = reinterpret_cast<void*>(1);
  struct Case {
    const char* name;
    BITMAPINFO info;
    HANDLE section;
    bool wantBits;
  } cases[] = {
      {"bottom-up rows with a bits pointer", Header(2, 2, 32), nullptr, true},
      {"24 bits", Header(2, -2, 24), nullptr, true},
      {"zero width", Header(0, -2, 32), nullptr, true},
      {"zero height", Header(2, 0, 32), nullptr, true},
      {"file mapping", Header(2, -2, 32), reinterpret_cast<HANDLE>(4), true},
      {"huge", Header(INT_MAX, INT_MIN, 32), nullptr, true},
  };
  for (Case& c : cases) {
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, c.wantBits ? &bits : nullptr,
                               c.section, 0),
              nullptr)
        << c.name;
    EXPECT_EQ(bits, nullptr) << c.name;
  }
  // Bottom-up rows are refused only when the caller asks for the bits; without that pointer the
  // same header works.
  BITMAPINFO bottomUp = Header(2, 2, 32);
  EXPECT_NE(CreateDIBSection(nullptr, &bottomUp, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST_F(BitmapsTest, GetDIBitsDescribesAndCopies) {
  HBITMAP bmp = CreateBitmap(2, 3, 1, 32, nullptr);
  auto& s = *win32::gdi::Objects().Get<win32::gdi::BitmapObject>(bmp)->surface;
  // Pixel i gets i + 1 in all three channels, so the rows read 1 2, 3 4 and 5 6 and the byte order
  // does not matter.
  for (int i = 0; i < 6; ++i) s.pixels[i] = 0x00010101u * static_cast<std::uint32_t>(i + 1);

  BITMAPINFO info{};
  // With a zero bit count and no buffer, the call only fills in the header. The size image is 2 *
  // 3 * 4 = 24 bytes.
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(dc(), bmp, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, 2);
  EXPECT_EQ(info.bmiHeader.biHeight, 3);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);

  // Bottom-up 32 bits: the first row in the buffer is the bitmap's last.
  std::uint32_t out32[6] = {};
  // Reuses the header just filled in, whose positive height means bottom-up. The buffer therefore
  // starts with pixel 5 and ends with pixel 2.
  EXPECT_EQ(GetDIBits(dc(), bmp, 0, 3, out32, &info, DIB_RGB_COLORS), 3);
  EXPECT_EQ(out32[0], 0x050505u);
  EXPECT_EQ(out32[5], 0x020202u);

  // Top-down 24 bits, rows padded to 4 bytes, scan lines 1..2 only.
  BITMAPINFO info24 = Header(2, -3, 24);
  BYTE out24[16];
  std::memset(out24, 0xEE, sizeof(out24));
  EXPECT_EQ(GetDIBits(dc(), bmp, 1, 5, out24, &info24, DIB_RGB_COLORS), 2);
  const BYTE expected24[16] = {3, 3, 3, 4, 4, 4, 0, 0, 5, 5, 5, 6, 6, 6, 0, 0};
  EXPECT_EQ(std::memcmp(out24, expected24, sizeof(out24)), 0);

  BITMAPINFO info8 = Header(2, 3, 8);
  EXPECT_EQ(GetDIBits(dc(), bmp, 0, 3, out32, &info8, DIB_RGB_COLORS), 0);    // no palette formats
  EXPECT_EQ(GetDIBits(nullptr, bmp, 0, 3, out32, &info, DIB_RGB_COLORS), 0);  // needs a DC
  EXPECT_EQ(GetDIBits(dc(), nullptr, 0, 3, out32, &info, DIB_RGB_COLORS), 0);
  // A header claiming far more rows than exist touches only the rows that do.
  BITMAPINFO tall = Header(2, INT_MIN + 1, 32);
  std::uint32_t big[6] = {};
  // The buffer has room for exactly three rows of two pixels, so trusting the header's height
  // would write far beyond it.
  EXPECT_EQ(GetDIBits(dc(), bmp, 0, 3, big, &tall, DIB_RGB_COLORS), 3);
}

TEST_F(BitmapsTest, SetDIBitsReadsPaletteAndDirectFormats) {
  HBITMAP bmp = CreateBitmap(3, 2, 1, 32, nullptr);
  // BITMAPINFO declares a single colour, so this struct places a two-entry palette directly after
  // the header, where the call looks for it.
  struct PaletteInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } mono{Header(3, 2, 1).bmiHeader, {{0, 0, 255, 0}, {255, 0, 0, 0}}};  // 0 = red, 1 = blue
  // The set bits select blue: 101 fills the bottom row with blue, red, blue, and 010 fills the top
  // row with red, blue, red.
  const BYTE monoBits[] = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row 101, top row 010
  EXPECT_EQ(
      SetDIBits(dc(), bmp, 0, 2, monoBits, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS),
      2);
  EXPECT_EQ(SurfaceOf(bmp).pixels,
            (std::vector<std::uint32_t>{kRed, kBlue, kRed, kBlue, kRed, kBlue}));

  struct Palette8 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } eight{Header(3, -1, 8).bmiHeader, {{1, 2, 3, 0}, {4, 5, 6, 0}}};
  // An 8-bit header with biClrUsed left at zero implies 256 colours, far more than the struct
  // holds.
  eight.header.biClrUsed = 2;
  const BYTE eightBits[] = {1, 0, 200, 0};  // 200 is past the palette: black
  EXPECT_EQ(
      SetDIBits(dc(), bmp, 0, 1, eightBits, reinterpret_cast<BITMAPINFO*>(&eight), DIB_RGB_COLORS),
      1);
  EXPECT_EQ(SurfaceOf(bmp).pixels[0], 0x060504u);
  EXPECT_EQ(SurfaceOf(bmp).pixels[1], 0x030201u);
  EXPECT_EQ(SurfaceOf(bmp).pixels[2], 0u);

  BITMAPINFO info24 = Header(1, 2, 24);
  const BYTE rgb[] = {1, 2, 3, 0, 4, 5, 6, 0};
  // Setting bits works without a DC, unlike GetDIBits above.
  EXPECT_EQ(SetDIBits(nullptr, bmp, 0, 2, rgb, &info24, DIB_RGB_COLORS), 2);
  EXPECT_EQ(SurfaceOf(bmp).pixels[0], 0x060504u);  // bottom-up: second scan is the top row
  EXPECT_EQ(SurfaceOf(bmp).pixels[3], 0x030201u);
  EXPECT_EQ(SurfaceOf(bmp).pixels[1], 0x030201u);  // columns past the DIB's width are kept

  // These three calls return 0: palette-index colours, a null buffer and run-length compression
  // are not accepted.
  EXPECT_EQ(SetDIBits(dc(), bmp, 0, 2, rgb, &info24, DIB_PAL_COLORS), 0);
  EXPECT_EQ(SetDIBits(dc(), bmp, 0, 2, nullptr, &info24, DIB_RGB_COLORS), 0);
  BITMAPINFO rle = Header(1, 2, 8);
  rle.bmiHeader.biCompression = BI_RLE8;
  EXPECT_EQ(SetDIBits(dc(), bmp, 0, 2, rgb, &rle, DIB_RGB_COLORS), 0);
}

TEST_F(BitmapsTest, PixelsHonourClipAndOrigin) {
  // COLORREF keeps red in the low byte while the surface keeps it in bits 16 to 23, so the stored
  // value is 0x010203.
  EXPECT_EQ(SetPixel(dc(), 2, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(canvas.At(2, 3), 0x010203u);
  EXPECT_EQ(GetPixel(dc(), 2, 3), RGB(1, 2, 3));
  SetViewportOrgEx(dc(), 1, 1, nullptr);
  // With the origin at (1,1), logical (1,2) is the surface pixel (2,3) written above.
  EXPECT_EQ(GetPixel(dc(), 1, 2), RGB(1, 2, 3));
  // The logical clip (0,0)-(1,1) is the surface pixel (1,1) alone, so (2,3) is now outside and
  // both calls must fail.
  IntersectClipRect(dc(), 0, 0, 1, 1);
  EXPECT_EQ(GetPixel(dc(), 1, 2), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc(), 1, 2, 0), static_cast<COLORREF>(-1));
  EXPECT_EQ(canvas.At(2, 3), 0x010203u);
  const int outside[][2] = {{-1, 0}, {0, -1}, {kW, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  // Removes the clip and the origin, so the failures below can come only from the surface's
  // bounds. kW itself is the first column past the edge.
  SelectClipRgn(dc(), nullptr);
  SetViewportOrgEx(dc(), 0, 0, nullptr);
  for (const auto& p : outside) {
    EXPECT_EQ(GetPixel(dc(), p[0], p[1]), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc(), p[0], p[1], 0), static_cast<COLORREF>(-1));
  }
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
}

}  // namespace
