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
  Window* Find(HWND hwnd) const;  // null for null, stale or foreign handles
  // Keeps the record alive across calls that may destroy the window; check `destroyed` after.
  std::shared_ptr<Window> Share(HWND hwnd) const;
  void Remove(HWND hwnd);
  std::size_t LiveCount() const;

 private:
  struct Slot {
    std::uint32_t generation = 0;
    std::shared_ptr<Window> window;
  };
  const Slot* Lookup(HWND hwnd) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::uint32_t firstGeneration_ = 1;
};

}  // namespace win32::user
