/*
 * Converts between whole icon files and the resource table's form, one group directory plus
 * separately numbered images. Registration splits a file, stores the directory it built and enters
 * the images under consecutive ids; the reverse path reads the ids from a group, looks up each
 * image and joins them again.
 */
#include "win32/res/IconGroups.h"

#include <deque>
#include <span>

#include "imaging/IconDirectory.h"
#include "win32/res/ResourceTable.h"

namespace {

std::span<const std::uint8_t> Bytes(LPCSTR name, LPCSTR type) {
  const BYTE* data = nullptr;
  DWORD size = 0;
  if (!ResourceEntryData(FindResourceEntry(type, name), data, size)) return {};
  return {data, size};
}

// The group directories made at registration: resources are never copied, so these live as long
// as the program, as the embedded files do.
std::deque<std::vector<std::uint8_t>>& GroupDirectories() {
  // Adding or removing at the end of a deque leaves the other elements in place, so registered
  // directory pointers stay valid.
  static std::deque<std::vector<std::uint8_t>> groups;
  return groups;
}

}  // namespace

// `nextId` moves only on success: starting at 5, three images take 5, 6 and 7 and leave it at 8.
BOOL RegisterIconFile(LPCSTR name, const void* data, DWORD size, WORD& nextId) {
  if (!data) return FALSE;
  auto parts = imaging::SplitIconFile({static_cast<const std::uint8_t*>(data), size}, nextId);
  if (!parts) return FALSE;
  // All or nothing: a program must not find half an icon.
  for (std::size_t i = 0; i < parts->images.size(); ++i)
    if (FindResourceEntry(RT_ICON, MAKEINTRESOURCEA(static_cast<WORD>(nextId + i)))) return FALSE;
  // Stored before registering because the table keeps a pointer to these bytes; the entry is
  // dropped again if registration fails.
  std::vector<std::uint8_t>& group = GroupDirectories().emplace_back(std::move(parts->group));
  if (!RegisterResource(RT_GROUP_ICON, name, group.data(), static_cast<DWORD>(group.size()))) {
    GroupDirectories().pop_back();
    return FALSE;
  }
  for (const std::span<const std::uint8_t> image : parts->images) {
    RegisterResource(RT_ICON, MAKEINTRESOURCEA(nextId), image.data(),
                     static_cast<DWORD>(image.size()));
    ++nextId;
  }
  return TRUE;
}

std::vector<BYTE> IconFileFromGroup(LPCSTR name) {
  const auto ids = imaging::IconGroupIds(Bytes(name, RT_GROUP_ICON));
  if (!ids) return {};
  std::vector<std::span<const std::uint8_t>> images;
  for (const std::uint16_t id : *ids) {
    const std::span<const std::uint8_t> image = Bytes(MAKEINTRESOURCEA(id), RT_ICON);
    // One missing image makes the whole result empty, never a partial icon.
    if (image.empty()) return {};
    images.push_back(image);
  }
  return imaging::JoinIconGroup(Bytes(name, RT_GROUP_ICON), images);
}
