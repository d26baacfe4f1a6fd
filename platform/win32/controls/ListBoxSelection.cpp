/*
 * Turns caret moves, Space and mouse drags into calls on a ListBoxModel, branching on its
 * selection mode; caret, anchor and selected rows live in the model. A drag adds state of its own:
 * Begin fixes the kind of drag from the mode and the modifiers, and Extend applies that kind to
 * each further row, so Begin has to come first. The results tell whether the selection changed,
 * not whether the caret moved.
 */
#include "win32/controls/ListBoxSelection.h"

#include <algorithm>

namespace win32::controls {

namespace {

// The anchor of a Shift gesture: the recorded one, or the caret when there is none yet.
int AnchorOrCaret(ListBoxModel& model) {
  // Writing the caret back as the anchor keeps later Shift steps measuring from the same row while
  // the caret moves on.
  if (!model.Valid(model.Anchor())) model.SetAnchor(model.Caret());
  return model.Anchor();
}

// Caret, anchor and a lone selection on `row`.
bool SelectAlone(ListBoxModel& model, int row) {
  const bool changed = model.SelectOnly(row);
  model.SetCaret(row);
  model.SetAnchor(row);
  return changed;
}

// The row becomes the anchor whichever way it flips, so a later Ctrl+Shift range copies the state
// left here, selected or not.
bool Toggle(ListBoxModel& model, int row) {
  const bool changed = model.SetSelected(row, !model.IsSelected(row));
  model.SetCaret(row);
  model.SetAnchor(row);
  return changed;
}

}  // namespace

bool MoveCaretTo(ListBoxModel& model, int target, Modifiers mods) {
  if (!model.Valid(target)) return false;
  switch (model.Mode()) {
    case SelectionMode::Single:
      return SelectAlone(model, target);
    case SelectionMode::None:
    case SelectionMode::Multiple:
      model.SetCaret(target);
      return false;
    case SelectionMode::Extended:
      break;
  }
  if (mods.shift) {
    const int anchor = AnchorOrCaret(model);
    // Ctrl gives the range the anchor's own state, so an unselected anchor clears rows. The anchor
    // stays put for the next Shift step; only the caret follows the target.
    const bool changed = mods.ctrl ? model.SetRange(anchor, target, model.IsSelected(anchor))
                                   : model.SelectRangeOnly(anchor, target);
    model.SetCaret(target);
    return changed;
  }
  if (mods.ctrl) {
    model.SetCaret(target);
    return false;
  }
  return SelectAlone(model, target);
}

bool PressSpace(ListBoxModel& model, Modifiers mods) {
  const int caret = model.Caret();
  if (!model.Valid(caret)) return false;
  switch (model.Mode()) {
    case SelectionMode::None:
      return false;
    case SelectionMode::Single:
      return model.SelectOnly(caret);
    case SelectionMode::Multiple:
      return Toggle(model, caret);
    case SelectionMode::Extended:
      break;
  }
  // Ctrl with Shift goes this way too, since Shift is tested first.
  if (mods.shift) return MoveCaretTo(model, caret, mods);
  if (mods.ctrl) return Toggle(model, caret);
  return SelectAlone(model, caret);
}

bool DragSelection::Begin(ListBoxModel& model, int row, Modifiers mods) {
  snapshot_.clear();
  end_ = row;
  if (!model.Valid(row)) {
    // After a press off the rows, later drag steps move just the caret, whatever the mode.
    kind_ = Kind::CaretOnly;
    return false;
  }
  switch (model.Mode()) {
    case SelectionMode::None:
      kind_ = Kind::CaretOnly;
      model.SetCaret(row);
      return false;
    case SelectionMode::Single:
      kind_ = Kind::Single;
      return SelectAlone(model, row);
    case SelectionMode::Multiple:
      kind_ = Kind::CaretOnly;
      return Toggle(model, row);
    case SelectionMode::Extended:
      break;
  }
  if (!mods.ctrl) {
    kind_ = Kind::Replace;
    if (!mods.shift) return SelectAlone(model, row);
    const bool changed = model.SelectRangeOnly(AnchorOrCaret(model), row);
    model.SetCaret(row);
    return changed;
  }
  // Ctrl keeps the rest of the selection: the dragged range takes one state, rows the drag
  // leaves again get back what they had before the press.
  kind_ = Kind::Merge;
  bool changed = false;
  if (mods.shift) {
    const int anchor = AnchorOrCaret(model);
    // Taken before SetRange, or rows the drag leaves again would get back the range's state
    // instead of their own.
    snapshot_ = model.SelectionSnapshot();
    mergeState_ = model.IsSelected(anchor);
    changed = model.SetRange(anchor, row, mergeState_);
    model.SetCaret(row);
  } else {
    changed = Toggle(model, row);
    snapshot_ = model.SelectionSnapshot();
    mergeState_ = model.IsSelected(row);
  }
  return changed;
}

bool DragSelection::Extend(ListBoxModel& model, int row) {
  if (!model.Valid(row)) return false;
  bool changed = false;
  switch (kind_) {
    case Kind::CaretOnly:
      model.SetCaret(row);
      break;
    case Kind::Single:
      changed = SelectAlone(model, row);
      break;
    case Kind::Replace:
      changed = model.SelectRangeOnly(AnchorOrCaret(model), row);
      model.SetCaret(row);
      break;
    case Kind::Merge: {
      const int anchor = AnchorOrCaret(model);
      // Spans the old and the new range together: with anchor 2, previous end 6 and row 4, rows 2
      // to 4 take mergeState_ while 5 and 6 return to the snapshot.
      const int lo = std::min({anchor, end_, row});
      const int hi = std::min(std::max({anchor, end_, row}), model.Count() - 1);
      const int first = std::min(anchor, row);
      const int last = std::max(anchor, row);
      for (int i = std::max(lo, 0); i <= hi; ++i) {
        const bool inRange = i >= first && i <= last;
        // Rows past the snapshot's end count as unselected before the press.
        const bool before = static_cast<std::size_t>(i) < snapshot_.size() &&
                            snapshot_[static_cast<std::size_t>(i)];
        changed |= model.SetSelected(i, inRange ? mergeState_ : before);
      }
      model.SetCaret(row);
      break;
    }
  }
  end_ = row;
  return changed;
}

}  // namespace win32::controls
