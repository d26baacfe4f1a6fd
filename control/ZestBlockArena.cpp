#include "control/ZestBlockArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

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
// A huge page on x86-64: full regions are one each, aligned to it.
constexpr std::size_t kFullRegion = std::size_t{2} << 20;

// `Size` bytes aligned to `Align` (a power of two), the slack around them given back.
void* MapAligned(std::size_t Size, std::size_t Align) {
  const std::size_t span = Size + Align;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + Align - 1) & ~(std::uintptr_t{Align} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + Size;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

TBlockArena::TBlockArena(std::size_t BlockSize)
    : FBlockSize((std::max(BlockSize, sizeof(TFreeBlock)) + 7) & ~std::size_t{7}),
      FRegionSize(kFirstRegion) {
  while (FRegionSize < FBlockSize) FRegionSize *= 2;
}

TBlockArena::~TBlockArena() {
  for (const auto& [region, size] : FRegions) {
    ZEST_UNPOISON(region, size);
    munmap(region, size);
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
  auto* block = static_cast<TFreeBlock*>(Block);
  block->Next = FFree;
  FFree = block;
  ZEST_POISON(Block, FBlockSize);
}

void TBlockArena::AddRegion() {
  const std::size_t size = FRegionSize;
  FRegions.reserve(FRegions.size() + 1);  // so that recording the region cannot fail
  void* region = MapAligned(size, size >= kFullRegion ? kFullRegion : 4096);
  if (size >= kFullRegion) madvise(region, size, MADV_HUGEPAGE);
  FRegions.emplace_back(region, size);
  ZEST_POISON(region, size);
  FNext = static_cast<char*>(region);
  FEnd = FNext + size;
  if (FRegionSize < kFullRegion) FRegionSize *= 2;
}
