/*
 * Turns item numbers of a multicolumn box into pixels and back. Everything rests on the rows per
 * column: an item's number divided by it gives the column, the remainder gives the row, and
 * horizontal positions count from the column that holds `top`. The functions that move the view
 * bring their result into the scroll range before returning it. No result is kept between calls,
 * so after a change of size, row height or item count the caller has to pass its old top row
 * through ClampTop again.
 */
#include "win32/controls/ListBoxColumns.h"

#include <algorithm>
#include <cstdint>

#include "win32/WinUser.h"

namespace win32::controls {

namespace {

// Keeps far-away columns' coordinates representable, as ListBoxLayout does for rows.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 30;

LONG ToCoord(std::int64_t v) {
  return static_cast<LONG>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

// Raises the upper bound to `lo` when it lies below, since std::clamp is undefined for crossed
// bounds.
int ClampInt(std::int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(v, lo, std::max(lo, hi)));
}

}  // namespace

int ColumnLayout::RowsPerColumn() const {
  return std::max<int>(std::max<LONG>(client.cy, 0) / std::max(rowHeight, 1), 1);
}

int ColumnLayout::Columns() const {
  if (count <= 0) return 0;
  const int rows = RowsPerColumn();
  // Rounds up, in 64 bits so that a huge count cannot overflow: 10 items at 4 rows give (10 + 3) /
  // 4 = 3 columns.
  return static_cast<int>((std::int64_t{count} + rows - 1) / rows);
}

int ColumnLayout::FullColumns() const {
  return std::max<int>(std::max<LONG>(client.cx, 0) / std::max(columnWidth, 1), 1);
}

int ColumnLayout::ShownColumns() const {
  const int width = std::max(columnWidth, 1);
  // Rounds up where FullColumns rounds down: 250 pixels with columns of 100 show 3 columns, 2 of
  // them wholly. Without any client width it gives 0.
  return static_cast<int>((std::int64_t{std::max<LONG>(client.cx, 0)} + width - 1) / width);
}

int ColumnLayout::MaxTopColumn() const {
  return std::max(Columns() - FullColumns(), 0);
}

int ColumnLayout::ClampTop(int top) const {
  const int rows = RowsPerColumn();
  // Dividing and multiplying back lands on a column's first row. With 10 items, 4 rows and 2 full
  // columns, top 9 lies in column 2, is limited to column 1 and becomes 4.
  return std::clamp(std::max(top, 0) / rows, 0, MaxTopColumn()) * rows;
}

RECT ColumnLayout::ItemRect(int top, int item) const {
  if (item < 0 || item >= count) return {0, 0, 0, 0};
  const int rows = RowsPerColumn();
  const std::int64_t left = std::int64_t{item / rows - top / rows} * std::max(columnWidth, 1);
  const std::int64_t y = std::int64_t{item % rows} * std::max(rowHeight, 1);
  return {ToCoord(left), ToCoord(y), ToCoord(left + std::max(columnWidth, 1)),
          ToCoord(y + std::max(rowHeight, 1))};
}

int ColumnLayout::LastVisible(int top) const {
  const int shown = ShownColumns();
  if (shown == 0 || count <= 0) return top - 1;
  const int rows = RowsPerColumn();
  const std::int64_t end = (std::int64_t{top / rows} + shown) * rows;
  return static_cast<int>(std::min<std::int64_t>(end, count) - 1);
}

std::array<RECT, 3> ColumnLayout::Gaps(int top) const {
  const int rows = RowsPerColumn();
  const LONG band = ToCoord(std::int64_t{rows} * std::max(rowHeight, 1));
  std::array<RECT, 3> gaps{};
  // Comes out inverted, its top below its bottom, when the client area is lower than one row; such
  // a rectangle has to count as empty.
  gaps[0] = {0, band, client.cx, client.cy};
  if (count <= 0) {
    gaps[1] = {0, 0, client.cx, band};
    return gaps;
  }
  // A full last column leaves the second gap without height. The third starts at 0 at the
  // earliest, in case the last column lies left of the view.
  const RECT last = ItemRect(top, count - 1);
  gaps[1] = {last.left, last.bottom, last.right, band};
  gaps[2] = {std::max<LONG>(last.right, 0), 0, client.cx, band};
  return gaps;
}

PointHit ColumnLayout::Nearest(int top, POINT p) const {
  PointHit hit;
  if (count <= 0) return hit;
  hit.outside = p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy;
  const int rows = RowsPerColumn();
  int column = 0;
  if (p.x >= client.cx) {
    column = std::max(ShownColumns() - 1, 0);
  } else if (p.x > 0) {
    column = p.x / std::max(columnWidth, 1);
  }
  const int row = p.y < 0 ? 0 : std::min<int>(p.y / std::max(rowHeight, 1), rows - 1);
  // Column and row can name a place past the last item. With 10 items, 4 rows and top 4, the
  // fourth row of the second column shown gives 11, which the clamp turns into 9.
  hit.row = ClampInt((std::int64_t{top / rows} + column) * rows + row, 0, count - 1);
  return hit;
}

int ColumnLayout::DragTarget(int top, POINT p) const {
  if (count <= 0) return -1;
  if (p.x >= 0 && p.x < client.cx) return Nearest(top, p).row;
  const int rows = RowsPerColumn();
  const int row = std::clamp<int>(p.y / std::max(rowHeight, 1), 0, rows - 1);
  const std::int64_t column =
      p.x < 0 ? std::int64_t{top / rows} - 1 : std::int64_t{top / rows} + FullColumns();
  // At the left end column -1 becomes 0, and past the right end the clamp gives the last item, so
  // a drag held there stays within the items.
  return ClampInt(std::max<std::int64_t>(column, 0) * rows + row, 0, count - 1);
}

int ColumnLayout::TopToShow(int top, int item, bool partialOk) const {
  if (item < 0 || item >= count) return ClampTop(top);
  const int rows = RowsPerColumn();
  const int column = item / rows;
  const int first = top / rows;
  const int through = first + (partialOk ? ShownColumns() : FullColumns()) - 1;
  if (column < first) return TopOfColumn(column);
  if (column <= through) return ClampTop(top);
  // Makes the item's column the last of the whole ones: column 2 with 2 full columns gives top
  // column 1.
  return TopOfColumn(column - FullColumns() + 1);
}

int ColumnLayout::KeyTarget(int caret, int vk) const {
  if (count <= 0) return -1;
  const int rows = RowsPerColumn();
  const std::int64_t page = std::int64_t{FullColumns()} * rows;
  std::int64_t target;
  switch (vk) {
    case VK_UP:
      target = std::int64_t{caret} - 1;
      break;
    case VK_DOWN:
      target = std::int64_t{caret} + 1;
      break;
    case VK_LEFT:
      // The first column has nowhere to go to its left.
      target = caret >= rows ? caret - rows : caret;
      break;
    case VK_RIGHT:
      // Into a shorter last column: its last item. From the last column: nowhere.
      target = ColumnOf(caret) + 1 < Columns() ? std::int64_t{caret} + rows : caret;
      break;
    case VK_PRIOR:
      target = std::int64_t{caret} - page;
      break;
    case VK_NEXT:
      target = std::int64_t{caret} + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    default:
      return -1;
  }
  // Stops moves past either end at the first or last item. Right from item 7 of 10 with 4 rows
  // gives 11, then 9.
  return ClampInt(target, 0, count - 1);
}

int ColumnLayout::ScrollTarget(int topColumn, int request, int thumb) const {
  std::int64_t column = topColumn;
  switch (request) {
    case SB_LINELEFT:
      column -= 1;
      break;
    case SB_LINERIGHT:
      column += 1;
      break;
    case SB_PAGELEFT:
      column -= FullColumns();
      break;
    case SB_PAGERIGHT:
      column += FullColumns();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      column = thumb;
      break;
    case SB_LEFT:
      column = 0;
      break;
    case SB_RIGHT:
      column = MaxTopColumn();
      break;
    // Other requests move nothing, but the column is still brought into range below.
    default:
      break;
  }
  return ClampInt(column, 0, MaxTopColumn());
}

}  // namespace win32::controls
