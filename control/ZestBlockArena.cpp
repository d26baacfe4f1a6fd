#include "control/ZestBlockArena.h"

#include "base/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Blocks not handed out are poisoned, so the sanitizer still sees a row used after it is freed.
#define ZEST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZEST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZEST_POISON(p, n) ((void)(p), (void)(n))
#define ZEST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t kFirstRegion = std::size_t{64} << 10;
// Full regions are one huge page each, aligned to it.
constexpr std::size_t kFullRegion = zest::kHugePage;
// What the quarantine holds back: enough rows that a stale pointer is still caught after a
// list was refilled, little enough that no test's memory grows noticeably.
[[maybe_unused]] constexpr std::size_t kQuarantineBytes = std::size_t{1} << 20;

}  // namespace

TBlockArena::TBlockArena(std::size_t BlockSize)
    : FBlockSize((std::max(BlockSize, sizeof(TFreeBlock)) + 7) & ~std::size_t{7}),
      FRegionSize(kFirstRegion) {
  while (FRegionSize < FBlockSize) FRegionSize *= 2;
#if defined(__SANITIZE_ADDRESS__)
  FQuarantineLimit = std::max<std::size_t>(1, kQuarantineBytes / FBlockSize);
  FQuarantine.reserve(FQuarantineLimit);  // so that Free never allocates
#endif
}

TBlockArena::~TBlockArena() {
  for (const auto& [region, size] : FRegions) {
    ZEST_UNPOISON(region, size);
    zest::UnmapAligned(region, size);
  }
}

void* TBlockArena::Allocate() {
  if (FFree) {
    TFreeBlock* block = FFree;
    ZEST_UNPOISON(block, FBlockSize);
    FFree = block->Next;
    return block;
  }
  if (static_cast<std::size_t>(FEnd - FNext) < FBlockSize) AddRegion();
  void* block = FNext;
  FNext += FBlockSize;
  ZEST_UNPOISON(block, FBlockSize);
  return block;
}

void TBlockArena::Free(void* Block) {
  if (!Block) return;
  if (FQuarantineLimit == 0) {
    PushFree(Block);
    return;
  }
  ZEST_POISON(Block, FBlockSize);
  if (FQuarantine.size() < FQuarantineLimit) {
    FQuarantine.push_back(Block);  // within the capacity reserved
    return;
  }
  std::swap(Block, FQuarantine[FQuarantineHead]);
  FQuarantineHead = (FQuarantineHead + 1) % FQuarantineLimit;
  PushFree(Block);  // the oldest, out of quarantine
}

void TBlockArena::PushFree(void* Block) {
  auto* block = static_cast<TFreeBlock*>(Block);
  ZEST_UNPOISON(block, sizeof(TFreeBlock));
  block->Next = FFree;
  FFree = block;
  ZEST_POISON(Block, FBlockSize);
}

void TBlockArena::AddRegion() {
  const std::size_t size = FRegionSize;
  FRegions.reserve(FRegions.size() + 1);  // so that recording the region cannot fail
  void* region = zest::MapAligned(size, size >= kFullRegion ? kFullRegion : 4096);
  if (size >= kFullRegion) zest::AdviseHugePages(region, size);
  FRegions.emplace_back(region, size);
  ZEST_POISON(region, size);
  FNext = static_cast<char*>(region);
  FEnd = FNext + size;
  // A list that outgrows its first region may be on its way to a million rows: every region after
  // it is a whole huge page. Growing by doubling instead would fill the first two megabytes
  // through hundreds of small page faults, each costing far more than its page's rows in a
  // process new to that memory.
  FRegionSize = std::max(FRegionSize, kFullRegion);
}
