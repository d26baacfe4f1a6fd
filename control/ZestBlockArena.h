// Blocks of one size for what a list holds by the million (its rows). The blocks are carved one
// after the other from large regions, with no header each; regions of full size are backed by
// huge pages where the kernel offers them, so that a million rows cost a few dozen page faults
// instead of tens of thousands. A freed block goes to the next allocation and the regions stay
// until the arena goes. One thread, like the windows the rows belong to.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class TBlockArena {
 public:
  // Blocks of BlockSize rounded up to 8 bytes, aligned to 8.
  explicit TBlockArena(std::size_t BlockSize);
  TBlockArena(const TBlockArena&) = delete;
  TBlockArena& operator=(const TBlockArena&) = delete;
  ~TBlockArena();  // every block must have been freed (or be abandoned) by then

  std::size_t BlockSize() const { return FBlockSize; }
  void* Allocate();  // std::bad_alloc when no region can be had
  void Free(void* Block);

 private:
  struct TFreeBlock {
    TFreeBlock* Next;
  };
  void AddRegion();

  std::size_t FBlockSize;
  TFreeBlock* FFree = nullptr;
  char* FNext = nullptr;  // the rest of the newest region
  char* FEnd = nullptr;
  std::size_t FRegionSize;  // grows to kFullRegion, so that short lists take little
  std::vector<std::pair<void*, std::size_t>> FRegions;
};
