// What a list box holds, without any window: its items (text, item data, height), which of
// them are selected, the caret (focus) item, the anchor of extended selections and the top
// item. A list may hold millions of items, so each costs little: the texts sit one after the
// other in one block of characters, item data and selection flags take room only in the boxes
// that use them. Indices shift with insertions and deletions the way a user expects: a selected or
// focused item stays selected or focused when rows are added or removed around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/HugePages.h"

#include "win32/WinDef.h"
#include "win32/controls/CaseFold.h"
#include "win32/controls/RowHeights.h"

namespace win32::controls {

enum class SelectionMode : std::uint8_t {
  None,      // LBS_NOSEL: items are shown but never selected
  Single,    // at most one selected item
  Multiple,  // LBS_MULTIPLESEL: clicks and Space toggle items
  Extended,  // LBS_EXTENDEDSEL: Shift and Ctrl build ranges
};

// One item as the model answers it; the text points into the model and stays valid until the
// next change of the items.
struct ListItem {
  std::string_view text;
  ULONG_PTR data = 0;
  bool selected = false;  // multiple-selection modes only
};

class ListBoxModel {
 public:
  ListBoxModel(SelectionMode mode, RowHeights::Kind heights, int defaultHeight);

  SelectionMode Mode() const { return mode_; }
  bool MultiSelect() const {
    return mode_ == SelectionMode::Multiple || mode_ == SelectionMode::Extended;
  }

  int Count() const { return static_cast<int>(starts_.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  ListItem Item(int i) const { return {Text(i), Data(i), IsSelected(i)}; }
  std::string_view Text(int i) const;
  const char* CText(int i) const { return chars_.data() + starts_[static_cast<std::size_t>(i)]; }
  ULONG_PTR Data(int i) const { return data_.empty() ? 0 : data_[static_cast<std::size_t>(i)]; }
  void SetData(int i, ULONG_PTR data);
  // False while every item's data is 0 (the model then keeps none).
  bool HasData() const { return !data_.empty(); }

  RowHeights& Heights() { return heights_; }
  const RowHeights& Heights() const { return heights_; }

  // Makes room for `items` more items with `textBytes` more characters in all, so that adding
  // them allocates nothing more. False when that much does not fit.
  bool Reserve(std::size_t items, std::size_t textBytes);
  // Inserts before `index` (clamped to [0, Count()]); returns the index used, or -1 when the
  // texts would outgrow what the model can address. All or nothing: when it returns -1 or throws
  // std::bad_alloc, nothing has changed.
  int Insert(int index, std::string_view text, ULONG_PTR data, int height);
  bool Erase(int index);
  // Storage::Keep leaves the arrays' storage for the items that come next (see ListBox's
  // LB_RESETCONTENT); ReleaseStorage gives back what an empty model kept.
  enum class Storage { Release, Keep };
  void Clear(Storage storage = Storage::Release);
  void ReleaseStorage();

  // Searches start after `start` and wrap around to it; start -1 (or any index that does not
  // exist) searches everything from the top. -1 when nothing matches.
  int FindPrefix(int start, std::string_view prefix, const CaseFold& fold) const;
  int FindExact(int start, std::string_view text, const CaseFold& fold) const;
  int FindData(int start, ULONG_PTR data) const;
  // Where a sorted box inserts `text`: after every item that sorts before it or equal to it.
  int SortedPosition(std::string_view text, const CaseFold& fold) const;

  // Selection. Each change reports whether any item's state changed.
  bool IsSelected(int i) const;
  int CurSel() const { return curSel_; }  // single selection: the selected item or -1
  int SelectedCount() const;
  bool SelectOnly(int i);  // -1 or an invalid index clears everything
  bool SetSelected(int i, bool on);
  bool SetRange(int first, int last, bool on);          // inclusive, either order, clamped
  bool SelectRangeOnly(int first, int last);            // exactly that range (multiple modes)
  std::vector<std::uint8_t> SelectionSnapshot() const;  // one flag per item

  // The caret is always a valid index while the box has items, 0 while it is empty.
  int Caret() const { return caret_; }
  void SetCaret(int i);
  int Anchor() const { return anchor_; }  // -1 until set
  void SetAnchor(int i);
  int TopIndex() const { return top_; }
  void SetTopIndex(int i);  // clamped to the items

 private:
  int Wrap(int start) const;
  bool Selected(int i) const { return selected_[static_cast<std::size_t>(i)] != 0; }
  // Drops the texts of erased items once they take more room than the live ones.
  void CompactTexts();

  SelectionMode mode_;
  // A box may hold a million items: its arrays take huge pages once they reach a megabyte.
  zest::HugePageVector<char> chars_;            // every text, each ended by a NUL
  zest::HugePageVector<std::uint32_t> starts_;  // where each item's text starts in chars_
  std::size_t deadChars_ = 0;                   // characters of erased items still in chars_
  zest::HugePageVector<ULONG_PTR> data_;        // empty while every item's data is 0
  zest::HugePageVector<std::uint8_t>
      selected_;  // one flag per item in the multiple modes, else empty
  RowHeights heights_;
  int curSel_ = -1;
  int selectedCount_ = 0;  // multiple modes
  int caret_ = 0;
  int anchor_ = -1;
  int top_ = 0;
};

}  // namespace win32::controls
