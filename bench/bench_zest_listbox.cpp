// The control as a user feels it: composing one selected row (skin, icon, caption and extended
// text), repainting a viewport of 20 rows, a click that expands one row and collapses another,
// and items added inside one update bracket (one rebuild). The */rows benchmarks run the same
// work on 10^4, 10^5 and 10^6 rows of five kinds with a picture each, to show which costs grow
// with the list (filling, an unbracketed rebuild, memory) and which follow the screen (repaint,
// expand and collapse); bytes_per_row is the memory each row takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "control/ZestListBox.h"
#include "host/headless/HeadlessHost.h"
#include "vcl/Forms.h"
#include "win32/user/Input.h"

namespace {

std::unique_ptr<TBitmap> Skin() {
  auto skin = std::make_unique<TBitmap>();
  skin->SetSize(17, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 17; ++x)
      skin->Canvas()->SetPixels(x, y, static_cast<TColor>(RGB(130 + 5 * y, 180 + 2 * y, 230)));
  return skin;
}

std::unique_ptr<TPicture> Picture(const char* file) {
  auto picture = std::make_unique<TPicture>();
  std::ifstream in(std::string(ZEST_APP_DIR) + "/pictures/" + file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  auto icon = std::make_unique<TIcon>();
  icon->LoadFromStream(&stream);
  picture->SetGraphic(icon.get());
  return picture;
}

// A visible form with a 233-pixel-wide control of `rows` items; the third item grows from 22
// to 54 pixels and carries the pictures and the extended text.
struct Scene {
  win32::headless::HeadlessDesktop desktop{SIZE{1024, 768}};
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TZestListBox* list = nullptr;

  explicit Scene(int rows, int height = 20 * 20 + 4 + 18) {
    form->SetBounds(0, 0, 300, height + 60);
    form->Show();
    list = new TZestListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(0, 0, 233, height);
    list->SetItemMargin(3);
    list->SetItemBitmap(Skin().get());
    list->SetHeader("This is header");
    list->SetHeaderAlignment(taCenter);
    auto small = Picture("blocks16.ico");
    auto large = Picture("blocks48.ico");
    TLZestItems* items = list->ZestItems();
    items->BeginUpdate();
    for (int i = 0; i < rows; ++i) {
      TLZestItem* item = items->Add();
      item->SetCaption("Item " + std::to_string(i) + " [icon 16x16] Expanded");
      if (i == 2) {
        item->SetPicture(small.get());
        item->SetExPicture(large.get());
        item->SetExText("Expand text - which can be multiline.");
        item->SetExHeight(54);
      }
    }
    items->EndUpdate();
    win32::user::RunUntilIdle();
  }
  ~Scene() {
    form.reset();
    DoneApplication();
  }
};

void BM_PaintSelectedExpandedRow(benchmark::State& state) {
  Scene scene(5);
  scene.list->SetItemIndex(2);
  win32::user::RunUntilIdle();
  RECT row{};
  SendMessageA(scene.list->Handle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
  const TOwnerDrawState selected{odSelected};
  for (auto _ : state) scene.list->MyDrawItem(scene.list, 2, row, selected);
  state.counters["row_height"] = row.bottom - row.top;
}
BENCHMARK(BM_PaintSelectedExpandedRow)->Unit(benchmark::kMicrosecond);

void BM_RepaintTwentyRows(benchmark::State& state) {
  Scene scene(200);
  const HWND window = scene.list->Handle();
  for (auto _ : state) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    UpdateWindow(window);
  }
}
BENCHMARK(BM_RepaintTwentyRows)->Unit(benchmark::kMicrosecond);

// Selecting the growing row and then another: two toggles, two re-measures, two repaints.
void BM_ExpandAndCollapseBySelection(benchmark::State& state) {
  Scene scene(200);
  for (auto _ : state) {
    scene.list->SetItemIndex(2);
    win32::user::RunUntilIdle();
    scene.list->SetItemIndex(3);
    win32::user::RunUntilIdle();
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ExpandAndCollapseBySelection)->Unit(benchmark::kMicrosecond);

void BM_AddItemsInOneBracket(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene(0);
      state.ResumeTiming();
      TLZestItems* items = scene.list->ZestItems();
      items->BeginUpdate();
      for (int i = 0; i < count; ++i) items->Add();
      items->EndUpdate();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(count * state.iterations());
}
BENCHMARK(BM_AddItemsInOneBracket)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- How the costs grow with the list ----------------------------------------------------------

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The items themselves live in blocks of their own arena, which the heap's count does not see:
// one block of the item's size each.
std::size_t BytesPerRow(std::size_t heapBefore, int rows) {
  return (HeapInUse() - heapBefore) / static_cast<std::size_t>(rows) + sizeof(TLZestItem);
}

// Rows as the comparison with the peer has them: five kinds in turn, each with its picture and
// height; every fifth row grows from 22 to 54 pixels and has an extended picture and text.
struct Kinds {
  std::unique_ptr<TPicture> small = Picture("blocks16.ico");
  std::unique_ptr<TPicture> large = Picture("blocks48.ico");
  std::unique_ptr<TPicture> other = Picture("documents32.ico");

  void Fill(TLZestItems* items, int rows) const {
    static constexpr int kHeights[] = {70, 38, 22, 42, 58};
    items->BeginUpdate();
    for (int i = 0; i < rows; ++i) {
      TLZestItem* item = items->Add();
      item->SetCaption("Item " + std::to_string(i));
      const int kind = i % 5;
      item->SetPicture(kind == 2 ? small.get() : other.get());
      item->SetHeight(kHeights[kind]);
      item->SetExHeight(kind == 2 ? 54 : kHeights[kind]);
      if (kind == 2) {
        item->SetExPicture(large.get());
        item->SetExText("Expand text - which can be multiline.");
      }
    }
    items->EndUpdate();
  }
};

// `rows` rows in the 233 x 289 window of the demonstration, the middle of the list at the top.
struct BigScene : Scene {
  Kinds kinds;
  int middle = 0;  // a row of the 38-pixel kind; the next one grows
  std::size_t bytesPerRow = 0;

  explicit BigScene(int rows) : Scene(0, 289) {
    const std::size_t before = HeapInUse();
    kinds.Fill(list->ZestItems(), rows);
    win32::user::RunUntilIdle();
    bytesPerRow = BytesPerRow(before, rows);
    middle = rows / 2 / 5 * 5 + 1;
    list->SetItemIndex(middle);
    list->SetTopIndex(middle);
    win32::user::RunUntilIdle();
  }
};

void RowArgs(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// ---- Repaint against memory speed
// ---------------------------------------------------------------- A full repaint is held against a
// memcpy of the window's pixels (frame included), timed in the same process just before it:
// x_memcpy is how many such copies one repaint costs. Both are timed in the thread's CPU time,
// which other processes on a busy machine do not inflate. The two are functions of their own, so
// that an instruction count (valgrind --tool=callgrind
// --toggle-collect=...) can take either alone.

// The bytes of the form's whole surface.
std::size_t WindowBytes(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(r.bottom - r.top) *
         sizeof(std::uint32_t);
}

[[gnu::noinline]] void CopyWindowPixels(std::vector<std::uint32_t>& to,
                                        const std::vector<std::uint32_t>& from) {
  std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
  benchmark::ClobberMemory();
}

[[gnu::noinline]] void RepaintWindowOnce(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  win32::user::RunUntilIdle();
  benchmark::ClobberMemory();  // no tail call: the count ends when the repaint does
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per memcpy of `bytes`, the fastest of several batches.
double MemcpySeconds(std::size_t bytes) {
  std::vector<std::uint32_t> from(bytes / sizeof(std::uint32_t), 0x00336699), to(from.size());
  constexpr int kBatch = 200;
  double best = 1e9;
  for (int round = 0; round < 15; ++round) {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) CopyWindowPixels(to, from);
    best = std::min(best, (ThreadSeconds() - t0) / kBatch);
  }
  return best;
}

void BM_MemcpyWindowPixels(benchmark::State& state) {
  Scene scene(0, 289);
  const std::size_t bytes = WindowBytes(scene.form->Handle());
  std::vector<std::uint32_t> from(bytes / sizeof(std::uint32_t), 0x00336699), to(from.size());
  for (auto _ : state) CopyWindowPixels(to, from);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["window_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MemcpyWindowPixels)->Unit(benchmark::kMicrosecond);

void BM_RepaintWindow(benchmark::State& state) {
  BigScene scene(static_cast<int>(state.range(0)));
  const HWND window = scene.form->Handle();
  const double memcpySeconds = MemcpySeconds(WindowBytes(window));
  double fastest = 1e9, total = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    RepaintWindowOnce(window);
    const double took = ThreadSeconds() - t0;
    fastest = std::min(fastest, took);
    total += took;
  }
  state.counters["bytes_per_row"] = static_cast<double>(scene.bytesPerRow);
  state.counters["memcpy_us"] = memcpySeconds * 1e6;
  // Per repaint: the mean, and the fastest, which a busy machine disturbs least.
  state.counters["x_memcpy"] =
      total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
      memcpySeconds;
  state.counters["fastest_x_memcpy"] = fastest / memcpySeconds;
}
BENCHMARK(BM_RepaintWindow)->Apply(RowArgs);

// The row under the top one grows (the selection moves onto it), then shrinks back.
void BM_ExpandAndCollapse(benchmark::State& state) {
  BigScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.list->SetItemIndex(scene.middle + 1);
    win32::user::RunUntilIdle();
    scene.list->SetItemIndex(scene.middle);
    win32::user::RunUntilIdle();
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_ExpandAndCollapse)->Apply(RowArgs);

// Filling an empty control in one bracket, then its first paint.
void BM_FillAndPaint(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::size_t bytesPerRow = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Scene scene(0, 289);
      Kinds kinds;
      const std::size_t before = HeapInUse();
      state.ResumeTiming();
      kinds.Fill(scene.list->ZestItems(), rows);
      win32::user::RunUntilIdle();
      state.PauseTiming();
      bytesPerRow = BytesPerRow(before, rows);
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(rows * state.iterations());
  state.counters["bytes_per_row"] = static_cast<double>(bytesPerRow);
}
BENCHMARK(BM_FillAndPaint)->Apply(RowArgs);

// One caption changed outside a bracket: every string is rebuilt, then the window is painted.
void BM_SetCaptionUnbracketed(benchmark::State& state) {
  BigScene scene(static_cast<int>(state.range(0)));
  TLZestItem* item = scene.list->ZestItems()->Items(scene.middle);
  int n = 0;
  for (auto _ : state) {
    item->SetCaption("Changed " + std::to_string(++n));
    win32::user::RunUntilIdle();
  }
  state.SetItemsProcessed(state.range(0) * state.iterations());
}
BENCHMARK(BM_SetCaptionUnbracketed)->Apply(RowArgs);

}  // namespace
