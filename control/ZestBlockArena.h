// Blocks of one size for what a list holds by the million (its rows). The blocks are carved one
// after the other from large regions, with no header each; regions of full size are backed by
// huge pages where the kernel offers them, so that a million rows cost a few dozen page faults
// instead of tens of thousands. A freed block goes to the next allocation and the regions stay
// until the arena goes. One thread, like the windows the rows belong to.
//
// Under the address sanitizer a freed block stays poisoned in a quarantine until about a
// megabyte of other blocks has been freed after it: handed out again at once, a row used after
// it was freed would look like the live row that took its place.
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
  // How many freed blocks wait in the quarantine before they are handed out again (none without
  // the address sanitizer).
  std::size_t Quarantined() const { return FQuarantine.size(); }

 private:
  struct TFreeBlock {
    TFreeBlock* Next;
  };
  void AddRegion();
  void PushFree(void* Block);

  std::size_t FBlockSize;
  TFreeBlock* FFree = nullptr;
  char* FNext = nullptr;  // the rest of the newest region
  char* FEnd = nullptr;
  std::size_t FRegionSize;  // small at first, so that short lists take little; then kFullRegion
  std::vector<std::pair<void*, std::size_t>> FRegions;
  // A ring of the blocks freed last, oldest at FQuarantineHead once full. The members are there in
  // every build so that the class has one layout whatever its users were compiled with.
  std::vector<void*> FQuarantine;
  std::size_t FQuarantineLimit = 0;
  std::size_t FQuarantineHead = 0;
};
