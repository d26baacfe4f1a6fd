// The list box's items and selection without a window: index shifting, searches, sorting and
// the selection primitives of each mode.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "win32/controls/CaseFold.h"
#include "win32/controls/ListBoxModel.h"

using namespace win32::controls;

namespace {

ListBoxModel MakeModel(SelectionMode mode, std::initializer_list<const char*> texts) {
  ListBoxModel m(mode, RowHeights::Kind::Uniform, 16);
  for (const char* t : texts) m.Insert(m.Count(), t, 0, 0);
  return m;
}

TEST(ListBoxModelTest, InsertShiftsSelectionCaretAndAnchorWithTheirItems) {
  ListBoxModel m = MakeModel(SelectionMode::Single, {"a", "b", "c"});
  m.SelectOnly(1);
  m.SetCaret(1);
  m.SetAnchor(2);
  m.Insert(1, "x", 0, 0);
  EXPECT_EQ(m.CurSel(), 2);
  EXPECT_EQ(m.Caret(), 2);
  EXPECT_EQ(m.Anchor(), 3);
  m.Insert(3, "y", 0, 0);  // after the selection, at the anchor
  EXPECT_EQ(m.CurSel(), 2);
  EXPECT_EQ(m.Anchor(), 4);
  EXPECT_EQ(m.Item(2).text, "b");
}

TEST(ListBoxModelTest, FirstItemOfAnEmptyBoxGetsTheCaret) {
  ListBoxModel m(SelectionMode::Single, RowHeights::Kind::Uniform, 16);
  EXPECT_EQ(m.Caret(), 0);
  m.Insert(0, "a", 0, 0);
  EXPECT_EQ(m.Caret(), 0);
  EXPECT_EQ(m.Anchor(), -1);
}

TEST(ListBoxModelTest, EraseDropsTheSelectionOfTheErasedItemAndClampsTheRest) {
  ListBoxModel m = MakeModel(SelectionMode::Single, {"a", "b", "c", "d"});
  m.SelectOnly(2);
  m.SetCaret(3);
  m.SetTopIndex(3);
  EXPECT_TRUE(m.Erase(0));
  EXPECT_EQ(m.CurSel(), 1);
  EXPECT_EQ(m.Caret(), 2);
  EXPECT_EQ(m.TopIndex(), 2);
  EXPECT_TRUE(m.Erase(1));
  EXPECT_EQ(m.CurSel(), -1);
  EXPECT_TRUE(m.Erase(1));  // the caret's own item: the caret stays in range
  EXPECT_EQ(m.Caret(), 0);
  EXPECT_EQ(m.TopIndex(), 0);
  EXPECT_FALSE(m.Erase(1));
  EXPECT_FALSE(m.Erase(-1));
  EXPECT_TRUE(m.Erase(0));
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.Caret(), 0);
}

TEST(ListBoxModelTest, MultipleSelectionCountsFollowInsertAndErase) {
  ListBoxModel m = MakeModel(SelectionMode::Extended, {"a", "b", "c", "d"});
  EXPECT_TRUE(m.SetRange(3, 1, true));
  EXPECT_EQ(m.SelectedCount(), 3);
  EXPECT_FALSE(m.SetRange(1, 3, true));
  m.Insert(0, "z", 0, 0);
  EXPECT_FALSE(m.IsSelected(1));
  EXPECT_TRUE(m.IsSelected(2));
  EXPECT_TRUE(m.Erase(2));
  EXPECT_EQ(m.SelectedCount(), 2);
  EXPECT_TRUE(m.SelectOnly(0));
  EXPECT_EQ(m.SelectedCount(), 1);
  EXPECT_FALSE(m.SelectOnly(0));
  EXPECT_TRUE(m.SelectRangeOnly(1, 2));
  EXPECT_EQ(m.SelectedCount(), 2);
  EXPECT_TRUE(m.SelectOnly(-1));
  EXPECT_EQ(m.SelectedCount(), 0);
}

TEST(ListBoxModelTest, NoSelectionModeNeverSelects) {
  ListBoxModel m = MakeModel(SelectionMode::None, {"a", "b"});
  EXPECT_FALSE(m.SelectOnly(1));
  EXPECT_FALSE(m.SetSelected(0, true));
  EXPECT_EQ(m.SelectedCount(), 0);
}

TEST(ListBoxModelTest, SearchesWrapAroundAndIgnoreCase) {
  ListBoxModel m = MakeModel(SelectionMode::Single, {"Apple", "banana", "apricot", "Cherry"});
  CaseFold fold;
  struct Case {
    int start;
    const char* prefix;
    int expected;
  };
  const Case cases[] = {
      {-1, "ap", 0}, {0, "ap", 2}, {2, "AP", 0},  {-1, "c", 3}, {3, "c", 3},
      {-1, "", 0},   {1, "", 2},   {-1, "x", -1}, {99, "b", 1}, {-7, "apr", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.FindPrefix(c.start, c.prefix, fold), c.expected) << c.start << " " << c.prefix;
  EXPECT_EQ(m.FindExact(-1, "APPLE", fold), 0);
  EXPECT_EQ(m.FindExact(-1, "App", fold), -1);
  m.SetData(3, 77);
  EXPECT_EQ(m.FindData(-1, 77), 3);
  EXPECT_EQ(m.FindData(3, 0), 0);
}

TEST(ListBoxModelTest, SortedPositionGoesAfterEqualItems) {
  ListBoxModel m = MakeModel(SelectionMode::Single, {"apple", "Banana", "cherry"});
  CaseFold fold;
  EXPECT_EQ(m.SortedPosition("BANANA", fold), 2);
  EXPECT_EQ(m.SortedPosition("b", fold), 1);
  EXPECT_EQ(m.SortedPosition("", fold), 0);
  EXPECT_EQ(m.SortedPosition("zebra", fold), 3);
}

// Texts share one block of characters that erasures leave holes in (closed up now and then),
// item data takes room only once an item has some: whatever the order of edits, every item
// keeps its own text, data and selection.
TEST(ListBoxModelTest, TextsDataAndSelectionSurviveRandomEdits) {
  struct Expected {
    std::string text;
    ULONG_PTR data;
    bool selected;
  };
  ListBoxModel m(SelectionMode::Multiple, RowHeights::Kind::Variable, 16);
  std::vector<Expected> want;
  std::mt19937 rng(7);
  for (int step = 0; step < 3000; ++step) {
    const int op = static_cast<int>(rng() % 10);
    const int at = want.empty() ? 0 : static_cast<int>(rng() % want.size());
    if (op < 5 || want.empty()) {
      // Long texts make the holes large enough to be closed up.
      const std::string text(rng() % 300, static_cast<char>('a' + step % 26));
      const ULONG_PTR data = rng() % 3 == 0 ? step : 0;
      const int index = static_cast<int>(rng() % (want.size() + 1));
      EXPECT_EQ(m.Insert(index, text, data, 10), index);
      want.insert(want.begin() + index, {text, data, false});
    } else if (op < 8) {
      EXPECT_TRUE(m.Erase(at));
      want.erase(want.begin() + at);
    } else if (op < 9) {
      m.SetData(at, static_cast<ULONG_PTR>(step));
      want[static_cast<std::size_t>(at)].data = static_cast<ULONG_PTR>(step);
    } else {
      m.SetSelected(at, true);
      want[static_cast<std::size_t>(at)].selected = true;
    }
  }
  ASSERT_EQ(m.Count(), static_cast<int>(want.size()));
  for (int i = 0; i < m.Count(); ++i) {
    const Expected& w = want[static_cast<std::size_t>(i)];
    EXPECT_EQ(m.Item(i).text, w.text) << i;
    EXPECT_EQ(m.Item(i).data, w.data) << i;
    EXPECT_EQ(m.Item(i).selected, w.selected) << i;
  }
  // A text ends at its first NUL, as the C string it came from would.
  m.Insert(0, std::string("ab\0cd", 5), 0, 10);
  EXPECT_EQ(m.Text(0), "ab");
}

TEST(ListBoxModelTest, ReservingRefusesWhatCannotBeAddressed) {
  ListBoxModel m = MakeModel(SelectionMode::Single, {"a"});
  EXPECT_TRUE(m.Reserve(1000, 100000));
  EXPECT_FALSE(m.Reserve(std::size_t{1} << 40, 0));
  EXPECT_FALSE(m.Reserve(1, std::size_t{1} << 40));
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.Item(0).text, "a");
}

TEST(CaseFoldTest, FoldsTheLettersOfEachCodePage) {
  const CaseFold latin(1252), cyrillic(1251), ascii(437);
  EXPECT_TRUE(latin.Equal("\xC4PFEL", "\xE4pfel"));  // Ä / ä
  EXPECT_FALSE(latin.Equal("\xD7", "\xF7"));         // × and ÷ are not letters
  EXPECT_TRUE(cyrillic.Equal("\xC4\xC0", "\xE4\xE0"));
  EXPECT_TRUE(cyrillic.Equal("\xA8", "\xB8"));  // Ё / ё
  EXPECT_FALSE(ascii.Equal("\xC4", "\xE4"));
  EXPECT_LT(latin.Compare("abc", "ABD"), 0);
  EXPECT_LT(latin.Compare("ab", "abc"), 0);
}

TEST(CaseFoldTest, Utf8ComparesWholeCharactersWithoutCase) {
  const CaseFold utf8(CP_UTF8);
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"\xC3\x84PFEL", "\xC3\xA4pfel", true},                          // A-umlaut
      {"\xCE\x91\xCE\x92\xCE\x93", "\xCE\xB1\xCE\xB2\xCE\xB3", true},  // Greek alpha beta gamma
      {"\xCE\x86", "\xCE\xAC", true},                                  // Greek alpha with tonos
      {"\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x82", true},                  // sigma, final sigma
      {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6", true},                  // Cyrillic yo, zhe
      {"\xD2\x90", "\xD2\x91", true},                                  // Ukrainian ghe with upturn
      {"\xC4\x80\xC5\x81\xC5\xBB", "\xC4\x81\xC5\x82\xC5\xBC", true},  // A-macron, L-stroke, Z-dot
      {"\xE1\xBA\xA0", "\xE1\xBA\xA1", true},  // Vietnamese A with dot below
      {"\xEF\xBC\xA1", "\xEF\xBD\x81", true},  // full-width A
      {"\xC3\x9F", "ss", false},               // sharp s keeps its case
      {"\xC3\x97", "\xC3\xB7", false},         // times and divide: no letters
      {"a", "\xC3\xA1", false},                // accents matter
      {"\x80", "\x81", false},                 // malformed bytes stay apart
  };
  for (const Case& c : cases) EXPECT_EQ(utf8.Equal(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_TRUE(utf8.StartsWith("\xC3\x89lan", "\xC3\xA9"));
  EXPECT_FALSE(utf8.StartsWith("\xC3\x89lan", "\xC3"));  // half a character is none
  EXPECT_LT(utf8.Compare("\xC3\xA9", "\xC3\x8A"), 0);    // e-acute before E-circumflex
  EXPECT_LT(utf8.Compare("\xD0\x96", "\xD0\xB6\xD0\xB0"), 0);
  EXPECT_EQ(FoldCase(U'\u0130'), U'i');
}

}  // namespace
