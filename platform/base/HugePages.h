#pragma once

// Large arrays that fill at once, backed by huge pages where the kernel offers them (Linux with
// transparent huge pages in "madvise" mode). A list of a million rows fills arrays of several
// megabytes in one go; with ordinary pages each fills through thousands of page faults, which on
// a virtual machine cost more than writing the rows. Header only, like the other helpers here.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace zest {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;  // x86-64

// `Size` bytes of fresh zeroed memory aligned to `Align` (a power of two, at least a page),
// the slack around them given back; std::bad_alloc when the system has none. Free with
// UnmapAligned(p, Size).
inline void* MapAligned(std::size_t Size, std::size_t Align) {
  const std::size_t span = Size + Align;
  if (span < Size) throw std::bad_alloc();
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + Align - 1) & ~(std::uintptr_t{Align} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + Size;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
  return reinterpret_cast<void*>(aligned);
}

inline void UnmapAligned(void* Block, std::size_t Size) {
  munmap(Block, Size);
}

// Advice only: nothing changes where the kernel declines.
inline void AdviseHugePages(void* Block, std::size_t Size) {
#if defined(MADV_HUGEPAGE)
  madvise(Block, Size, MADV_HUGEPAGE);
#else
  (void)Block;
  (void)Size;
#endif
}

// Advises the whole huge pages inside storage that came from elsewhere (a std::vector's own,
// reserved while empty, before it fills): arrays of a few megabytes gain most of the benefit.
inline void AdviseHugePagesWithin(const void* Block, std::size_t Size) {
  const auto start = reinterpret_cast<std::uintptr_t>(Block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + Size) & ~(kHugePage - 1);
  if (Block && last > first) AdviseHugePages(reinterpret_cast<void*>(first), last - first);
}

// A std::vector allocator that maps storage of a megabyte or more whole huge pages at a time,
// aligned to them; smaller storage comes from operator new as usual. Under the address
// sanitizer the storage is mapped all the same, so that the path which really runs is the one
// checked: the rounding past what was asked for is poisoned, and an access beyond the array's
// capacity is reported as a use of poisoned memory.
template <class T>
struct HugePageAllocator {
  using value_type = T;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (!Mapped(bytes)) return static_cast<T*>(::operator new(bytes));
    if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage) throw std::bad_alloc();
    const std::size_t size = Rounded(bytes);
    void* block = MapAligned(size, kHugePage);
    AdviseHugePages(block, size);
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + bytes, size - bytes);
#endif
    return static_cast<T*>(block);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (Mapped(bytes)) {
#if defined(__SANITIZE_ADDRESS__)
      // The shadow outlives the mapping: a later mapping at the same place must not inherit it.
      ASAN_UNPOISON_MEMORY_REGION(p, Rounded(bytes));
#endif
      UnmapAligned(p, Rounded(bytes));
    } else {
      ::operator delete(p);
    }
  }

  template <class U>
  bool operator==(const HugePageAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kThreshold = std::size_t{1} << 20;
  static bool Mapped(std::size_t bytes) {
    return bytes >= kThreshold;
  }
  static std::size_t Rounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);  // allocate checked it cannot wrap
  }
};

template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

// Grows `v`'s capacity, geometrically as push_back would, so that one more element fits without
// an allocation: what must not fail halfway (an insert into several arrays that belong together)
// allocates everything first, then inserts. May throw std::bad_alloc; `v` is unchanged then.
template <class Vector>
void GrowForOneMore(Vector& v) {
  if (v.size() < v.capacity()) return;
  v.reserve(v.size() < 8 ? 8 : v.size() * 2);
}

}  // namespace zest
