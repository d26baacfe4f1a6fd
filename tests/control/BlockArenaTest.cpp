// The rows' block arena: blocks never overlap across its growing regions, freed blocks are
// handed out again before new ones, and odd sizes are rounded and aligned.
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
  for (std::size_t i = 0; i < freed.size(); ++i) EXPECT_EQ(freed.count(arena.Allocate()), 1u);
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

}  // namespace
