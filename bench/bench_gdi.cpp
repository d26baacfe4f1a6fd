// Drawing speed as painting feels it: whole-surface fills and copies, the list box row skin
// (a 17 x 20 picture stretched to a 233 x 54 row, whole and as nine pieces) and a 32 x 32 alpha
// icon.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "win32/Win32.h"
#include "win32/gdi/GdiContext.h"
#include "win32/gdi/GdiObjects.h"

namespace {

struct Target {
  HDC dc;
  HBITMAP bitmap;
};

Target MakeTarget(int w, int h) {
  Target t{CreateCompatibleDC(nullptr), CreateCompatibleBitmap(nullptr, w, h)};
  SelectObject(t.dc, t.bitmap);
  return t;
}

// A picture with some variety in it, so no path can shortcut on uniform pixels.
void Paint(HBITMAP bmp) {
  auto& s = *win32::gdi::Objects().Get<win32::gdi::BitmapObject>(bmp)->surface;
  for (std::size_t i = 0; i < s.pixels.size(); ++i)
    s.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
}

void CountPixels(benchmark::State& state, std::int64_t perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
  state.counters["pixels"] = benchmark::Counter(static_cast<double>(perIteration),
                                                benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kScreenW = 1024, kScreenH = 768;

void BM_FillRect(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  Target t = MakeTarget(kScreenW, kScreenH);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  const RECT all{0, 0, kScreenW, kScreenH};
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(t.dc, &all, brush));
  CountPixels(state, std::int64_t{kScreenW} * kScreenH);
}
BENCHMARK(BM_FillRect);

void BM_BitBlt(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  Target src = MakeTarget(kScreenW, kScreenH), dst = MakeTarget(kScreenW, kScreenH);
  Paint(src.bitmap);
  const auto rop = static_cast<DWORD>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(BitBlt(dst.dc, 0, 0, kScreenW, kScreenH, src.dc, 0, 0, rop));
  CountPixels(state, std::int64_t{kScreenW} * kScreenH);
}
BENCHMARK(BM_BitBlt)->Arg(SRCCOPY)->Arg(SRCINVERT)->Arg(0x00B8074A);

// Scrolling a list box by one 54-pixel row: an overlapping blit within one surface.
void BM_BitBltScroll(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  Target t = MakeTarget(233, 540);
  Paint(t.bitmap);
  for (auto _ : state) benchmark::DoNotOptimize(BitBlt(t.dc, 0, 0, 233, 486, t.dc, 0, 54, SRCCOPY));
  CountPixels(state, std::int64_t{233} * 486);
}
BENCHMARK(BM_BitBltScroll);

void BM_StretchBltSkin(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  Target skin = MakeTarget(17, 20), row = MakeTarget(233, 54);
  Paint(skin.bitmap);
  SetStretchBltMode(row.dc, static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(StretchBlt(row.dc, 0, 0, 233, 54, skin.dc, 0, 0, 17, 20, SRCCOPY));
  CountPixels(state, std::int64_t{233} * 54);
}
BENCHMARK(BM_StretchBltSkin)->Arg(COLORONCOLOR)->Arg(HALFTONE);

// One row paint of a nine-slice skin: corners copied, edges and centre stretched.
void BM_StretchBltNineSlice(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  Target skin = MakeTarget(17, 20), row = MakeTarget(233, 54);
  Paint(skin.bitmap);
  SetStretchBltMode(row.dc, static_cast<int>(state.range(0)));
  const int sx[] = {0, 6, 11, 17}, sy[] = {0, 6, 14, 20};    // source cuts
  const int dx[] = {0, 6, 227, 233}, dy[] = {0, 6, 48, 54};  // destination cuts
  for (auto _ : state) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        StretchBlt(row.dc, dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j], skin.dc, sx[i],
                   sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], SRCCOPY);
      }
    }
  }
  CountPixels(state, std::int64_t{233} * 54);
}
BENCHMARK(BM_StretchBltNineSlice)->Arg(COLORONCOLOR)->Arg(HALFTONE);

void BM_DrawIconEx(benchmark::State& state) {
  const win32::gdi::GdiContext context;  // a fresh object table
  std::vector<std::uint32_t> argb(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      argb[y * 32 + x] =
          (static_cast<std::uint32_t>(x * 8) << 24) | static_cast<std::uint32_t>(y * 0x070503);
  HBITMAP color = CreateBitmap(32, 32, 1, 32, argb.data());
  HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  Target t = MakeTarget(64, 64);
  Paint(t.bitmap);
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(DrawIconEx(t.dc, 8, 8, icon, size, size, 0, nullptr, DI_NORMAL));
  CountPixels(state, std::int64_t{size} * size);
}
BENCHMARK(BM_DrawIconEx)->Arg(32)->Arg(16);

}  // namespace
