// The heights of a list box's rows and where each row starts. A fixed-height box keeps one
// height for all rows; a variable-height box keeps one per row (two bytes: 0..65535, more is
// kept as 65535) and a Fenwick tree over the sums of blocks of 64 rows, extended lazily. So a
// row costs a little over two bytes, appending one costs O(1) amortised, changing a height
// O(log n), and a row's top or the row at a given offset O(log n) plus a scan of one block.
// Inserting or erasing in the middle only marks the tree stale from that row's block on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/HugePages.h"

namespace win32::controls {

class RowHeights {
 public:
  enum class Kind : std::uint8_t { Uniform, Variable };

  RowHeights(Kind kind, int defaultHeight);

  Kind GetKind() const { return kind_; }
  int Count() const { return count_; }
  bool Valid(int row) const { return row >= 0 && row < count_; }

  // The height rows get when nothing else is known: all rows of a uniform box, the preset of
  // a variable box's new rows.
  int DefaultHeight() const { return default_; }
  void SetDefaultHeight(int height);

  int Height(int row) const;         // 0 for a row that does not exist
  void Set(int row, int height);     // variable rows only; ignored for a row that does not exist
  void Insert(int row, int height);  // row in [0, Count()]; a uniform box ignores the height
  void Erase(int row);
  void Clear();           // keeps the storage
  void ReleaseStorage();  // gives back the storage an empty list kept
  // Makes room for `rows` more rows.
  void Reserve(std::size_t rows);
  // Makes sure the next Insert allocates nothing (so it cannot fail); may throw std::bad_alloc.
  void MakeRoomForOne();

  // Sum of the heights of the rows before `row` (row is clamped to [0, Count()]).
  std::int64_t Top(int row) const;
  std::int64_t Total() const { return Top(count_); }
  // The row whose span holds offset `y` from the top of row 0; -1 when y < 0 or y >= Total().
  // Rows of height 0 are never found.
  int RowAt(std::int64_t y) const;

 private:
  void Extend(int nodes) const;
  std::int64_t BlockSum(int block) const;
  void Stale(int row) { built_ = std::min(built_, row / kBlock); }

  static constexpr int kBlock = 64;

  Kind kind_;
  int default_;
  int count_ = 0;
  zest::HugePageVector<std::uint16_t> heights_;      // variable boxes only
  mutable zest::HugePageVector<std::int64_t> tree_;  // 1-based Fenwick nodes over the block sums
  mutable int built_ = 0;                            // nodes 1..built_ are up to date
};

}  // namespace win32::controls
