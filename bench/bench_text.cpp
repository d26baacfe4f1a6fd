// Text as the list box paints it: a row caption, a wrapped two-line description, and the
// measuring done while laying rows out. Glyphs are cached after the first iteration, as they
// are after the first paint; the cold case shows what the cache saves.
#include <benchmark/benchmark.h>

#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/text/FontCache.h"

namespace {

// A 233 × 54 row bitmap in a memory DC with the dialog font, as an owner-drawn row gets it.
class RowCanvas {
 public:
  RowCanvas() {
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, CreateCompatibleBitmap(nullptr, kWidth, kHeight));
    SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc_, TRANSPARENT);
    // Loading the font configuration happens once per process; keep it out of the timings.
    TEXTMETRICA tm;
    GetTextMetricsA(dc_, &tm);
  }
  HDC dc() const { return dc_; }
  RECT Row() const { return {0, 0, kWidth, kHeight}; }

 private:
  static constexpr int kWidth = 233, kHeight = 54;
  win32::gdi::GdiContext context_;  // a fresh object table; made before the DC
  HDC dc_;
};

void BM_DrawTextCaption(benchmark::State& state) {
  RowCanvas canvas;
  for (auto _ : state) {
    RECT rc = canvas.Row();
    benchmark::DoNotOptimize(DrawTextA(canvas.dc(), "Caption of a row", -1, &rc,
                                       DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER));
  }
}
BENCHMARK(BM_DrawTextCaption);

// Every iteration realises the font and renders its glyphs again.
void BM_DrawTextCaptionUncached(benchmark::State& state) {
  RowCanvas canvas;
  for (auto _ : state) {
    win32::text::ResetFontCache();
    RECT rc = canvas.Row();
    benchmark::DoNotOptimize(DrawTextA(canvas.dc(), "Caption of a row", -1, &rc,
                                       DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER));
  }
}
BENCHMARK(BM_DrawTextCaptionUncached);

void BM_DrawTextTwoWrappedLines(benchmark::State& state) {
  RowCanvas canvas;
  const char* text = "A longer description of the row that wraps onto a second line";
  RECT check = canvas.Row();
  if (DrawTextA(canvas.dc(), text, -1, &check, DT_WORDBREAK | DT_CALCRECT) != 26) {
    state.SkipWithError("the text does not wrap to two lines");
    return;
  }
  for (auto _ : state) {
    RECT rc = canvas.Row();
    benchmark::DoNotOptimize(DrawTextA(canvas.dc(), text, -1, &rc, DT_WORDBREAK | DT_END_ELLIPSIS));
  }
}
BENCHMARK(BM_DrawTextTwoWrappedLines);

void BM_GetTextExtent20(benchmark::State& state) {
  RowCanvas canvas;
  SIZE size{};
  for (auto _ : state) {
    GetTextExtentPoint32A(canvas.dc(), "Caption of a row 123", 20, &size);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_GetTextExtent20);

}  // namespace
