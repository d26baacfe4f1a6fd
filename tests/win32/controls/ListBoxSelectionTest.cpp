// Selection by user gestures, per mode: keyboard caret moves, Space, mouse presses and drags,
// and type-ahead.
#include <gtest/gtest.h>

#include <string>

#include "win32/controls/ListBoxSelection.h"
#include "win32/controls/TypeAhead.h"

using namespace win32::controls;

namespace {

// Each insert goes at the current count, so the items stay in order "item0", "item1" and so on.
// Nothing is selected yet, so Marks starts out as all dots.
ListBoxModel MakeModel(SelectionMode mode, int count) {
  ListBoxModel m(mode, RowHeights::Kind::Uniform, 16);
  for (int i = 0; i < count; ++i) m.Insert(i, "item" + std::to_string(i), 0, 0);
  return m;
}

// The selection as a string of '#' (selected) and '.'.
std::string Marks(const ListBoxModel& m) {
  std::string s;
  for (int i = 0; i < m.Count(); ++i) s += m.IsSelected(i) ? '#' : '.';
  return s;
}

// The first flag is Shift and the second is Ctrl; both are plain bools, so swapping them would
// still compile and exchange the two gestures.
constexpr Modifiers kNone{}, kShift{true, false}, kCtrl{false, true}, kBoth{true, true};

TEST(ListBoxSelectionTest, KeyboardMovesPerMode) {
  struct Step {
    int target;
    Modifiers mods;
    const char* marks;
    int caret;
  };
  struct Case {
    SelectionMode mode;
    std::vector<Step> steps;
  };
  // The steps of a case run on one model, so each starts from the selection, caret and anchor the
  // previous one left. In Extended mode the anchor stays at 1 through both Shift moves: 1..3 is
  // selected first, then 0..1, which drops items 2 and 3.
  const Case cases[] = {
      {SelectionMode::Single, {{2, kNone, "..#...", 2}, {4, kShift, "....#.", 4}}},
      {SelectionMode::Multiple, {{2, kNone, "......", 2}, {4, kShift, "......", 4}}},
      {SelectionMode::Extended,
       {{1, kNone, ".#....", 1},
        {3, kShift, ".###..", 3},  // anchor 1 .. caret
        {0, kShift, "##....", 0},  // the range follows the caret across the anchor
        {4, kCtrl, "##....", 4},   // Ctrl: caret only
        {5, kNone, ".....#", 5}}},
  };
  for (const Case& c : cases) {
    ListBoxModel m = MakeModel(c.mode, 6);
    for (const Step& s : c.steps) {
      MoveCaretTo(m, s.target, s.mods);
      EXPECT_EQ(Marks(m), s.marks) << static_cast<int>(c.mode) << " -> " << s.target;
      EXPECT_EQ(m.Caret(), s.caret);
    }
  }
}

TEST(ListBoxSelectionTest, CtrlShiftKeepsTheSelectionOutsideTheRange) {
  ListBoxModel m = MakeModel(SelectionMode::Extended, 8);
  MoveCaretTo(m, 0, kNone);
  PressSpace(m, kCtrl);  // toggles item 0 off; anchor 0 is now unselected
  MoveCaretTo(m, 6, kCtrl);
  PressSpace(m, kCtrl);  // item 6 on, anchor 6
  // The range runs from anchor 6 back to caret 4, so 4..6 is selected. Had the second Space left
  // the anchor at 0, the range would have been 0..4 instead.
  MoveCaretTo(m, 4, kBoth);
  EXPECT_EQ(Marks(m), "....###.");
}

TEST(ListBoxSelectionTest, SpacePerMode) {
  ListBoxModel single = MakeModel(SelectionMode::Single, 3);
  single.SetCaret(1);
  EXPECT_TRUE(PressSpace(single, kNone));
  EXPECT_EQ(Marks(single), ".#.");
  // The item is already the selection, so nothing changes and the result is false.
  EXPECT_FALSE(PressSpace(single, kNone));

  ListBoxModel multiple = MakeModel(SelectionMode::Multiple, 3);
  multiple.SetCaret(2);
  PressSpace(multiple, kNone);
  EXPECT_EQ(Marks(multiple), "..#");
  PressSpace(multiple, kNone);
  EXPECT_EQ(Marks(multiple), "...");

  ListBoxModel extended = MakeModel(SelectionMode::Extended, 4);
  MoveCaretTo(extended, 1, kNone);
  MoveCaretTo(extended, 3, kCtrl);
  // The Ctrl move to 3 left the anchor at 1, so Shift+Space selects 1..3.
  PressSpace(extended, kShift);
  EXPECT_EQ(Marks(extended), ".###");
  PressSpace(extended, kCtrl);
  EXPECT_EQ(Marks(extended), ".##.");
  PressSpace(extended, kNone);
  EXPECT_EQ(Marks(extended), "...#");
}

TEST(ListBoxSelectionTest, MousePressesAndDrags) {
  struct Case {
    SelectionMode mode;
    Modifiers mods;
    int press;
    int drag;
    const char* before;  // selection made first with plain clicks ('#')
    const char* afterPress;
    const char* afterDrag;
  };
  const Case cases[] = {
      {SelectionMode::Single, kNone, 2, 4, "......", "..#...", "....#."},
      {SelectionMode::Multiple, kNone, 2, 4, "#.....", "#.#...", "#.#..."},  // drag: no change
      {SelectionMode::Extended, kNone, 2, 4, "#.....", "..#...", "..###."},
      {SelectionMode::Extended, kShift, 3, 1, "#.....", "####..", "##...."},  // anchor 0
      {SelectionMode::Extended, kCtrl, 3, 5, "#.....", "#..#..", "#..###"},
      {SelectionMode::Extended, kBoth, 3, 2, ".#....", ".###..", ".##..."},  // anchor 1
  };
  for (const Case& c : cases) {
    ListBoxModel m = MakeModel(c.mode, 6);
    DragSelection setup;
    // In Extended mode a plain press replaces the selection, so a before string there can hold
    // only one '#'. That press also sets the anchor from which the Shift cases extend.
    for (int i = 0; c.before[i]; ++i)
      if (c.before[i] == '#') setup.Begin(m, i, kNone);
    DragSelection drag;
    drag.Begin(m, c.press, c.mods);
    EXPECT_EQ(Marks(m), c.afterPress) << static_cast<int>(c.mode) << " press " << c.press;
    drag.Extend(m, c.drag);
    EXPECT_EQ(Marks(m), c.afterDrag) << static_cast<int>(c.mode) << " drag " << c.drag;
    // The caret follows the drag even in Multiple mode, where the selection stays as the press
    // left it.
    EXPECT_EQ(m.Caret(), c.drag);
  }
}

TEST(ListBoxSelectionTest, CtrlDragGivesBackWhatTheRangeLeaves) {
  ListBoxModel m = MakeModel(SelectionMode::Extended, 8);
  DragSelection d;
  d.Begin(m, 6, kNone);
  d.Begin(m, 2, kCtrl);  // "..#...#."
  d.Extend(m, 7);
  EXPECT_EQ(Marks(m), "..######");
  // The range shrinks from 2..7 to 2..3. Items 4, 5 and 7 go back to unselected and item 6 to
  // selected, each to its state before the Ctrl press.
  d.Extend(m, 3);
  EXPECT_EQ(Marks(m), "..##..#.");  // item 6 had been selected before the press
  d.Extend(m, 0);
  EXPECT_EQ(Marks(m), "###...#.");
}

// The timeout counts from the previous character, not the first: 'r' comes 1500 after 'a' but 1000
// after 'p', and still joins. 'b' comes 1001 after 'r' and starts afresh. Without the Reset, 'c',
// only 1 later, would give "bc".
TEST(TypeAheadTest, PrefixesAccumulateWithinTheTimeout) {
  TypeAhead t;
  EXPECT_EQ(t.Add('a', 1000), "a");
  EXPECT_EQ(t.Add('p', 1500), "ap");
  EXPECT_EQ(t.Add('r', 2500), "apr");  // exactly the timeout apart: still one prefix
  EXPECT_EQ(t.Add('b', 3501), "b");
  t.Reset();
  EXPECT_EQ(t.Add('c', 3502), "c");
}

TEST(TypeAheadTest, TargetsCycleAndStay) {
  ListBoxModel m(SelectionMode::Single, RowHeights::Kind::Uniform, 16);
  for (const char* s : {"Apple", "Banana", "apricot", "avocado", "Cherry"})
    m.Insert(m.Count(), s, 0, 0);
  CaseFold fold;
  struct Case {
    const char* prefix;
    int caret;
    int expected;
  };
  // An empty prefix must be turned away before the search, because FindPrefix matches any item
  // with it.
  const Case cases[] = {
      {"a", 0, 2},   {"a", 3, 0},    // one letter: the next item with it, wrapping
      {"ap", 0, 0},  {"apr", 0, 2},  // longer: the current item while it matches
      {"aa", 2, 3},  {"aaa", 3, 0},  // a repeated letter cycles
      {"ab", 0, -1}, {"z", 1, -1},  {"", 0, -1},
  };
  // FindPrefix looks at the item after start first and at start itself last. Staying on a matching
  // caret item therefore takes a start before it: "ap" from 0 would find "apricot" at 2, not
  // "Apple" at 0.
  const PrefixSearch find = [&](int start, std::string_view p) {
    return m.FindPrefix(start, p, fold);
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypeAheadTarget(c.prefix, c.caret, find), c.expected) << c.prefix;
}

}  // namespace
