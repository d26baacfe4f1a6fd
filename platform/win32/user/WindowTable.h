// Window handles: slots with a generation count, so a destroyed window's handle (or one from an
// earlier desktop) never reaches a live window and is never dereferenced.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win32/user/Window.h"

namespace win32::user {

class WindowTable {
 public:
  WindowTable();

  HWND Add(std::shared_ptr<Window> window);
  // Null for null, stale or foreign handles. Inline: nearly every window call makes one.
  Window* Find(HWND hwnd) const {
    const Slot* s = Lookup(hwnd);
    return s ? s->window.get() : nullptr;
  }
  // Keeps the record alive across calls that may destroy the window; check `destroyed` after.
  std::shared_ptr<Window> Share(HWND hwnd) const;
  void Remove(HWND hwnd);
  std::size_t LiveCount() const;

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::shared_ptr<Window> window;
  };
  // A handle is the slot number + 1 in its low half and the slot's generation in its high half.
  const Slot* Lookup(HWND hwnd) const {
    const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd));
    const std::uint64_t slot = value & 0xFFFFFFFFu;
    const auto generation = static_cast<std::uint32_t>(value >> 32);
    if (slot == 0 || slot > slots_.size()) return nullptr;
    const Slot& s = slots_[slot - 1];
    return s.generation == generation && s.window ? &s : nullptr;
  }

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint32_t firstGeneration_ = 1;
};

}  // namespace win32::user
