// The directory at the head of an icon file, and the group directory resource compilers make of
// it: the one place that knows their layout. Both start with a 6-byte header (reserved 0, type 1,
// image count) and one entry per image whose first 12 bytes describe it (width, height, colour
// count, reserved, planes, bits per pixel, size in bytes). A file's 16-byte entry then gives the
// image's offset in the file; a group's 14-byte entry the id of the RT_ICON resource holding it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Image.h"

namespace imaging {

inline constexpr std::size_t kIconHeaderSize = 6;
inline constexpr std::size_t kIconFileEntrySize = 16;
inline constexpr std::size_t kIconGroupEntrySize = 14;
inline constexpr std::uint16_t kIconTypeIcon = 1;
inline constexpr std::uint16_t kIconTypeCursor = 2;

// An icon file taken apart: its group directory, whose entries name the ids firstId,
// firstId + 1, ... in the file's order, and each image's bytes (views into the file).
struct IconGroupParts {
  std::vector<std::uint8_t> group;
  std::vector<std::span<const std::uint8_t>> images;
};
// Fails for anything but an icon file with at least one image, every image non-empty and inside
// the file, and ids that stay below 65536.
Result<IconGroupParts> SplitIconFile(std::span<const std::uint8_t> file, std::uint16_t firstId);

// The RT_ICON ids a group directory names, in its order; fails for a malformed group.
Result<std::vector<std::uint16_t>> IconGroupIds(std::span<const std::uint8_t> group);

// The icon file made of a group directory and its images (in the group's order), the images laid
// out one after the other behind the directory. Empty when the group is malformed or the number
// of images differs from its count.
std::vector<std::uint8_t> JoinIconGroup(std::span<const std::uint8_t> group,
                                        const std::vector<std::span<const std::uint8_t>>& images);

}  // namespace imaging
