// How the user's gestures change a list box's selection, per selection mode: moving the caret
// with the keyboard, Space, and clicking or dragging with the mouse. Pure functions of the
// model; the window procedure turns keys and points into rows first (ListBoxLayout).
#pragma once

#include <cstdint>
#include <vector>

#include "win32/controls/ListBoxModel.h"

namespace win32::controls {

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
};

// The caret moves to `target` (a navigation key, or type-ahead). Single selection selects it;
// multiple selection moves only the caret; extended selection selects only it, or with Shift the
// range from the anchor, or with Ctrl moves only the caret. Returns whether the selection
// changed.
bool MoveCaretTo(ListBoxModel& model, int target, Modifiers mods);

// Space: toggles the caret item (multiple; extended with Ctrl), extends from the anchor
// (extended with Shift), or selects the caret item alone.
bool PressSpace(ListBoxModel& model, Modifiers mods);

// A mouse press on a row and the drag that follows it while the button is held.
class DragSelection {
 public:
  bool Begin(ListBoxModel& model, int row, Modifiers mods);
  bool Extend(ListBoxModel& model, int row);

 private:
  enum class Kind : std::uint8_t { Single, CaretOnly, Replace, Merge };
  Kind kind_ = Kind::CaretOnly;
  int end_ = -1;                        // the row the previous drag step reached
  bool mergeState_ = false;             // what Merge gives the range
  std::vector<std::uint8_t> snapshot_;  // Merge: the selection before the press
};

}  // namespace win32::controls
