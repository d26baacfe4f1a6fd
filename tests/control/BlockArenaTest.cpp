// The rows' block arena: blocks never overlap across its growing regions, freed blocks are
// handed out again before new ones (once out of the sanitizer's quarantine), odd sizes are
// rounded and aligned, and under the address sanitizer a block used after it was freed is
// reported even when other blocks were handed out since.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "control/ZestBlockArena.h"

namespace {

TEST(BlockArenaTest, BlocksStayApartAcrossRegionsAndFreedOnesComeBackFirst) {
  TBlockArena arena(56);
  // Enough for the small first regions and several full ones.
  constexpr int kBlocks = 150000;
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < kBlocks; ++i) {
    auto* b = static_cast<unsigned char*>(arena.Allocate());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % 8, 0u);
    std::memset(b, i & 0xFF, 56);
    blocks.push_back(b);
  }
  for (int i = 0; i < kBlocks; ++i)
    for (int k : {0, 55}) ASSERT_EQ(blocks[static_cast<std::size_t>(i)][k], i & 0xFF) << i;

  std::set<void*> freed;
  for (std::size_t i = 0; i < blocks.size(); i += 3) {
    arena.Free(blocks[i]);
    freed.insert(blocks[i]);
  }
  // The quarantine holds the ones freed last; all the others come back before any new block.
  ASSERT_LT(arena.Quarantined(), freed.size());
  for (std::size_t i = arena.Quarantined(); i < freed.size(); ++i)
    EXPECT_EQ(freed.count(arena.Allocate()), 1u);
  EXPECT_EQ(freed.count(arena.Allocate()), 0u);
  arena.Free(nullptr);
}

TEST(BlockArenaTest, SizesAreRoundedToEightAndBlocksLargerThanARegionWork) {
  for (auto [asked, given] : {std::pair<std::size_t, std::size_t>{1, 8},
                              {8, 8},
                              {56, 56},
                              {57, 64},
                              {3u << 20, 3u << 20}}) {
    TBlockArena arena(asked);
    EXPECT_EQ(arena.BlockSize(), given) << asked;
    for (int i = 0; i < 3; ++i) {
      auto* b = static_cast<unsigned char*>(arena.Allocate());
      b[0] = 1;
      b[given - 1] = 2;
    }
  }
}

TEST(BlockArenaDeathTest, ABlockUsedAfterItWasFreedIsReportedAfterLaterAllocations) {
#if defined(__SANITIZE_ADDRESS__)
  TBlockArena arena(56);
  auto* row = static_cast<unsigned char*>(arena.Allocate());
  arena.Free(row);
  // Handed out again at once, the block would now be live and the write below unremarkable.
  for (int i = 0; i < 8; ++i) (void)arena.Allocate();
  EXPECT_DEATH(*static_cast<volatile unsigned char*>(row + 8) = 1, "use-after-poison");
#else
  GTEST_SKIP() << "needs the address sanitizer";
#endif
}

}  // namespace
