/*
 * Checks that an icon file can be split into a group directory plus separate images and joined
 * again. SplitIconFile numbers the images from a given first id, IconGroupIds reads those ids back
 * from the group, and JoinIconGroup needs the group and its images to rebuild the file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "imaging/FileBuilders.h"
#include "imaging/IconDirectory.h"

namespace imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Makes a vector, because spans have no equality operator.
Bytes Copy(std::span<const std::uint8_t> s) {
  return {s.begin(), s.end()};
}

// Taken apart and put together again, a file whose images follow its directory is the same file;
// the group keeps each entry's description and names the ids counted from the first one.
TEST(IconDirectory, SplitAndJoinGiveTheFileBack) {
  // Arbitrary bytes serve as images here, since splitting goes by the directory's sizes and
  // offsets.
  Bytes file = fixture::BuildIco({{1, 2, 3}, {4, 5, 6, 7}});
  file[6] = 16;                       // the first entry's width,
  file[6 + kIconFileEntrySize] = 48;  // the second's: carried into the group
  const auto parts = SplitIconFile(file, 5);
  ASSERT_TRUE(parts) << parts.error;
  ASSERT_EQ(parts->images.size(), 2u);
  EXPECT_EQ(Copy(parts->images[0]), (Bytes{1, 2, 3}));
  EXPECT_EQ(Copy(parts->images[1]), (Bytes{4, 5, 6, 7}));
  EXPECT_EQ(parts->group.size(), kIconHeaderSize + 2 * kIconGroupEntrySize);
  EXPECT_EQ(parts->group[kIconHeaderSize + kIconGroupEntrySize], 48);
  const auto ids = IconGroupIds(parts->group);
  ASSERT_TRUE(ids) << ids.error;
  EXPECT_EQ(*ids, (std::vector<std::uint16_t>{5, 6}));
  EXPECT_EQ(JoinIconGroup(parts->group, parts->images), file);
}

TEST(IconDirectory, MalformedFilesAndGroupsAreRefused) {
  const Bytes good = fixture::BuildIco({{1, 2, 3}, {4, 5}});
  struct Case {
    const char* what;
    // The last two cases leave the bytes alone and vary just the first id. From 65535 the second
    // image would need 65536, which does not fit in 16 bits.
    std::function<void(Bytes&)> spoil;
    std::uint16_t firstId = 1;
  };
  const std::vector<Case> cases = {
      {"reserved not 0", [](Bytes& b) { fixture::PutU16(b, 0, 1); }},
      {"a cursor", [](Bytes& b) { fixture::PutU16(b, 2, kIconTypeCursor); }},
      {"no images", [](Bytes& b) { fixture::PutU16(b, 4, 0); }},
      {"truncated header", [](Bytes& b) { b.resize(5); }},
      {"truncated directory", [](Bytes& b) { b.resize(kIconHeaderSize + kIconFileEntrySize); }},
      {"image past the end", [](Bytes& b) { b.pop_back(); }},
      {"empty image", [](Bytes& b) { fixture::PutU32(b, kIconHeaderSize + 8, 0); }},
      {"offset beyond 4 GiB arithmetic",
       [](Bytes& b) { fixture::PutU32(b, kIconHeaderSize + 12, 0xFFFFFFFFu); }},
      {"ids past 65535", [](Bytes&) {}, 65535},
      {"id 0", [](Bytes&) {}, 0},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh copy, so faults do not add up.
    Bytes file = good;
    c.spoil(file);
    EXPECT_FALSE(SplitIconFile(file, c.firstId)) << c.what;
  }

  const auto parts = SplitIconFile(good, 1);
  ASSERT_TRUE(parts);
  // The group lists two images, so one is not enough; the failure shows as an empty result.
  EXPECT_TRUE(JoinIconGroup(parts->group, {parts->images[0]}).empty()) << "an image missing";
  Bytes truncated = parts->group;
  truncated.pop_back();
  EXPECT_FALSE(IconGroupIds(truncated));
  EXPECT_TRUE(JoinIconGroup(truncated, parts->images).empty());
}

}  // namespace
}  // namespace imaging
