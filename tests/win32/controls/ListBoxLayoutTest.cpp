// List box geometry: row rectangles from the top row, fitting, the largest top row, scrolling a
// row into view, paging and LB_ITEMFROMPOINT's nearest row.
#include <gtest/gtest.h>

#include "win32/controls/ListBoxLayout.h"

using namespace win32::controls;

namespace {

RowHeights Variable(std::initializer_list<int> heights) {
  RowHeights rows(RowHeights::Kind::Variable, 16);
  for (int h : heights) rows.Insert(rows.Count(), h);
  return rows;
}

RowHeights Uniform(int count, int height) {
  RowHeights rows(RowHeights::Kind::Uniform, height);
  for (int i = 0; i < count; ++i) rows.Insert(i, 0);
  return rows;
}

TEST(ListBoxLayoutTest, RowsAreLaidOutFromTheTopRow) {
  const RowHeights rows = Variable({10, 20, 30, 40});
  struct Case {
    int top, row;
    RECT expected;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 50, 10}},    {0, 3, {0, 60, 50, 100}}, {2, 2, {0, 0, 50, 30}},
      {2, 0, {0, -30, 50, -20}},  // above the top row: negative, as documented
      {2, 1, {0, -20, 50, 0}},   {1, 4, {0, 0, 0, 0}},     {1, -1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = RowRect(rows, c.top, 50, c.row);
    EXPECT_TRUE(EqualRect(&r, &c.expected)) << c.top << "/" << c.row << ": " << r.left << ","
                                            << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_EQ(RowAtY(rows, 1, 0), 1);
  EXPECT_EQ(RowAtY(rows, 1, 19), 1);
  EXPECT_EQ(RowAtY(rows, 1, 20), 2);
  EXPECT_EQ(RowAtY(rows, 1, 90), -1);
  EXPECT_EQ(RowAtY(rows, 1, -1), 0);
  EXPECT_EQ(RowAtY(rows, 1, -11), -1);
}

TEST(ListBoxLayoutTest, FittingCountsWholeRowsOnly) {
  const RowHeights rows = Variable({10, 20, 30, 40});
  EXPECT_EQ(RowsFittingDown(rows, 0, 59), 2);
  EXPECT_EQ(RowsFittingDown(rows, 0, 60), 3);
  EXPECT_EQ(RowsFittingDown(rows, 1, 1000), 3);
  EXPECT_EQ(RowsFittingDown(rows, 3, 39), 0);
  EXPECT_EQ(RowsFittingUp(rows, 3, 70), 2);
  EXPECT_EQ(RowsFittingUp(rows, 3, 69), 1);
  EXPECT_EQ(RowsFittingUp(rows, 2, 1000), 3);
  EXPECT_EQ(RowsFittingUp(rows, 0, 9), 0);
}

TEST(ListBoxLayoutTest, LargestTopRowShowsTheLastRowAtTheBottom) {
  struct Case {
    RowHeights rows;
    int clientHeight;
    int expected;
  };
  const Case cases[] = {
      {Variable({10, 20, 30, 40}), 100, 0},  // everything fits
      {Variable({10, 20, 30, 40}), 99, 1},
      {Variable({10, 20, 30, 40}), 70, 2},
      {Variable({10, 20, 30, 40}), 69, 3},
      {Variable({10, 20, 30, 40}), 10, 3},  // the last row alone is taller: it is the top
      {Variable({}), 50, 0},
      {Uniform(100000, 16), 160, 99990},
      {Uniform(100000, 16), 170, 99990},  // a partial row below: still ten whole rows
      {Uniform(5, 16), 0, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MaxTopIndex(c.rows, c.clientHeight), c.expected) << c.clientHeight;
}

TEST(ListBoxLayoutTest, ScrollingIntoViewMovesAsLittleAsPossible) {
  const RowHeights rows = Uniform(50, 10);
  struct Case {
    int top, row;
    bool partialOk;
    int expected;
  };
  const Case cases[] = {
      {10, 5, false, 5},                         // above: it becomes the top row
      {10, 14, false, 10},                       // visible: nothing moves
      {10, 15, false, 11},                       // half visible (client 55 px): scroll by one
      {10, 15, true, 10},  {10, 30, false, 26},  // below: it becomes the last whole row
      {10, 30, true, 26},  {10, 99, false, 10},  // no such row
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopToShow(rows, c.top, 55, c.row, c.partialOk), c.expected) << c.row;
  EXPECT_EQ(TopToShow(Variable({10, 100, 10}), 0, 50, 1, false), 1);  // taller than the client
}

TEST(ListBoxLayoutTest, PagingMovesAScreenfulLessOneRow) {
  const RowHeights rows = Uniform(100, 10);
  EXPECT_EQ(PageDownTarget(rows, 0, 100), 9);
  EXPECT_EQ(PageDownTarget(rows, 9, 105), 18);
  EXPECT_EQ(PageDownTarget(rows, 95, 100), 99);
  EXPECT_EQ(PageUpTarget(rows, 18, 100), 9);
  EXPECT_EQ(PageUpTarget(rows, 3, 100), 0);
  EXPECT_EQ(PageDownTarget(rows, 5, 5), 6);  // not even one row fits: still one row
  EXPECT_EQ(PageUpTarget(rows, 5, 5), 4);
  const RowHeights empty = Uniform(0, 10);
  EXPECT_EQ(PageDownTarget(empty, 0, 100), 0);
}

TEST(ListBoxLayoutTest, NearestRowAndOutsideFlag) {
  const RowHeights rows = Uniform(20, 10);
  const SIZE client{80, 55};
  struct Case {
    POINT p;
    int row;
    bool outside;
  };
  const Case cases[] = {
      {{5, 0}, 3, false},  {{79, 54}, 8, false}, {{5, -30}, 3, true},  // above: top row
      {{5, 200}, 8, true}, {{80, 5}, 3, true},   {{-1, 15}, 4, true},
  };
  for (const Case& c : cases) {
    const PointHit hit = NearestRow(rows, 3, client, c.p);
    EXPECT_EQ(hit.row, c.row) << c.p.x << "," << c.p.y;
    EXPECT_EQ(hit.outside, c.outside) << c.p.x << "," << c.p.y;
  }
  const RowHeights few = Uniform(2, 10);
  EXPECT_EQ(NearestRow(few, 0, client, {5, 40}).row, 1);  // below the last row: the last row
  EXPECT_FALSE(NearestRow(few, 0, client, {5, 40}).outside);
  EXPECT_EQ(NearestRow(Uniform(0, 10), 0, client, {5, 5}).row, -1);
}

}  // namespace
