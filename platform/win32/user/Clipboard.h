// The desktop's side of the clipboard: what is on it, who has it open and who listens. Internal;
// the API is in win32/WinUser.h.
#pragma once

#include <string>
#include <vector>

#include "win32/WinUser.h"

namespace win32::user {

struct ClipboardEntry {
  UINT format = 0;
  HGLOBAL data = nullptr;  // the clipboard's own: freed when emptied or replaced
  bool synthesized = false;
};

struct ClipboardState {
  ClipboardState() = default;
  ~ClipboardState();
  ClipboardState(const ClipboardState&) = delete;
  ClipboardState& operator=(const ClipboardState&) = delete;

  bool open = false;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  bool changed = false;                 // emptied or set since it was opened
  std::vector<ClipboardEntry> entries;  // in the order set; synthesized ones after
  // The text the host's clipboard held when this desktop last published or adopted it: a
  // different text there means another program has copied since.
  std::string published;
  DWORD sequence = 1;
  std::vector<HWND> listeners;
};

}  // namespace win32::user
