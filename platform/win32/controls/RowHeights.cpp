/*
 * Stores row heights and converts between rows and pixel offsets. A uniform list multiplies or
 * divides by one height; a variable list combines block sums from a Fenwick tree with a scan
 * inside one block. Insert and Erase lower built_ through Stale, and Top and RowAt call Extend to
 * recompute the nodes they need before reading them. These const queries therefore write shared
 * state, so threads querying one object need a lock.
 */
#include "win32/controls/RowHeights.h"

#include <algorithm>

namespace win32::controls {

namespace {

// Lowest set bit, the number of blocks a node covers: node 12 gives 4 and sums blocks 8 to 11. It
// is 0 for 0, so upward walks must start at 1 or higher.
int LowBit(int i) {
  return i & -i;
}

std::uint16_t Stored(int height) {
  return static_cast<std::uint16_t>(std::clamp(height, 0, 0xFFFF));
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
  const std::uint16_t stored = Stored(height);
  // Taken from the clamped value, so that the tree keeps matching heights_.
  const int delta = stored - heights_[static_cast<std::size_t>(row)];
  heights_[static_cast<std::size_t>(row)] = stored;
  // Row 130 is in block 2, so nodes 3, 4, 8 and so on change. Nodes past built_ are skipped
  // because Extend computes them from heights_ later.
  for (int j = row / kBlock + 1; j <= built_; j += LowBit(j))
    tree_[static_cast<std::size_t>(j)] += delta;
}

// One tree node per started block of rows: node b + 1 belongs to rows [b * 64, b * 64 + 64).
void RowHeights::Insert(int row, int height) {
  row = std::clamp(row, 0, count_);
  ++count_;
  if (kind_ == Kind::Uniform) return;
  if (row == count_ - 1)
    heights_.push_back(Stored(height));  // appending, as a list is filled
  else
    heights_.insert(heights_.begin() + row, Stored(height));
  // True when the new row count opens a block, as 64 to 65 does; the 0 is a placeholder until
  // Extend fills it.
  if ((count_ - 1) % kBlock == 0) tree_.push_back(0);
  // Nodes before `row`'s block cover only rows before it and stay valid.
  Stale(row);
}

void RowHeights::Erase(int row) {
  if (!Valid(row)) return;
  --count_;
  if (kind_ == Kind::Uniform) return;
  heights_.erase(heights_.begin() + row);
  // Going from 65 rows to 64 empties the last block. Stale then keeps built_ within the shortened
  // tree.
  if (count_ % kBlock == 0) tree_.pop_back();
  Stale(row);
}

void RowHeights::Clear() {
  count_ = 0;
  heights_.clear();
  tree_.assign(1, 0);
  built_ = 0;
}

void RowHeights::ReleaseStorage() {
  if (count_ > 0) return;
  decltype(heights_)().swap(heights_);
  decltype(tree_)(1, 0).swap(tree_);
}

void RowHeights::MakeRoomForOne() {
  if (kind_ != Kind::Variable) return;
  zest::GrowForOneMore(heights_);
  // Same condition under which Insert appends a node.
  if (count_ % kBlock == 0) zest::GrowForOneMore(tree_);
}

void RowHeights::Reserve(std::size_t rows) {
  if (kind_ != Kind::Variable) return;
  heights_.reserve(heights_.size() + rows);
  tree_.reserve(tree_.size() + rows / kBlock + 1);
}

std::int64_t RowHeights::BlockSum(int block) const {
  const auto first = heights_.begin() + static_cast<std::ptrdiff_t>(block) * kBlock;
  const auto last = heights_.begin() + std::min(count_, (block + 1) * kBlock);
  std::int64_t sum = 0;
  for (auto it = first; it < last; ++it) sum += *it;
  return sum;
}

void RowHeights::Extend(int nodes) const {
  // Node j sums rows [j - lowbit(j), j): its own row plus its children j-1, j-2, j-4, ...
  for (int j = built_ + 1; j <= nodes; ++j) {
    // Node 4 is block 3 plus nodes 3 and 2. Children have lower indices, so ascending order finds
    // them ready.
    std::int64_t sum = BlockSum(j - 1);
    for (int step = 1; step < LowBit(j); step <<= 1)
      sum += tree_[static_cast<std::size_t>(j - step)];
    tree_[static_cast<std::size_t>(j)] = sum;
  }
  built_ = std::max(built_, nodes);
}

std::int64_t RowHeights::Top(int row) const {
  row = std::clamp(row, 0, count_);
  if (kind_ == Kind::Uniform) return static_cast<std::int64_t>(row) * default_;
  const int block = row / kBlock;
  // Top(200) needs nodes 3 and 2 for rows 0 to 191, then adds rows 192 to 199 singly.
  Extend(block);
  std::int64_t sum = 0;
  for (int j = block; j > 0; j -= LowBit(j)) sum += tree_[static_cast<std::size_t>(j)];
  for (int r = block * kBlock; r < row; ++r) sum += heights_[static_cast<std::size_t>(r)];
  return sum;
}

int RowHeights::RowAt(std::int64_t y) const {
  if (y < 0 || y >= Total()) return -1;
  // default_ is not 0 here: a zero height makes Total() 0, and the check above has returned.
  if (kind_ == Kind::Uniform) return static_cast<int>(y / default_);
  const int blocks = static_cast<int>(tree_.size()) - 1;
  Extend(blocks);
  // The block that holds y, then the row inside it (rows of height 0 are stepped over).
  int pos = 0;
  int step = 1;
  while (step * 2 <= blocks) step *= 2;
  for (; step > 0; step >>= 1) {
    const int next = pos + step;
    // With <=, an offset equal to the sum moves on to the next block. For three full blocks of
    // 10-pixel rows and y = 1500, node 2 (1280) is taken, leaving 220; node 3 (640) is not, and
    // the scan from row 128 ends at row 150.
    if (next <= blocks && tree_[static_cast<std::size_t>(next)] <= y) {
      pos = next;
      y -= tree_[static_cast<std::size_t>(next)];
    }
  }
  for (int r = pos * kBlock; r < count_; ++r) {
    const int h = heights_[static_cast<std::size_t>(r)];
    if (y < h) return r;
    y -= h;
  }
  return count_ - 1;  // not reached: y < Total()
}

}  // namespace win32::controls
