/*
 * Finds where rows of possibly different heights lie by measuring from the top of row 0 and
 * subtracting the top row's own distance. RowHeights answers both ways, from row to distance and
 * from distance to row. Counting the rows that fit builds on that, and the scroll limit, scrolling
 * into view and paging build on the counts. No state is kept here, so the caller holds the top row
 * and passes it in.
 */
#include "win32/controls/ListBoxLayout.h"

#include <algorithm>
#include <cstdint>

namespace win32::controls {

namespace {

// Keeps far-away rows' coordinates representable (and sums of them free of overflow).
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 30;

LONG ToCoord(std::int64_t v) {
  return static_cast<LONG>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

}  // namespace

RECT RowRect(const RowHeights& rows, int top, int clientWidth, int row) {
  if (!rows.Valid(row)) return {0, 0, 0, 0};
  // A row's bottom is the next row's top, so `rows` is also asked for the position one past the
  // last row.
  const std::int64_t origin = rows.Top(top);
  return {0, ToCoord(rows.Top(row) - origin), std::max(clientWidth, 0),
          ToCoord(rows.Top(row + 1) - origin)};
}

int MaxHorizontalPosition(int extent, int clientWidth) {
  return std::max(extent - std::max(clientWidth, 0), 0);
}

RECT ShiftedAcross(RECT row, int extent, int clientWidth, int position) {
  if (row.right <= row.left && row.bottom <= row.top) return row;  // no such row
  row.left = -position;
  // A row is at least as wide as the client area. Extent 300, client width 200 and position 100
  // give -100 to 200.
  row.right = std::max(extent, std::max(clientWidth, 0)) - position;
  return row;
}

int RowAtY(const RowHeights& rows, int top, int y) {
  return rows.RowAt(rows.Top(top) + y);
}

int RowsFittingDown(const RowHeights& rows, int first, int height) {
  if (!rows.Valid(first) || height < 0) return 0;
  // The row holding the first pixel past the space is the first that does not fit: from row 0 with
  // rows of 16, 40 pixels reach into row 2, so 2 fit.
  const int end = rows.RowAt(rows.Top(first) + height);
  return (end < 0 ? rows.Count() : end) - first;
}

int RowsFittingUp(const RowHeights& rows, int last, int height) {
  if (!rows.Valid(last) || height < 0) return 0;
  const std::int64_t start = rows.Top(last + 1) - height;
  int first = 0;
  if (start > 0) {
    first = rows.RowAt(start);
    if (first < 0) return 0;  // not even the last row's bottom edge fits
    // A row cut by the upper edge does not count. With rows of 16, last row 9 and 40 pixels, the
    // start is 120, inside row 7, so only rows 8 and 9 fit.
    if (rows.Top(first) < start) ++first;
  }
  return std::max(last - first + 1, 0);
}

int MaxTopIndex(const RowHeights& rows, int clientHeight) {
  const int count = rows.Count();
  if (count == 0) return 0;
  const int fit = RowsFittingUp(rows, count - 1, clientHeight);
  // When not even the last row fits, the clamp gives that row instead of one past it.
  return std::clamp(count - fit, 0, count - 1);
}

int TopToShow(const RowHeights& rows, int top, int clientHeight, int row, bool partialOk) {
  if (!rows.Valid(row)) return top;
  if (row < top) return row;
  const std::int64_t origin = rows.Top(top);
  const std::int64_t rowTop = rows.Top(row) - origin;
  const std::int64_t rowBottom = rows.Top(row + 1) - origin;
  if (rowBottom <= clientHeight || (partialOk && rowTop < clientHeight)) return top;
  const int fit = RowsFittingUp(rows, row, clientHeight);
  // A row taller than the client area goes to the top, so that its beginning shows.
  return fit == 0 ? row : row - fit + 1;
}

int LastVisibleRow(const RowHeights& rows, int top, int clientHeight) {
  if (clientHeight <= 0 || !rows.Valid(top)) return top - 1;
  const int row = RowAtY(rows, top, clientHeight - 1);
  return row < 0 ? rows.Count() - 1 : row;
}

int PageDownTarget(const RowHeights& rows, int caret, int clientHeight) {
  if (rows.Count() == 0) return 0;
  // One row of overlap remains: 3 fitting rows give a step of 2. The minimum of 1 keeps the caret
  // moving when one row or none fits.
  const int step = std::max(RowsFittingDown(rows, caret, clientHeight) - 1, 1);
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{caret} + step, rows.Count() - 1));
}

int PageUpTarget(const RowHeights& rows, int caret, int clientHeight) {
  if (rows.Count() == 0) return 0;
  const int step = std::max(RowsFittingUp(rows, caret, clientHeight) - 1, 1);
  return std::max(caret - step, 0);
}

PointHit NearestRow(const RowHeights& rows, int top, SIZE client, POINT p) {
  PointHit hit;
  if (rows.Count() == 0) return hit;
  hit.outside = p.x < 0 || p.y < 0 || p.x >= client.cx || p.y >= client.cy;
  if (p.y < 0) {
    hit.row = top;
  } else if (p.y >= client.cy) {
    // Without client height LastVisibleRow gives top - 1, hence the lower bound.
    hit.row = std::max(LastVisibleRow(rows, top, client.cy), top);
  } else {
    hit.row = RowAtY(rows, top, p.y);
    if (hit.row < 0) hit.row = rows.Count() - 1;
  }
  hit.row = std::clamp(hit.row, 0, rows.Count() - 1);
  return hit;
}

}  // namespace win32::controls
