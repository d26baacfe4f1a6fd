// Text composed and blended by the vector pixel paths is the text of the plain path, pixel for
// pixel: overlapping antialiased glyphs, underlines, colours over a patterned background, and
// clip rectangles that cut glyphs at every column.
#include "TextCanvas.h"
#include "win32/gdi/PixelRows.h"

namespace win32::text::testing {

namespace {

using gdi::PixelPath;

std::vector<std::uint32_t> Paint(PixelPath path, const RECT& clip) {
  const PixelPath before = gdi::ActivePixelPath();
  EXPECT_TRUE(gdi::UsePixelPath(path));
  TextCanvas canvas(160, 48);
  // A background of every colour byte, so that each blend reads a different pixel.
  std::vector<std::uint32_t>& pixels = const_cast<gdi::Surface&>(canvas.Surface()).pixels;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  canvas.Use({-15, FW_BOLD, "DejaVu Serif", DEFAULT_CHARSET, 1, 1});
  SetBkMode(canvas.dc, TRANSPARENT);
  SetTextColor(canvas.dc, RGB(20, 90, 200));
  RECT rc = clip;
  DrawTextA(canvas.dc, "AVAWAy fifl &Wavy, fjord", -1, &rc, DT_SINGLELINE | DT_VCENTER);
  SetTextColor(canvas.dc, RGB(250, 240, 10));
  rc = clip;
  DrawTextA(canvas.dc, "Zero / WAVE", -1, &rc, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
  std::vector<std::uint32_t> out = canvas.Surface().pixels;
  gdi::UsePixelPath(before);
  return out;
}

TEST_F(TextTest, VectorPathsDrawTheSameTextAsThePlainOne) {
  const RECT clips[] = {{0, 0, 160, 48}, {3, 2, 150, 47}, {17, 5, 18, 40}, {31, 0, 97, 48}};
  for (const RECT& clip : clips) {
    const std::vector<std::uint32_t> plain = Paint(PixelPath::Plain, clip);
    std::size_t inked = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
      inked += plain[i] != (static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF);
    EXPECT_GT(inked, 0u) << "the text shows";
    for (PixelPath path : {PixelPath::Sse2, PixelPath::Avx2}) {
      if (!gdi::PixelRowsFor(path)) continue;  // not on this CPU
      EXPECT_EQ(Paint(path, clip), plain)
          << "path " << static_cast<int>(path) << " clipped to " << clip.left << "," << clip.top
          << "," << clip.right << "," << clip.bottom;
    }
  }
}

}  // namespace

}  // namespace win32::text::testing
