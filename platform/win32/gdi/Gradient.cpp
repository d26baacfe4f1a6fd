// Horizontal gradients, as classic captions are painted: each column's colour is worked out
// once, then every row is a copy of the first.
#include <algorithm>
#include <vector>

#include "win32/gdi/GdiObjects.h"
#include "win32/gdi/PixelRows.h"

namespace win32::gdi {

void FillHorizontalGradient(DCObject& dc, const RECT& logical, const RECT& span, COLORREF from,
                            COLORREF to) {
  Surface* target = TargetOf(dc);
  if (!target) return;
  // In 64 bits: a channel times a span millions of pixels wide leaves the int range.
  const std::int64_t width = std::max<std::int64_t>(1, std::int64_t{span.right} - span.left);
  const std::int64_t surfaceX = ToSurface(dc, {0, 0}).x;
  auto channel = [&](int shift, std::int64_t t) {
    const std::int64_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return static_cast<BYTE>((a * (width - t) + b * t) / width);
  };
  const PixelRowKernels& rows = PixelRows();
  thread_local std::vector<std::uint32_t> colors;
  for (const RECT& r : VisibleParts(dc, logical)) {
    const auto n = static_cast<std::size_t>(r.right - r.left);
    colors.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t t = r.left + static_cast<std::int64_t>(i) - surfaceX - span.left;
      colors[i] = ColorToPixel(RGB(channel(0, t), channel(8, t), channel(16, t)));
    }
    for (LONG y = r.top; y < r.bottom; ++y)
      rows.copy(target->Row(y) + r.left, colors.data(), n, 0xFFFFFFFFu);
  }
}

}  // namespace win32::gdi
