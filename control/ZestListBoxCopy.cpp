// Copying rows: Ctrl+C and Ctrl+Insert put the captions of the selected rows on the clipboard,
// one per line in row order, as a desktop list copies its rows.
#include <vcl/Clipbrd.h>

#include <vector>

#include "control/ZestListBox.h"

// Without a window there is no selection to ask for, so the result is empty. The const_cast is
// there because the messages go through the non-const Perform.
AnsiString TZestListBox::SelectedCaptions() const {
  auto* self = const_cast<TZestListBox*>(this);
  if (!self->HandleAllocated()) return {};
  std::vector<int> rows;
  if (MultiSelect()) {
    const LRESULT count = self->Perform(LB_GETSELCOUNT, 0, 0);
    if (count > 0) {
      rows.resize(static_cast<std::size_t>(count));
      const LRESULT got = self->Perform(LB_GETSELITEMS, static_cast<WPARAM>(count),
                                        reinterpret_cast<LPARAM>(rows.data()));
      // LB_GETSELITEMS returns how many indexes it stored, or LB_ERR; trimming to that keeps
      // unfilled entries from being read as row 0.
      rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
  } else if (const LRESULT row = self->Perform(LB_GETCURSEL, 0, 0); row != LB_ERR) {
    rows.push_back(static_cast<int>(row));
  }
  AnsiString text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) text += '\n';
    text += Items()->Strings(rows[i]);
  }
  return text;
}

void TZestListBox::CopyToClipboard() {
  AnsiString text = SelectedCaptions();
  // Called even when nothing is selected; an empty text then leaves the clipboard's present
  // content alone.
  if (FOnCopy && EventsAllowed()) FOnCopy(this, text);
  if (!text.empty()) Clipboard()->SetAsText(text);
}

void TZestListBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomListBox::KeyDown(Key, Shift);
  if (!FAllowCopy || !Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
  // Shift rules out Insert but not C, so Ctrl+Shift+C copies too.
  const bool copyKey = Key == 'C' || (Key == VK_INSERT && !Shift.Contains(ssShift));
  if (!copyKey) return;
  CopyToClipboard();
  Key = 0;
}
