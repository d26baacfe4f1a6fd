/*
 * Converts between an icon file and a group directory whose images are held separately, by
 * rewriting the end of each directory entry. DirectoryCount guards all three public functions:
 * once it succeeds, the header and every counted entry lie inside the bytes, so the loops read
 * entries without further length checks. SplitIconFile returns views, so the file's bytes have to
 * outlive its result.
 */
#include "imaging/IconDirectory.h"

#include <string>

#include "imaging/ByteOrder.h"

namespace imaging {

namespace {

// The bytes an entry shares between a file and a group: everything before the offset or id.
constexpr std::size_t kEntryDescriptionSize = 12;
constexpr std::size_t kEntryBytesAt = 8;  // the image's size, within the description

// The image count of a header of the given kind of directory, checked against the bytes there.
Result<std::uint16_t> DirectoryCount(std::span<const std::uint8_t> bytes, std::size_t entrySize,
                                     const char* what) {
  // The length is tested before the loads that need it. Cursor files are refused here, although
  // ReadIco accepts them.
  if (bytes.size() < kIconHeaderSize || LoadU16(bytes, 0) != 0 ||
      LoadU16(bytes, 2) != kIconTypeIcon)
    return Error{std::string("not an icon ") + what};
  const std::uint16_t count = LoadU16(bytes, 4);
  if (count == 0) return Error{std::string("an icon ") + what + " without images"};
  // Two images need 6 + 2 * 16 = 38 bytes in a file, and 6 + 2 * 14 = 34 in a group.
  if (bytes.size() < kIconHeaderSize + entrySize * count)
    return Error{std::string("truncated icon ") + what};
  return count;
}

}  // namespace

Result<IconGroupParts> SplitIconFile(std::span<const std::uint8_t> file, std::uint16_t firstId) {
  const Result<std::uint16_t> count = DirectoryCount(file, kIconFileEntrySize, "file");
  if (!count) return Error{count.error};
  // The last id has to fit 16 bits: from 65530, six images end at 65535 and pass, seven fail. This
  // also keeps the cast in the loop lossless.
  if (firstId == 0 || firstId + std::size_t{*count} - 1 > 0xFFFF)
    return Error{"too many icon images"};
  IconGroupParts parts;
  parts.group.assign(file.begin(), file.begin() + kIconHeaderSize);
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t entry = kIconHeaderSize + i * kIconFileEntrySize;
    // Held in 64 bits so that offset + size cannot wrap in the bounds check.
    const std::uint64_t size = LoadU32(file, entry + kEntryBytesAt);
    const std::uint64_t offset = LoadU32(file, entry + kEntryDescriptionSize);
    if (size == 0 || offset + size > file.size())
      return Error{"image " + std::to_string(i) + " lies outside the file"};
    parts.images.push_back(file.subspan(offset, size));
    parts.group.insert(parts.group.end(), file.begin() + entry,
                       file.begin() + entry + kEntryDescriptionSize);
    AppendU16(parts.group, static_cast<std::uint16_t>(firstId + i));
  }
  return parts;
}

Result<std::vector<std::uint16_t>> IconGroupIds(std::span<const std::uint8_t> group) {
  const Result<std::uint16_t> count = DirectoryCount(group, kIconGroupEntrySize, "group");
  if (!count) return Error{count.error};
  std::vector<std::uint16_t> ids;
  for (std::size_t i = 0; i < *count; ++i)
    ids.push_back(
        LoadU16(group, kIconHeaderSize + i * kIconGroupEntrySize + kEntryDescriptionSize));
  return ids;
}

std::vector<std::uint8_t> JoinIconGroup(std::span<const std::uint8_t> group,
                                        const std::vector<std::span<const std::uint8_t>>& images) {
  const Result<std::uint16_t> count = DirectoryCount(group, kIconGroupEntrySize, "group");
  if (!count || images.size() != *count) return {};
  std::vector<std::uint8_t> file(group.begin(), group.begin() + kIconHeaderSize);
  // The first image starts right behind the file's directory, which is larger than the group's: 38
  // for two images.
  std::uint64_t offset = kIconHeaderSize + kIconFileEntrySize * std::uint64_t{*count};
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The group's own size field may disagree with the image it names; the file must not.
    const std::size_t entry = kIconHeaderSize + i * kIconGroupEntrySize;
    file.insert(file.end(), group.begin() + entry, group.begin() + entry + kEntryBytesAt);
    // Bounding the end of the image also bounds its size and offset, so both casts below lose
    // nothing.
    if (offset + images[i].size() > 0xFFFFFFFFu) return {};
    AppendU32(file, static_cast<std::uint32_t>(images[i].size()));
    AppendU32(file, static_cast<std::uint32_t>(offset));
    offset += images[i].size();
  }
  // Has to follow the order in which the loop above handed out the offsets.
  for (const auto image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace imaging
