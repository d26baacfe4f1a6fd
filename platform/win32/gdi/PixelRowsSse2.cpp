// The kernels four pixels at a time, in the SSE2 every x86-64 has. Bytes are widened to 16-bit
// lanes, two pixels to a register, so products of two bytes fit; x / 255 for x below 2^16 is
// the high half of x * 0x8081 shifted by 7, exactly. Row ends go through the plain kernels.
#include "win32/gdi/PixelRowPaths.h"

#ifdef ZEST_PIXEL_ROWS_X86

#include <emmintrin.h>

#include <cstring>

namespace win32::gdi {

namespace {

const PixelRowKernels& Plain() {
  return PlainPixelRows();
}

// floor(x / 255) in each 16-bit lane, x < 2^16.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each 32-bit lane's low byte copied into its other three.
inline __m128i SpreadLowByte(__m128i v) {
  v = _mm_or_si128(v, _mm_slli_epi32(v, 8));
  return _mm_or_si128(v, _mm_slli_epi32(v, 16));
}

void Fill(std::uint32_t* dst, std::size_t n, std::uint32_t pixel) {
  const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(p, v);
    _mm_storeu_si128(p + 1, v);
    _mm_storeu_si128(p + 2, v);
    _mm_storeu_si128(p + 3, v);
  }
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
  for (; i < n; ++i) dst[i] = pixel;  // short rows (a frame's sides) end here at once
}

void Copy(std::uint32_t* dst, const std::uint32_t* src, std::size_t n, std::uint32_t mask) {
  if (mask == 0xFFFFFFFFu) {
    if (src != dst) std::memcpy(dst, src, n * sizeof(*dst));
    return;
  }
  const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(a, m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_and_si128(b, m));
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(a, m));
  }
  for (; i < n; ++i) dst[i] = src[i] & mask;
}

void BlendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, std::size_t n,
                   std::uint32_t color) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i solid = _mm_set1_epi32(static_cast<int>(color & 0x00FFFFFF));
  const __m128i source = _mm_unpacklo_epi8(solid, zero);  // two pixels of 16-bit channels
  const __m128i bias = _mm_set1_epi16(127), full = _mm_set1_epi16(255);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) continue;  // most of a text run's box is bare
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    if (four == 0xFFFFFFFFu) {
      _mm_storeu_si128(p, solid);
      continue;
    }
    const __m128i a32 = _mm_unpacklo_epi16(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero), zero);
    const __m128i a = SpreadLowByte(a32);  // each pixel's coverage in all four bytes
    const __m128i d = _mm_loadu_si128(p);
    const __m128i aLo = _mm_unpacklo_epi8(a, zero), aHi = _mm_unpackhi_epi8(a, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = Div255(_mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))),
        bias));
    const __m128i hi = Div255(_mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(source, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))),
        bias));
    const __m128i blended = _mm_and_si128(_mm_packus_epi16(lo, hi), colorMask);
    const __m128i bare = _mm_cmpeq_epi32(a32, zero);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(bare, d), _mm_andnot_si128(bare, blended)));
  }
  Plain().blendCoverage(dst + i, coverage + i, n - i, color);
}

void BlendPremultiplied(std::uint32_t* dst, const std::uint32_t* src, std::size_t n,
                        std::uint32_t mask) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
  const __m128i half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(255);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(p);
    const __m128i f = SpreadLowByte(_mm_sub_epi32(opaque, _mm_srli_epi32(s, 24)));
    // ScaleBytes: t = d * f + 128, (t + (t >> 8)) >> 8.
    __m128i lo = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(f, zero)), half);
    __m128i hi = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(f, zero)), half);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    const __m128i out = _mm_add_epi32(s, _mm_packus_epi16(lo, hi));
    _mm_storeu_si128(p, _mm_and_si128(out, m));
  }
  Plain().blendPremultiplied(dst + i, src + i, n - i, mask);
}

void LayerCoverage(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
  const __m128i bias = _mm_set1_epi16(127);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    // 255 - x is the complement of a byte.
    const __m128i s =
        _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), ones);
    const __m128i d = _mm_xor_si128(_mm_loadu_si128(p), ones);
    const __m128i lo = Div255(_mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero)), bias));
    const __m128i hi = Div255(_mm_add_epi16(
        _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero)), bias));
    _mm_storeu_si128(p, _mm_xor_si128(_mm_packus_epi16(lo, hi), ones));
  }
  // A glyph's rows are often shorter than a register: the rest goes through one, padded.
  if (i < n) {
    alignas(16) std::uint8_t d[16] = {}, s[16] = {};
    std::memcpy(d, dst + i, n - i);
    std::memcpy(s, src + i, n - i);
    LayerCoverage(d, s, 16);
    std::memcpy(dst + i, d, n - i);
  }
}

// SSE2 has no gather: four loads, one store.
void Gather(std::uint32_t* dst, const std::uint32_t* row, const std::int32_t* index,
            std::size_t n) {
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v =
        _mm_set_epi32(static_cast<int>(row[index[i + 3]]), static_cast<int>(row[index[i + 2]]),
                      static_cast<int>(row[index[i + 1]]), static_cast<int>(row[index[i]]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
  }
  Plain().gather(dst + i, row, index + i, n - i);
}

constexpr PixelRowKernels kSse2{Fill,          Copy,  BlendCoverage, BlendPremultiplied,
                                LayerCoverage, Gather};

}  // namespace

const PixelRowKernels& Sse2PixelRows() {
  return kSse2;
}

}  // namespace win32::gdi

#endif
