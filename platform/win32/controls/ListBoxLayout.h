// A list box's geometry as pure functions of its row heights, its top row and its client size.
// Rows are laid out from the top row down, one under the other, across the whole client width;
// rows above the top row have negative coordinates. Painting, hit testing, scrolling and the
// keyboard all read it from here.
#pragma once

#include "win32/WinDef.h"
#include "win32/controls/RowHeights.h"

namespace win32::controls {

// Client rectangle of `row` when `top` is the first row shown. Empty for a row that does not
// exist.
RECT RowRect(const RowHeights& rows, int top, int clientWidth, int row);

// Sideways scrolling (a horizontal extent wider than the client area, WS_HSCROLL): the rows
// are `extent` pixels wide and start `position` pixels left of the client area.
int MaxHorizontalPosition(int extent, int clientWidth);
RECT ShiftedAcross(RECT row, int extent, int clientWidth, int position);

// The row under client y, or -1 above row 0 and below the last row.
int RowAtY(const RowHeights& rows, int top, int y);

// How many rows, starting at `first` and going down, fit entirely in `height` pixels.
int RowsFittingDown(const RowHeights& rows, int first, int height);
// How many rows, ending at `last` and going up, fit entirely in `height` pixels.
int RowsFittingUp(const RowHeights& rows, int last, int height);

// The largest top row: the one that shows the last row fully at the bottom (or the last row
// itself when it is taller than the client area).
int MaxTopIndex(const RowHeights& rows, int clientHeight);

// The top row after scrolling as little as possible so that `row` shows entirely (or, with
// `partialOk`, at least in part).
int TopToShow(const RowHeights& rows, int top, int clientHeight, int row, bool partialOk);

// The last row that shows at least in part; top - 1 when none does.
int LastVisibleRow(const RowHeights& rows, int top, int clientHeight);

// Where the keyboard's Page Down / Page Up go from `caret`: one screenful less one row, at least
// one row, within the items.
int PageDownTarget(const RowHeights& rows, int caret, int clientHeight);
int PageUpTarget(const RowHeights& rows, int caret, int clientHeight);

// LB_ITEMFROMPOINT: the nearest row (row -1 for an empty box) and whether the point lies
// outside the client area. Points above or below the client area give the first or the last
// row that shows; points below the last row give the last row.
struct PointHit {
  int row = -1;
  bool outside = true;
};
PointHit NearestRow(const RowHeights& rows, int top, SIZE client, POINT p);

}  // namespace win32::controls
