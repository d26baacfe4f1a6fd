// The geometry of a multicolumn list box (LBS_MULTICOLUMN) as pure functions of its item count,
// its row height, its column width and its client size. Rows of one height flow down a column
// and on into the next; the box never scrolls up or down, only sideways by whole columns, so its
// top row is always the first row of a column. Columns left of the top row's column have
// negative coordinates.
#pragma once

#include <array>

#include "win32/WinDef.h"
#include "win32/controls/ListBoxLayout.h"

namespace win32::controls {

// Widths that LB_SETCOLUMNWIDTH accepts: the widest keeps any column's edges representable.
constexpr int kMaxColumnWidth = 0x7FFF;

struct ColumnLayout {
  int count = 0;        // items
  int rowHeight = 1;    // every row's height
  int columnWidth = 1;  // every column's width
  SIZE client{0, 0};

  // The whole rows that fit down the client area, at least one: a box lower than one row still
  // shows one row a column.
  int RowsPerColumn() const;
  // Columns the items fill.
  int Columns() const;
  int ColumnOf(int item) const { return item / RowsPerColumn(); }
  // Columns wholly in view, at least one.
  int FullColumns() const;
  // Columns that show at least in part.
  int ShownColumns() const;
  // The largest top column: the one that shows the last column wholly at the right.
  int MaxTopColumn() const;

  // The top row once `top` is moved to the first row of its column and within the scroll range.
  int ClampTop(int top) const;
  int TopOfColumn(int column) const { return ClampTop(column * RowsPerColumn()); }

  // Client rectangle of `item` when `top` is the first row shown. Empty for an item that does
  // not exist.
  RECT ItemRect(int top, int item) const;
  // The last item that shows at least in part; top - 1 when none does.
  int LastVisible(int top) const;
  // The parts of the client area no item covers: below the last whole row, under the last item
  // in its column, and right of the last column.
  std::array<RECT, 3> Gaps(int top) const;

  // LB_ITEMFROMPOINT: the item nearest to the point. Points left or right of the client area
  // give the first or last column that shows, points above or below it the first or last row;
  // a point past the last item gives the last item.
  PointHit Nearest(int top, POINT p) const;
  // Dragging: like Nearest inside the client area; beyond its left or right edge, the same row
  // one column further, so that holding the pointer there scrolls a column at a time.
  int DragTarget(int top, POINT p) const;

  // The top row after scrolling as few columns as possible so that `item` shows entirely (or,
  // with `partialOk`, at least in part).
  int TopToShow(int top, int item, bool partialOk) const;

  // Where a navigation key moves the caret: Up and Down go to the previous and next item, Left
  // and Right to the same row of the column before or after (the last item when that column
  // is shorter), Page Up and Page Down as many columns as show wholly, Home and End to the
  // first and last item. -1 for any other key.
  int KeyTarget(int caret, int vk) const;

  // The top column after a WM_HSCROLL request: a line is one column, a page the columns that
  // show wholly; `thumb` is the position of SB_THUMBTRACK and SB_THUMBPOSITION.
  int ScrollTarget(int topColumn, int request, int thumb) const;
};

}  // namespace win32::controls
