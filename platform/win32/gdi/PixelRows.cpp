// The plain kernels, the reference the vector ones are held to, and the choice between paths.
#include "win32/gdi/PixelRows.h"

#include <atomic>
#include <cstring>

#include "win32/gdi/PixelRowPaths.h"
#include "win32/gdi/Raster.h"

namespace win32::gdi {

namespace {

void Fill(std::uint32_t* dst, std::size_t n, std::uint32_t pixel) {
  for (std::size_t i = 0; i < n; ++i) dst[i] = pixel;
}

void Copy(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t mask) {
  // An all-ones mask makes this a plain copy, as the gradient fill uses it; clearing mask bits
  // zeroes them in the destination.
  for (std::size_t i = 0; i < n; ++i) dst[i] = src[i] & mask;
}

void BlendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, std::size_t n,
                   std::uint32_t color) {
  const std::uint32_t sr = (color >> 16) & 0xFF, sg = (color >> 8) & 0xFF, sb = color & 0xFF;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = coverage[i];
    // Zero coverage leaves the pixel wholly untouched, top byte included; a blended pixel gets a
    // top byte of 0.
    if (a == 0) continue;
    const std::uint32_t d = dst[i];
    const std::uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
    const std::uint32_t ia = 255 - a;
    // Adding 127 rounds to nearest: 200 over 100 at coverage 128 gives 38427 / 255 = 150. Coverage
    // 255 yields the colour exactly.
    const std::uint32_t r8 = (sr * a + dr * ia + 127) / 255;
    const std::uint32_t g8 = (sg * a + dg * ia + 127) / 255;
    const std::uint32_t b8 = (sb * a + db * ia + 127) / 255;
    dst[i] = (r8 << 16) | (g8 << 8) | b8;
  }
}

void BlendPremultiplied(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                        std::uint32_t mask) {
  // The source is already multiplied by its alpha, so only the destination is scaled. The sum is
  // one 32-bit addition, so a source channel above its alpha could carry into the next byte.
  for (std::size_t i = 0; i < n; ++i)
    dst[i] = (src[i] + ScaleBytes(dst[i], 255 - (src[i] >> 24))) & mask;
}

void LayerCoverage(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned s = src[i], d = dst[i];
    // Coverages combine by multiplying what each leaves uncovered: 128 over 128 gives 255 - 63 =
    // 192. For d = 0 the formula also yields s, so the test is just a shortcut.
    dst[i] = static_cast<std::uint8_t>(d == 0 ? s : 255 - ((255 - d) * (255 - s) + 127) / 255);
  }
}

void Gather(std::uint32_t* dst, const std::uint32_t* row, const std::int32_t* index,
            std::size_t n) {
  // Indices are not checked; the caller keeps each one inside the row.
  for (std::size_t i = 0; i < n; ++i) dst[i] = row[index[i]];
}

// Positional, so the order must follow the struct's members; Copy and BlendPremultiplied share a
// signature, and swapping them would still compile.
constexpr PixelRowKernels kPlain{Fill,          Copy,  BlendCoverage, BlendPremultiplied,
                                 LayerCoverage, Gather};

// Set on first use; a relaxed load per row is all a paint pays for the choice.
std::atomic<const PixelRowKernels*> active{nullptr};
std::atomic<PixelPath> activePath{PixelPath::Plain};

}  // namespace

const PixelRowKernels& PlainPixelRows() {
  return kPlain;
}

const PixelRowKernels* PixelRowsFor(PixelPath path) {
  switch (path) {
    case PixelPath::Plain:
      return &kPlain;
#ifdef ZEST_PIXEL_ROWS_X86
    case PixelPath::Sse2:
      // Asked of the running CPU, so null means the path cannot be used here.
      return __builtin_cpu_supports("sse2") ? &Sse2PixelRows() : nullptr;
    case PixelPath::Avx2:
      return __builtin_cpu_supports("avx2") ? &Avx2PixelRows() : nullptr;
#else
    case PixelPath::Sse2:
    case PixelPath::Avx2:
      return nullptr;
#endif
  }
  return nullptr;
}

PixelPath FastestPixelPath() {
  for (PixelPath p : {PixelPath::Avx2, PixelPath::Sse2})
    if (PixelRowsFor(p)) return p;
  return PixelPath::Plain;
}

bool UsePixelPath(PixelPath path) {
  const PixelRowKernels* kernels = PixelRowsFor(path);
  if (!kernels) return false;
  // Stored before the release below, so a thread that acquires the kernels also sees a path set.
  activePath.store(path, std::memory_order_relaxed);
  active.store(kernels, std::memory_order_release);
  return true;
}

PixelPath ActivePixelPath() {
  // Forces the first choice; otherwise the initial Plain could be reported before any path was
  // picked.
  PixelRows();
  return activePath.load(std::memory_order_relaxed);
}

const PixelRowKernels& PixelRows() {
  const PixelRowKernels* k = active.load(std::memory_order_acquire);
  if (k) return *k;
  // Threads racing here pick the same static table, and Plain is always available, so the second
  // load is never null.
  UsePixelPath(FastestPixelPath());
  return *active.load(std::memory_order_acquire);
}

}  // namespace win32::gdi
