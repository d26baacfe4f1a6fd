// Memory for the large arrays of long lists: storage of a megabyte or more is mapped in whole
// huge pages and keeps its contents as the array grows and shrinks; sizes that cannot be held
// are refused with the standard exceptions. Under the address sanitizer the same mapped storage
// is used, and an access past its end is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

#include "base/HugePages.h"

namespace {

TEST(HugePagesTest, LargeStorageIsMappedInHugePagesAndKeepsItsContents) {
  zest::HugePageVector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 1'000'000; ++i) values.push_back(i * 7);  // past 1 MB twice
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % zest::kHugePage, 0u);
  for (std::uint32_t i = 0; i < 1'000'000; i += 999) ASSERT_EQ(values[i], i * 7) << i;
  values.resize(10);
  values.shrink_to_fit();  // back below the mapped size
  EXPECT_EQ(values[9], 63u);
  zest::HugePageVector<std::uint32_t>().swap(values);
  EXPECT_EQ(values.capacity(), 0u);
}

TEST(HugePagesTest, AbsurdSizesAreRefused) {
  zest::HugePageAllocator<std::uint64_t> allocator;
  EXPECT_THROW((void)allocator.allocate(std::numeric_limits<std::size_t>::max() / 4),
               std::bad_array_new_length);
  // Within the count limit, but no system maps that much (or the rounding would wrap).
  EXPECT_THROW((void)allocator.allocate(std::numeric_limits<std::size_t>::max() / 8),
               std::bad_alloc);
}

TEST(HugePagesDeathTest, AnAccessPastMappedStorageIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  zest::HugePageAllocator<std::uint32_t> allocator;
  constexpr std::size_t kCount = 300'000;  // 1.2 MB: mapped, rounded up to a huge page
  std::uint32_t* values = allocator.allocate(kCount);
  values[kCount - 1] = 1;
  EXPECT_DEATH(static_cast<volatile std::uint32_t*>(values)[kCount] = 2, "use-after-poison");
  allocator.deallocate(values, kCount);
#else
  GTEST_SKIP() << "needs the address sanitizer";
#endif
}

}  // namespace
