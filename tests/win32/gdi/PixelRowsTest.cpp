// The vector pixel paths against the plain one: every kernel over widths that end on and off a
// vector's length and buffers off their alignment, every coverage and alpha value; then whole
// drawing calls under clipping, painted once per path and compared pixel for pixel.
#include <cstring>
#include <random>

#include "GdiFixture.h"
#include "win32/gdi/PixelRows.h"

using namespace gditest;
using win32::gdi::PixelPath;
using win32::gdi::PixelRowKernels;

namespace {

// The vector paths this CPU runs (AVX2 only where it has it).
std::vector<PixelPath> FastPaths() {
  std::vector<PixelPath> paths;
  for (PixelPath p : {PixelPath::Sse2, PixelPath::Avx2})
    if (win32::gdi::PixelRowsFor(p)) paths.push_back(p);
  return paths;
}

const char* Name(PixelPath p) {
  switch (p) {
    case PixelPath::Plain:
      return "plain";
    case PixelPath::Sse2:
      return "sse2";
    case PixelPath::Avx2:
      return "avx2";
  }
  return "?";
}

// The path in use for the length of a scope.
class UsingPath {
 public:
  explicit UsingPath(PixelPath p) : before_(win32::gdi::ActivePixelPath()) {
    EXPECT_TRUE(win32::gdi::UsePixelPath(p));
  }
  ~UsingPath() { win32::gdi::UsePixelPath(before_); }
  UsingPath(const UsingPath&) = delete;
  UsingPath& operator=(const UsingPath&) = delete;

 private:
  PixelPath before_;
};

// Pixels with every top byte, and coverage with long bare and full runs between partial ones,
// so that the vector kernels' shortcuts for whole bare or full groups are taken too.
std::vector<std::uint32_t> RandomPixels(std::mt19937& rng, std::size_t n) {
  std::vector<std::uint32_t> v(n);
  for (auto& p : v) p = static_cast<std::uint32_t>(rng());
  return v;
}

std::vector<std::uint8_t> RandomCoverage(std::mt19937& rng, std::size_t n) {
  std::vector<std::uint8_t> v(n);
  for (std::size_t i = 0; i < n;) {
    const std::size_t run = std::min<std::size_t>(n - i, 1 + rng() % 20);
    const unsigned kind = rng() % 3;
    for (std::size_t k = 0; k < run; ++k, ++i)
      v[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint8_t>(rng());
  }
  return v;
}

// Premultiplied pixels, as the icon blend gets them: no colour byte above alpha.
std::vector<std::uint32_t> RandomPremultiplied(std::mt19937& rng, std::size_t n) {
  std::vector<std::uint32_t> v(n);
  for (auto& p : v) {
    const std::uint32_t a = rng() % 4 == 0 ? (rng() % 2) * 255 : rng() % 256;
    p = (a << 24) | (rng() % (a + 1) << 16) | (rng() % (a + 1) << 8) | (rng() % (a + 1));
  }
  return v;
}

TEST(PixelRowsTest, VectorKernelsMatchThePlainOnes) {
  const PixelRowKernels& plain = *win32::gdi::PixelRowsFor(PixelPath::Plain);
  std::mt19937 rng(24);
  constexpr std::size_t kWidths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 100, 257};
  for (PixelPath path : FastPaths()) {
    const PixelRowKernels& fast = *win32::gdi::PixelRowsFor(path);
    for (std::size_t n : kWidths) {
      for (std::size_t offset = 0; offset < 4; ++offset) {  // pixels off a 16-byte boundary
        SCOPED_TRACE(testing::Message() << Name(path) << " width " << n << " offset " << offset);
        const std::size_t size = n + offset + 8;
        const std::vector<std::uint32_t> dst = RandomPixels(rng, size);
        const std::vector<std::uint32_t> src = RandomPixels(rng, size);
        const std::vector<std::uint32_t> pre = RandomPremultiplied(rng, size);
        const std::vector<std::uint8_t> cov = RandomCoverage(rng, size);
        std::vector<std::int32_t> index(size);
        for (auto& i : index) i = static_cast<std::int32_t>(rng() % size);
        const std::uint32_t color = static_cast<std::uint32_t>(rng());

        // Each kernel runs on copies; the guard pixels past the width must stay untouched.
        auto both = [&](auto&& run, const auto& initial, const char* kernel) {
          auto a = initial, b = initial;
          run(plain, a.data() + offset);
          run(fast, b.data() + offset);
          EXPECT_EQ(a, b) << kernel;
          EXPECT_TRUE(std::equal(b.begin() + static_cast<std::ptrdiff_t>(offset + n), b.end(),
                                 initial.begin() + static_cast<std::ptrdiff_t>(offset + n)))
              << kernel << " wrote past the row";
        };
        both([&](const PixelRowKernels& k, std::uint32_t* d) { k.fill(d, n, color); }, dst, "fill");
        for (std::uint32_t mask : {0xFFFFFFFFu, 0x00FFFFFFu}) {
          both([&](const PixelRowKernels& k,
                   std::uint32_t* d) { k.copy(d, src.data() + offset, n, mask); },
               dst, "copy");
          both([&](const PixelRowKernels& k, std::uint32_t* d) { k.copy(d, d, n, mask); }, dst,
               "copy onto itself");
          both([&](const PixelRowKernels& k,
                   std::uint32_t* d) { k.blendPremultiplied(d, pre.data() + offset, n, mask); },
               dst, "premultiplied blend");
        }
        both([&](const PixelRowKernels& k,
                 std::uint32_t* d) { k.blendCoverage(d, cov.data() + offset, n, color); },
             dst, "coverage blend");
        both([&](const PixelRowKernels& k,
                 std::uint8_t* d) { k.layerCoverage(d, cov.data() + offset, n); },
             RandomCoverage(rng, size), "coverage layering");
        both([&](const PixelRowKernels& k,
                 std::uint32_t* d) { k.gather(d, src.data(), index.data() + offset, n); },
             dst, "gather");
      }
    }
  }
}

// Every pair of byte values, where the rounding of the divisions by 255 could differ.
TEST(PixelRowsTest, EveryCoverageOverEveryByte) {
  const PixelRowKernels& plain = *win32::gdi::PixelRowsFor(PixelPath::Plain);
  std::vector<std::uint8_t> cover(256 * 256), under(256 * 256);
  std::vector<std::uint32_t> pixels(256 * 256);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    cover[i] = static_cast<std::uint8_t>(i >> 8);
    under[i] = static_cast<std::uint8_t>(i);
    // Each colour byte a different value of the same sweep; top byte kept where coverage is 0.
    pixels[i] = 0xA5000000u | (i & 0xFF) << 16 | ((i + 85) & 0xFF) << 8 | ((i + 170) & 0xFF);
  }
  for (PixelPath path : FastPaths()) {
    SCOPED_TRACE(Name(path));
    const PixelRowKernels& fast = *win32::gdi::PixelRowsFor(path);
    auto a = under, b = under;
    plain.layerCoverage(a.data(), cover.data(), a.size());
    fast.layerCoverage(b.data(), cover.data(), b.size());
    EXPECT_EQ(a, b);
    for (std::uint32_t color : {0x000000u, 0xFFFFFFu, 0x12E07Fu}) {
      auto p = pixels, q = pixels;
      plain.blendCoverage(p.data(), cover.data(), p.size(), color);
      fast.blendCoverage(q.data(), cover.data(), q.size(), color);
      EXPECT_EQ(p, q) << std::hex << color;
    }
  }
  // The plain layering, for its part, is the ink formula; bare coverage takes the other layer.
  std::vector<std::uint8_t> d = {0, 0, 255, 128, 128, 255};
  const std::vector<std::uint8_t> s = {0, 200, 0, 128, 255, 255};
  plain.layerCoverage(d.data(), s.data(), d.size());
  EXPECT_EQ(d, (std::vector<std::uint8_t>{0, 200, 255, 192, 255, 255}));
}

// Drawing calls that end in the kernels, on a surface with and without alpha and under clip
// rectangles that cut rows at every phase of a vector.
class PixelPathsTest : public GdiTest {
 protected:
  static constexpr int kSize = 70;

  HICON AlphaIcon() {
    std::mt19937 rng(7);
    const std::vector<std::uint32_t> straight = [&] {
      std::vector<std::uint32_t> v(20 * 12);
      for (auto& p : v) p = static_cast<std::uint32_t>(rng());
      return v;
    }();
    HBITMAP color = CreateBitmap(20, 12, 1, 32, straight.data());
    const std::vector<BYTE> maskBits(static_cast<std::size_t>(4 * 12), 0);
    HBITMAP mask = CreateBitmap(20, 12, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
  }

  // Paints the scene onto a fresh canvas of `kind` clipped to `clip`; returns its pixels.
  std::vector<std::uint32_t> Paint(BitmapKind kind, const RECT& clip) {
    Canvas target = MakeCanvas(kSize, kSize, 0x80336699, kind);
    Canvas skin = MakeCanvas(7, 5, 0, BitmapKind::DibSection);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) skin.At(x, y) = 0xC0000000u | (x * 36) << 16 | (y * 60) << 8;
    IntersectClipRect(target.dc, clip.left, clip.top, clip.right, clip.bottom);

    HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
    RECT band{3, 2, 61, 40};
    FillRect(target.dc, &band, brush);
    DeleteObject(brush);
    PatBlt(target.dc, 40, 30, 27, 9, DSTINVERT);
    // Enlarged in both directions (sampled, rows repeated) and at its own size.
    StretchBlt(target.dc, 1, 5, 66, 23, skin.dc, 1, 1, 5, 3, SRCCOPY);
    SetStretchBltMode(target.dc, HALFTONE);
    StretchBlt(target.dc, 2, 45, 59, 17, skin.dc, 0, 0, 7, 5, SRCCOPY);
    BitBlt(target.dc, 30, 33, 7, 5, skin.dc, 0, 0, SRCCOPY);
    HICON icon = AlphaIcon();
    DrawIconEx(target.dc, 5, 30, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(target.dc, 33, 3, icon, 31, 29, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    // Coverage from a sweep of every value, blended in one colour.
    std::vector<std::uint8_t> coverage(64 * 20);
    for (std::size_t i = 0; i < coverage.size(); ++i)
      coverage[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : i * 13);
    win32::gdi::BlendCoverage(*win32::gdi::ResolveDC(target.dc), 1, 20, coverage.data(), 64, 20, 64,
                              RGB(200, 20, 90));

    std::vector<std::uint32_t> pixels = target.Pixels();
    DeleteDC(skin.dc);
    DeleteObject(skin.bitmap);
    DeleteDC(target.dc);
    DeleteObject(target.bitmap);
    return pixels;
  }
};

TEST_F(PixelPathsTest, DrawingCallsPaintTheSamePixelsOnEveryPath) {
  const RECT clips[] = {{0, 0, kSize, kSize}, {1, 1, 69, 69}, {3, 4, 38, 61},
                        {5, 0, 6, 70},        {2, 7, 63, 9},  {17, 13, 50, 66}};
  for (BitmapKind kind : {BitmapKind::Compatible, BitmapKind::DibSection}) {
    for (const RECT& clip : clips) {
      std::vector<std::uint32_t> plain;
      {
        const UsingPath path(PixelPath::Plain);
        plain = Paint(kind, clip);
      }
      for (PixelPath p : FastPaths()) {
        const UsingPath path(p);
        EXPECT_EQ(Paint(kind, clip), plain)
            << Name(p) << (kind == BitmapKind::DibSection ? " on a DIB section" : "")
            << " clipped to " << clip.left << "," << clip.top << "," << clip.right << ","
            << clip.bottom;
      }
    }
  }
}

TEST(PixelRowsTest, PathsAreChosenOnlyWhereTheCpuRunsThem) {
  const PixelPath before = win32::gdi::ActivePixelPath();
  EXPECT_EQ(before, win32::gdi::FastestPixelPath());  // nothing chose another yet
  for (PixelPath p : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2}) {
    const bool runs = win32::gdi::PixelRowsFor(p) != nullptr;
    EXPECT_EQ(win32::gdi::UsePixelPath(p), runs) << Name(p);
    if (runs) {
      EXPECT_EQ(win32::gdi::ActivePixelPath(), p);
    }
    EXPECT_EQ(&win32::gdi::PixelRows(), win32::gdi::PixelRowsFor(win32::gdi::ActivePixelPath()));
  }
  win32::gdi::UsePixelPath(before);
}

}  // namespace
