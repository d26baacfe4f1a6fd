/*
 * Hands out window handles and retires them. Add fills a freed slot or appends a new one and
 * writes the handle into the record. Share resolves that handle until Remove advances the slot's
 * generation; from then on the old handle does not match, even when the slot is filled again.
 */
#include "win32/user/WindowTable.h"

#include <atomic>

namespace win32::user {

namespace {

constexpr std::uint32_t kGenerationMask = 0x7FFFFFFF;

// Each table starts its generations elsewhere, so handles kept from an earlier desktop are
// stale in the next one instead of naming its first windows.
std::uint32_t NextTableSeed() {
  static std::atomic<std::uint32_t> tables{0};
  // The first table starts at 0x10000, the second at 0x20000; a result of 0 is replaced by 1.
  const std::uint32_t seed = ((tables.fetch_add(1) + 1) * 0x10000u) & kGenerationMask;
  return seed == 0 ? 1 : seed;
}

}  // namespace

WindowTable::WindowTable() : firstGeneration_(NextTableSeed()) {}

HWND WindowTable::Add(std::shared_ptr<Window> window) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{firstGeneration_, nullptr});
  }
  Slot& s = slots_[slot];
  s.window = std::move(window);
  const std::uint64_t value = (std::uint64_t{s.generation} << 32) | (std::uint64_t{slot} + 1);
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  s.window->handle = hwnd;
  return hwnd;
}

std::shared_ptr<Window> WindowTable::Share(HWND hwnd) const {
  const Slot* s = Lookup(hwnd);
  return s ? s->window : nullptr;
}

void WindowTable::Remove(HWND hwnd) {
  const Slot* found = Lookup(hwnd);
  if (!found) return;
  Slot& s = slots_[static_cast<std::size_t>(found - slots_.data())];
  // Set before the table lets go of the record: code still holding a pointer from Share learns
  // from it that the window is gone.
  s.window->destroyed = true;
  s.window.reset();
  s.generation = (s.generation + 1) & kGenerationMask;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(static_cast<std::uint32_t>(found - slots_.data()));
}

std::size_t WindowTable::LiveCount() const {
  std::size_t n = 0;
  for (const Slot& s : slots_)
    if (s.window) ++n;
  return n;
}

}  // namespace win32::user
