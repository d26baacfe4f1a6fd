// The kernels eight pixels at a time, in AVX2. Only these functions are built for AVX2 (by
// their target attribute, not a flag for the whole build), and they are called only when the
// CPU reports it. The arithmetic is that of the SSE2 kernels; widening and packing work within
// each 128-bit half, so pixels come back in their order. Row ends go through the SSE2 kernels.
#include "win32/gdi/PixelRowPaths.h"

#ifdef ZEST_PIXEL_ROWS_X86

#include <immintrin.h>

#include <cstring>

// Helpers need this as well as the kernels: the compiler refuses to inline an AVX2 intrinsic into
// a function built for a narrower target.
#define ZEST_AVX2 __attribute__((target("avx2")))

namespace win32::gdi {

namespace {

// Takes the pixels left after the last full step of eight. The SSE2 blends pass their own
// remainder on to the plain ones, so a tail of 7 pixels runs as 4 and then 3.
const PixelRowKernels& Narrower() {
  return Sse2PixelRows();
}

// floor(x / 255) in each unsigned 16-bit lane. The multiply has to be the unsigned one, since both
// x and 0x8081 can exceed 32767. For x = 65152, the largest value the kernels pass, the high half
// is 32704, and 32704 >> 7 = 255.
ZEST_AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Copies each 32-bit lane's low byte into its other three, so 0x00000040 becomes 0x40404040. The
// byte shuffle indexes within its own 128-bit half, which is why the same sixteen indices are
// given twice.
ZEST_AVX2 inline __m256i SpreadLowByte(__m256i v) {
  return _mm256_shuffle_epi8(
      v, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4,
                          4, 8, 8, 8, 8, 12, 12, 12, 12));
}

ZEST_AVX2 void Fill(std::uint32_t* dst, std::size_t n, std::uint32_t pixel) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(pixel));
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    _mm256_storeu_si256(p, v);
    _mm256_storeu_si256(p + 1, v);
    _mm256_storeu_si256(p + 2, v);
    _mm256_storeu_si256(p + 3, v);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
  for (; i < n; ++i) dst[i] = pixel;  // short rows (a frame's sides) end here at once
}

ZEST_AVX2 void Copy(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                    std::uint32_t mask) {
  // A full mask changes no bits, so this is a plain copy. A row copied onto itself is skipped,
  // because memcpy must not be given overlapping buffers.
  if (mask == 0xFFFFFFFFu) {
    if (src != dst) std::memcpy(dst, src, n * sizeof(*dst));
    return;
  }
  const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
  std::size_t i = 0;
  // Both loads come before the stores, so masking a row in place reads each pixel before it is
  // overwritten.
  for (; i + 16 <= n; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(a, m));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_and_si256(b, m));
  }
  for (; i + 8 <= n; i += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_and_si256(a, m));
  }
  for (; i < n; ++i) dst[i] = src[i] & mask;
}

ZEST_AVX2 void BlendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, std::size_t n,
                             std::uint32_t color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colorMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i solid = _mm256_set1_epi32(static_cast<int>(color & 0x00FFFFFF));
  // All pixels of `solid` are alike, so this one widened register serves both the low and the high
  // products below.
  const __m256i source = _mm256_unpacklo_epi8(solid, zero);
  // The largest sum is 255 * 255 + 127 = 65152, which still fits an unsigned 16-bit lane. With c =
  // 200, d = 100 and a = 64 it is 12800 + 19100 + 127 = 32027, and the channel becomes 125.
  const __m256i bias = _mm256_set1_epi16(127), full = _mm256_set1_epi16(255);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // Reads exactly eight coverage bytes and zeroes the register's upper half. Those zero bytes
    // also compare equal to zero, so the 0xFF mask below is needed to keep only the real ones.
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i));
    const int bareBytes = _mm_movemask_epi8(_mm_cmpeq_epi8(eight, _mm_setzero_si128())) & 0xFF;
    if (bareBytes == 0xFF) continue;  // most of a text run's box is bare
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    const int fullBytes = _mm_movemask_epi8(_mm_cmpeq_epi8(eight, _mm_set1_epi8(-1))) & 0xFF;
    // At coverage 255 the formula gives back the colour itself, so the destination need not be
    // read.
    if (fullBytes == 0xFF) {
      _mm256_storeu_si256(p, solid);
      continue;
    }
    const __m256i a32 = _mm256_cvtepu8_epi32(eight);
    const __m256i a = SpreadLowByte(a32);
    const __m256i d = _mm256_loadu_si256(p);
    // Unpacking interleaves within each half: the low registers hold pixels 0, 1, 4, 5 and the
    // high ones 2, 3, 6, 7. The pack below undoes exactly this, so low and high must stay paired.
    const __m256i aLo = _mm256_unpacklo_epi8(a, zero), aHi = _mm256_unpackhi_epi8(a, zero);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i lo = Div255(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(source, aLo),
                                          _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo))),
                         bias));
    const __m256i hi = Div255(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(source, aHi),
                                          _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi))),
                         bias));
    const __m256i blended = _mm256_and_si256(_mm256_packus_epi16(lo, hi), colorMask);
    // Compared per 32-bit lane, so a pixel is kept or replaced whole. Without this step a bare
    // pixel would keep its colour but lose its top byte to `colorMask`.
    const __m256i bare = _mm256_cmpeq_epi32(a32, zero);
    _mm256_storeu_si256(p, _mm256_blendv_epi8(blended, d, bare));
  }
  Narrower().blendCoverage(dst + i, coverage + i, n - i, color);
}

ZEST_AVX2 void BlendPremultiplied(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                                  std::uint32_t mask) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
  const __m256i half = _mm256_set1_epi16(128), opaque = _mm256_set1_epi32(255);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(p);
    // 255 minus the source alpha, in all four bytes. An opaque source gives 0, which removes the
    // destination entirely.
    const __m256i f = SpreadLowByte(_mm256_sub_epi32(opaque, _mm256_srli_epi32(s, 24)));
    __m256i lo = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(f, zero)), half);
    __m256i hi = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(f, zero)), half);
    // Rounded division by 255 without a multiply. For d = 100 and f = 128, t = 12928, t + (t >> 8)
    // = 12978 and the result is 50. The largest intermediate, 65153 + 254, still fits the lane.
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
    // Adds whole 32-bit pixels, so no byte may overflow into the next. That holds while each
    // source byte is at most its alpha, as premultiplied pixels are: the scaled destination byte
    // is then at most 255 - alpha.
    const __m256i out = _mm256_add_epi32(s, _mm256_packus_epi16(lo, hi));
    _mm256_storeu_si256(p, _mm256_and_si256(out, m));
  }
  Narrower().blendPremultiplied(dst + i, src + i, n - i, mask);
}

ZEST_AVX2 void LayerCoverage(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi8(-1);
  const __m256i bias = _mm256_set1_epi16(127);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    // Complementing a byte gives 255 - x, so the product is of the parts left uncovered. Two
    // layers of 128 give 127 * 127 + 127 = 16256, which divides to 63 and complements back to 192.
    const __m256i s =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), ones);
    const __m256i d = _mm256_xor_si256(_mm256_loadu_si256(p), ones);
    const __m256i lo = Div255(_mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero)), bias));
    const __m256i hi = Div255(_mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero)), bias));
    _mm256_storeu_si256(p, _mm256_xor_si256(_mm256_packus_epi16(lo, hi), ones));
  }
  Narrower().layerCoverage(dst + i, src + i, n - i);
}

// Indices count pixels, hence the scale of 4 bytes. They are signed and not range-checked, so each
// must name a pixel inside `row`.
ZEST_AVX2 void Gather(std::uint32_t* dst, const std::uint32_t* row, const std::int32_t* index,
                      std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 4));
  }
  Narrower().gather(dst + i, row, index + i, n - i);
}

// Positional, so the order must follow the fields of PixelRowKernels. Copy and BlendPremultiplied
// have the same signature, and swapping them would still compile.
constexpr PixelRowKernels kAvx2{Fill,          Copy,  BlendCoverage, BlendPremultiplied,
                                LayerCoverage, Gather};

}  // namespace

// Only hands out the table, which needs no AVX2. The CPU check must come before any kernel in it
// is called.
const PixelRowKernels& Avx2PixelRows() {
  return kAvx2;
}

}  // namespace win32::gdi

#endif
