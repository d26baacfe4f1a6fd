/*
 * Keeps the items in parallel arrays indexed by item number, so an insertion or deletion has to
 * change those in use alike. Texts differ: a new one goes to the end of the character block
 * wherever its item goes, and starts_ finds it, so the block need not follow the item order.
 * Erased texts can stay behind, counted as dead characters, until CompactTexts copies the live
 * ones together. Selection has two forms: curSel_ in single mode, and flags with a running count
 * in the multiple modes.
 */
#include "win32/controls/ListBoxModel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace win32::controls {

namespace {

// An index equal to `erased` stays and so names the item that moved into its place. If that was
// the last item it falls back by one: index 4 with 4 items left becomes 3. An empty box gives 0.
int ShiftAfterErase(int index, int erased, int countAfter) {
  if (index > erased) --index;
  return std::clamp(index, 0, std::max(countAfter - 1, 0));
}

// Texts are addressed by 32-bit offsets: four gigabytes of text in one list box is the limit.
constexpr std::size_t kMaxChars = std::numeric_limits<std::uint32_t>::max();

}  // namespace

ListBoxModel::ListBoxModel(SelectionMode mode, RowHeights::Kind heights, int defaultHeight)
    : mode_(mode), heights_(heights, defaultHeight) {}

// No length is stored; it is found by scanning to the NUL, so the cost grows with the text.
std::string_view ListBoxModel::Text(int i) const {
  return CText(i);
}

void ListBoxModel::SetData(int i, ULONG_PTR data) {
  if (!Valid(i)) return;
  if (data_.empty()) {
    // Storing 0 needs no array; the first other value creates it, with 0 for each item.
    if (data == 0) return;
    data_.assign(starts_.size(), 0);
  }
  data_[static_cast<std::size_t>(i)] = data;
}

bool ListBoxModel::Reserve(std::size_t items, std::size_t textBytes) {
  const std::size_t chars = chars_.size() - deadChars_;
  const auto maxItems = static_cast<std::size_t>(std::numeric_limits<int>::max() - Count());
  // Each subtraction follows the check that keeps it from wrapping below zero. Dead characters are
  // left out because they are dropped before reserving, and `items` is counted among the
  // characters for the closing NULs.
  if (items > maxItems || textBytes > kMaxChars - chars || items > kMaxChars - chars - textBytes)
    return false;
  if (deadChars_ > 0) CompactTexts();
  try {
    starts_.reserve(starts_.size() + items);
    chars_.reserve(chars_.size() + textBytes + items);  // each text ends in a NUL
    if (!data_.empty()) data_.reserve(data_.size() + items);
    if (MultiSelect()) selected_.reserve(selected_.size() + items);
    heights_.Reserve(items);
  } catch (const std::bad_alloc&) {
    return false;  // nothing was added; later insertions grow as they go
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

int ListBoxModel::Insert(int index, std::string_view text, ULONG_PTR data, int height) {
  // A text stops at its first NUL, as a C string does.
  text = text.substr(0, text.find('\0'));
  // Dead characters are reclaimed here only when the block has no addresses left for the text and
  // its NUL.
  if (text.size() + 1 > kMaxChars - chars_.size()) {
    CompactTexts();
    if (text.size() + 1 > kMaxChars - chars_.size()) return -1;
  }
  // All or nothing: every array that grows gets its room first, so that an allocation that
  // fails (std::bad_alloc, for the caller to report) leaves the box exactly as it was; the
  // inserts below then allocate nothing.
  const bool withData = !data_.empty() || data != 0;
  zest::GrowForOneMore(starts_);
  if (chars_.capacity() - chars_.size() < text.size() + 1)
    chars_.reserve(std::max(chars_.size() + text.size() + 1, chars_.size() * 2));
  if (withData) {
    if (data_.empty())
      data_.reserve(starts_.size() + 1);
    else
      zest::GrowForOneMore(data_);
  }
  if (MultiSelect()) zest::GrowForOneMore(selected_);
  heights_.MakeRoomForOne();

  // An empty box has its caret at 0 with no item there, so the first item must not push it to 1.
  const bool wasEmpty = starts_.empty();
  index = std::clamp(index, 0, Count());
  const bool appending = index == Count();
  // A list is filled by appending, a million items at a time: the text goes in with one copy
  // into the room made above, and the arrays grow at their ends without the general insert.
  const auto start = static_cast<std::uint32_t>(chars_.size());
  chars_.resize(chars_.size() + text.size() + 1);
  if (!text.empty()) std::memcpy(chars_.data() + start, text.data(), text.size());
  chars_.back() = '\0';
  if (appending)
    starts_.push_back(start);
  else
    starts_.insert(starts_.begin() + index, start);
  if (withData) {
    // starts_ already holds the new item, so the older ones number one less.
    if (data_.empty()) data_.assign(starts_.size() - 1, 0);
    if (appending)
      data_.push_back(data);
    else
      data_.insert(data_.begin() + index, data);
  }
  if (MultiSelect()) selected_.insert(selected_.begin() + index, 0);
  heights_.Insert(index, height);
  // Items from `index` on moved down by one, and these marks follow them; an unset -1 stays. top_
  // keeps its number.
  if (curSel_ >= index) ++curSel_;
  if (!wasEmpty && caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  return index;
}

bool ListBoxModel::Erase(int index) {
  if (!Valid(index)) return false;
  // The flag has to be read before it is removed, or selectedCount_ would no longer match the
  // flags.
  if (MultiSelect()) {
    if (Selected(index)) --selectedCount_;
    selected_.erase(selected_.begin() + index);
  }
  // The text last added is given back at once (an insert undone); any other is compacted away
  // later. Either way nothing is allocated here.
  const std::size_t start = starts_[static_cast<std::size_t>(index)];
  const std::size_t length = Text(index).size() + 1;
  if (start + length == chars_.size())
    chars_.resize(start);
  else
    deadChars_ += length;
  starts_.erase(starts_.begin() + index);
  if (!data_.empty()) data_.erase(data_.begin() + index);
  // Has to come after the item left starts_, because CompactTexts copies each text that starts_
  // names. The two bounds keep copying rare: 5000 dead characters out of 8000 trigger it, 5000 out
  // of 12000 do not.
  if (deadChars_ > 4096 && deadChars_ > chars_.size() / 2) {
    try {
      CompactTexts();
    } catch (const std::bad_alloc&) {
      // Compacting only saves memory: without the memory for it, the dead texts stay a while.
    }
  }
  heights_.Erase(index);
  const int count = Count();
  // The selection does not pass to a neighbour, while caret, anchor and top row below do.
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

void ListBoxModel::CompactTexts() {
  if (deadChars_ == 0) return;
  zest::HugePageVector<char> live;
  // Reserves the whole live size before starts_ is touched. If this fails the model is unchanged,
  // and the copying below needs no further memory that could fail halfway.
  live.reserve(chars_.size() - deadChars_);
  for (std::uint32_t& start : starts_) {
    const std::size_t length = std::strlen(chars_.data() + start) + 1;
    const auto moved = static_cast<std::uint32_t>(live.size());
    live.insert(live.end(), chars_.begin() + start, chars_.begin() + start + length);
    start = moved;
  }
  chars_ = std::move(live);
  deadChars_ = 0;
}

// The arrays are emptied before ReleaseStorage is called, because that does nothing while there
// are items.
void ListBoxModel::Clear(Storage storage) {
  chars_.clear();
  starts_.clear();
  data_.clear();
  selected_.clear();
  heights_.Clear();
  // The storage goes too unless kept: a list box emptied for good gives its memory back.
  if (storage == Storage::Release) ReleaseStorage();
  deadChars_ = 0;
  curSel_ = -1;
  selectedCount_ = 0;
  caret_ = 0;
  anchor_ = -1;
  top_ = 0;
}

void ListBoxModel::ReleaseStorage() {
  if (Count() > 0) return;
  // Swapping with an empty temporary gives the memory back; clear() alone would keep the capacity.
  decltype(chars_)().swap(chars_);
  decltype(starts_)().swap(starts_);
  decltype(data_)().swap(data_);
  decltype(selected_)().swap(selected_);
  heights_.ReleaseStorage();
}

// The searches begin one past this value and take the remainder by the count, so `start` itself
// comes last: 5 items and start 3 give 4, 0, 1, 2, 3. With -1 the order is 0 to 4.
int ListBoxModel::Wrap(int start) const {
  return Valid(start) ? start : -1;
}

int ListBoxModel::FindPrefix(int start, std::string_view prefix, const CaseFold& fold) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (fold.StartsWith(Text(i), prefix)) return i;
  }
  return -1;
}

int ListBoxModel::FindExact(int start, std::string_view text, const CaseFold& fold) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (fold.Equal(Text(i), text)) return i;
  }
  return -1;
}

int ListBoxModel::FindData(int start, ULONG_PTR data) const {
  const int n = Count();
  start = Wrap(start);
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    // Looking for 0 also works while there is no data array, since Data then answers 0.
    if (Data(i) == data) return i;
  }
  return -1;
}

// Binary search for the first item that sorts after `text`; the items must already be in the order
// of the same `fold`. For b among a, b, b, c, item 2 is not greater, so `first` becomes 3; item 3
// is greater, so 3 is returned and the new b follows its equals.
int ListBoxModel::SortedPosition(std::string_view text, const CaseFold& fold) const {
  int first = 0;
  int count = Count();
  while (count > 0) {
    const int half = count / 2;
    if (fold.Compare(text, Text(first + half)) < 0) {
      count = half;
    } else {
      first += half + 1;
      count -= half + 1;
    }
  }
  return first;
}

bool ListBoxModel::IsSelected(int i) const {
  if (!Valid(i)) return false;
  return MultiSelect() ? Selected(i) : i == curSel_;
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
  // The selection is already as asked when the count matches and the wanted item, if there is one,
  // is selected. This spares rewriting the flags and reports no change.
  if (selectedCount_ == (i >= 0 ? 1 : 0) && (i < 0 || Selected(i))) return false;
  std::fill(selected_.begin(), selected_.end(), std::uint8_t{0});
  selectedCount_ = 0;
  if (i >= 0) {
    selected_[static_cast<std::size_t>(i)] = 1;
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
  // Leaving here when the flag already matches keeps selectedCount_ exact.
  if (Selected(i) == on) return false;
  selected_[static_cast<std::size_t>(i)] = on ? 1 : 0;
  selectedCount_ += on ? 1 : -1;
  return true;
}

bool ListBoxModel::SetRange(int first, int last, bool on) {
  if (!MultiSelect() || starts_.empty()) return false;
  if (first > last) std::swap(first, last);
  // A range of 7 to 2 in a box of 5 items has been swapped to 2 to 7 and now becomes 2 to 4.
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  bool changed = false;
  for (int i = first; i <= last; ++i) changed |= SetSelected(i, on);
  return changed;
}

bool ListBoxModel::SelectRangeOnly(int first, int last) {
  if (!MultiSelect() || starts_.empty()) return false;
  if (first > last) std::swap(first, last);
  bool changed = false;
  // The bounds need no clamping, as only existing items are visited; a range outside them clears
  // the selection. The |= makes the call for each item, where || would stop at the first change.
  for (int i = 0; i < Count(); ++i) changed |= SetSelected(i, i >= first && i <= last);
  return changed;
}

std::vector<std::uint8_t> ListBoxModel::SelectionSnapshot() const {
  std::vector<std::uint8_t> flags(starts_.size());
  // IsSelected covers both forms of selection, so single mode gives at most one set flag.
  for (std::size_t i = 0; i < starts_.size(); ++i) flags[i] = IsSelected(static_cast<int>(i));
  return flags;
}

void ListBoxModel::SetCaret(int i) {
  caret_ = std::clamp(i, 0, std::max(Count() - 1, 0));
}

void ListBoxModel::SetAnchor(int i) {
  anchor_ = Valid(i) ? i : -1;
}

void ListBoxModel::SetTopIndex(int i) {
  // Limits the index to existing items only. How far the view may scroll depends on the client
  // height, which the model does not hold.
  top_ = std::clamp(i, 0, std::max(Count() - 1, 0));
}

}  // namespace win32::controls
