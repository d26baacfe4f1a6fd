#include "win32/controls/RowHeights.h"

#include <algorithm>

namespace win32::controls {

namespace {

int LowBit(int i) {
  return i & -i;
}

}  // namespace

RowHeights::RowHeights(Kind kind, int defaultHeight)
    : kind_(kind), default_(std::max(defaultHeight, 0)) {
  tree_.push_back(0);
}

void RowHeights::SetDefaultHeight(int height) {
  default_ = std::max(height, 0);
}

int RowHeights::Height(int row) const {
  if (!Valid(row)) return 0;
  return kind_ == Kind::Uniform ? default_ : heights_[static_cast<std::size_t>(row)];
}

void RowHeights::Set(int row, int height) {
  if (kind_ != Kind::Variable || !Valid(row)) return;
  height = std::max(height, 0);
  const int delta = height - heights_[static_cast<std::size_t>(row)];
  heights_[static_cast<std::size_t>(row)] = height;
  for (int j = row + 1; j <= built_; j += LowBit(j)) tree_[static_cast<std::size_t>(j)] += delta;
}

void RowHeights::Insert(int row, int height) {
  row = std::clamp(row, 0, count_);
  ++count_;
  if (kind_ == Kind::Uniform) return;
  heights_.insert(heights_.begin() + row, std::max(height, 0));
  tree_.push_back(0);
  // Nodes up to `row` cover only rows before it and stay valid.
  built_ = std::min(built_, row);
}

void RowHeights::Erase(int row) {
  if (!Valid(row)) return;
  --count_;
  if (kind_ == Kind::Uniform) return;
  heights_.erase(heights_.begin() + row);
  tree_.pop_back();
  built_ = std::min(built_, row);
}

void RowHeights::Clear() {
  count_ = 0;
  heights_.clear();
  tree_.assign(1, 0);
  built_ = 0;
}

void RowHeights::Extend(int nodes) const {
  // Node j sums rows [j - lowbit(j), j): its own row plus its children j-1, j-2, j-4, ...
  for (int j = built_ + 1; j <= nodes; ++j) {
    std::int64_t sum = heights_[static_cast<std::size_t>(j - 1)];
    for (int step = 1; step < LowBit(j); step <<= 1)
      sum += tree_[static_cast<std::size_t>(j - step)];
    tree_[static_cast<std::size_t>(j)] = sum;
  }
  built_ = std::max(built_, nodes);
}

std::int64_t RowHeights::Top(int row) const {
  row = std::clamp(row, 0, count_);
  if (kind_ == Kind::Uniform) return static_cast<std::int64_t>(row) * default_;
  Extend(row);
  std::int64_t sum = 0;
  for (int j = row; j > 0; j -= LowBit(j)) sum += tree_[static_cast<std::size_t>(j)];
  return sum;
}

int RowHeights::RowAt(std::int64_t y) const {
  if (y < 0 || y >= Total()) return -1;
  if (kind_ == Kind::Uniform) return static_cast<int>(y / default_);
  Extend(count_);
  int pos = 0;
  int step = 1;
  while (step * 2 <= count_) step *= 2;
  for (; step > 0; step >>= 1) {
    const int next = pos + step;
    if (next <= count_ && tree_[static_cast<std::size_t>(next)] <= y) {
      pos = next;
      y -= tree_[static_cast<std::size_t>(next)];
    }
  }
  return pos;
}

}  // namespace win32::controls
