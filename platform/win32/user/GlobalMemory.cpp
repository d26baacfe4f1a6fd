// GlobalAlloc and friends: blocks of memory named by handles, the currency of the clipboard.
//
// The handles are process-wide, as the platform's are, so one table under a lock serves every
// desktop. A handle is a token, never the block's address: a stale or made-up handle is found
// missing in the table and answered with ERROR_INVALID_HANDLE instead of being dereferenced.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "win32/WinUser.h"

namespace {

// Larger requests are refused outright: no clipboard text comes near it, and asking the
// allocator for absurd sizes only tests its patience.
constexpr SIZE_T kLargestBlock = SIZE_T{1} << 31;

struct Block {
  std::unique_ptr<unsigned char[]> bytes;
  SIZE_T size = 0;
  unsigned locks = 0;
};

struct Table {
  std::mutex lock;
  std::unordered_map<HGLOBAL, Block> blocks;
  std::uintptr_t next = 0;
};

Table& Blocks() {
  static Table* table = new Table;  // reached from exit handlers: never destroyed
  return *table;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > kLargestBlock) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Block block;
  block.bytes.reset(new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes]);
  if (!block.bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block.size = bytes;
  if (flags & GMEM_ZEROINIT) std::memset(block.bytes.get(), 0, bytes == 0 ? 1 : bytes);
  Table& t = Blocks();
  const std::lock_guard guard(t.lock);
  // Tokens count up in steps of 8 from an address no allocation gets, never reused.
  const auto handle = reinterpret_cast<HGLOBAL>(0x7A000000 + (++t.next) * 8);
  t.blocks.emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalLock(HGLOBAL mem) {
  Table& t = Blocks();
  const std::lock_guard guard(t.lock);
  const auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return it->second.bytes.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Table& t = Blocks();
  const std::lock_guard guard(t.lock);
  const auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--it->second.locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  Table& t = Blocks();
  const std::lock_guard guard(t.lock);
  if (t.blocks.erase(mem) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  Table& t = Blocks();
  const std::lock_guard guard(t.lock);
  const auto it = t.blocks.find(mem);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second.size;
}
