#include "win32/controls/ListBoxModel.h"

#include <algorithm>

namespace win32::controls {

namespace {

int ShiftAfterErase(int index, int erased, int countAfter) {
  if (index > erased) --index;
  return std::clamp(index, 0, std::max(countAfter - 1, 0));
}

}  // namespace

ListBoxModel::ListBoxModel(SelectionMode mode, RowHeights::Kind heights, int defaultHeight)
    : mode_(mode), heights_(heights, defaultHeight) {}

void ListBoxModel::SetData(int i, ULONG_PTR data) {
  if (Valid(i)) items_[static_cast<std::size_t>(i)].data = data;
}

int ListBoxModel::Insert(int index, std::string text, ULONG_PTR data, int height) {
  const bool wasEmpty = items_.empty();
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, ListItem{std::move(text), data, false});
  heights_.Insert(index, height);
  if (curSel_ >= index) ++curSel_;
  if (!wasEmpty && caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  return index;
}

bool ListBoxModel::Erase(int index) {
  if (!Valid(index)) return false;
  if (items_[static_cast<std::size_t>(index)].selected) --selectedCount_;
  items_.erase(items_.begin() + index);
  heights_.Erase(index);
  const int count = Count();
  if (curSel_ == index) {
    curSel_ = -1;
  } else if (curSel_ > index) {
    --curSel_;
  }
  caret_ = ShiftAfterErase(caret_, index, count);
  if (anchor_ >= 0) anchor_ = count ? ShiftAfterErase(anchor_, index, count) : -1;
  top_ = ShiftAfterErase(top_, index, count);
  return true;
}

void ListBoxModel::Clear() {
  items_.clear();
  heights_.Clear();
  curSel_ = -1;
  selectedCount_ = 0;
  caret_ = 0;
  anchor_ = -1;
  top_ = 0;
}

int ListBoxModel::Wrap(int start) const {
  return Valid(start) ? start : -1;
}

int ListBoxModel::FindPrefix(int start, std::string_view prefix, const CaseFold& fold) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (fold.StartsWith(items_[static_cast<std::size_t>(i)].text, prefix)) return i;
  }
  return -1;
}

int ListBoxModel::FindExact(int start, std::string_view text, const CaseFold& fold) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (fold.Equal(items_[static_cast<std::size_t>(i)].text, text)) return i;
  }
  return -1;
}

int ListBoxModel::FindData(int start, ULONG_PTR data) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (items_[static_cast<std::size_t>(i)].data == data) return i;
  }
  return -1;
}

int ListBoxModel::SortedPosition(std::string_view text, const CaseFold& fold) const {
  const auto it = std::upper_bound(
      items_.begin(), items_.end(), text,
      [&fold](std::string_view t, const ListItem& item) { return fold.Compare(t, item.text) < 0; });
  return static_cast<int>(it - items_.begin());
}

bool ListBoxModel::IsSelected(int i) const {
  if (!Valid(i)) return false;
  return MultiSelect() ? items_[static_cast<std::size_t>(i)].selected : i == curSel_;
}

int ListBoxModel::SelectedCount() const {
  if (MultiSelect()) return selectedCount_;
  return curSel_ >= 0 ? 1 : 0;
}

bool ListBoxModel::SelectOnly(int i) {
  if (!Valid(i)) i = -1;
  switch (mode_) {
    case SelectionMode::None:
      return false;
    case SelectionMode::Single: {
      const bool changed = curSel_ != i;
      curSel_ = i;
      return changed;
    }
    case SelectionMode::Multiple:
    case SelectionMode::Extended:
      break;
  }
  if (selectedCount_ == (i >= 0 ? 1 : 0) && (i < 0 || items_[static_cast<std::size_t>(i)].selected))
    return false;
  for (ListItem& item : items_) item.selected = false;
  selectedCount_ = 0;
  if (i >= 0) {
    items_[static_cast<std::size_t>(i)].selected = true;
    selectedCount_ = 1;
  }
  return true;
}

bool ListBoxModel::SetSelected(int i, bool on) {
  if (!Valid(i) || mode_ == SelectionMode::None) return false;
  if (!MultiSelect()) {
    if (on) return SelectOnly(i);
    if (curSel_ != i) return false;
    curSel_ = -1;
    return true;
  }
  ListItem& item = items_[static_cast<std::size_t>(i)];
  if (item.selected == on) return false;
  item.selected = on;
  selectedCount_ += on ? 1 : -1;
  return true;
}

bool ListBoxModel::SetRange(int first, int last, bool on) {
  if (!MultiSelect() || items_.empty()) return false;
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  bool changed = false;
  for (int i = first; i <= last; ++i) changed |= SetSelected(i, on);
  return changed;
}

bool ListBoxModel::SelectRangeOnly(int first, int last) {
  if (!MultiSelect() || items_.empty()) return false;
  if (first > last) std::swap(first, last);
  bool changed = false;
  for (int i = 0; i < Count(); ++i) changed |= SetSelected(i, i >= first && i <= last);
  return changed;
}

std::vector<std::uint8_t> ListBoxModel::SelectionSnapshot() const {
  std::vector<std::uint8_t> flags(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) flags[i] = IsSelected(static_cast<int>(i));
  return flags;
}

void ListBoxModel::SetCaret(int i) {
  caret_ = std::clamp(i, 0, std::max(Count() - 1, 0));
}

void ListBoxModel::SetAnchor(int i) {
  anchor_ = Valid(i) ? i : -1;
}

void ListBoxModel::SetTopIndex(int i) {
  top_ = std::clamp(i, 0, std::max(Count() - 1, 0));
}

}  // namespace win32::controls
