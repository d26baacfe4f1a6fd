/*
 * Checks how string lists edit, sort, search, split and join text, report changes and travel
 * through streams. Results are copied into plain vectors so that a whole list is compared at once.
 * A second strings class supplies bare storage, which shows what the shared base builds from a few
 * primitive operations. Several tests carry one list through successive steps, so a later
 * expectation depends on the edits before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace {

std::vector<AnsiString> Contents(const TStrings& s) {
  std::vector<AnsiString> out;
  for (int i = 0; i < s.Count(); ++i) out.push_back(s.Strings(i));
  return out;
}

// Storage of its own, with only the abstract operations, as a list box's strings class has:
// checks what TStrings builds on top of them.
class TBareStrings : public TStrings {
 public:
  std::vector<AnsiString> Data;
  // Logs every call of the update hook, so a test can see how many brackets reached the storage
  // and in what order.
  std::vector<bool> UpdateStates;
  void Clear() override { Data.clear(); }
  void Delete(int Index) override { Data.erase(Data.begin() + Index); }
  void Insert(int Index, const AnsiString& S) override { Data.insert(Data.begin() + Index, S); }

 protected:
  // A bad index throws the standard out_of_range here, not the string list's own error.
  AnsiString Get(int Index) const override { return Data.at(static_cast<std::size_t>(Index)); }
  int GetCount() const override { return static_cast<int>(Data.size()); }
  void SetUpdateState(bool Updating) override { UpdateStates.push_back(Updating); }
};

TEST(StringList, EditsAndObjects) {
  TStringList list;
  TComponent tag(nullptr);
  EXPECT_EQ(list.Add("b"), 0);
  EXPECT_EQ(list.AddObject("c", &tag), 1);
  list.Insert(0, "a");
  list.SetStrings(2, "C");
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"a", "b", "C"}));
  EXPECT_EQ(list.Objects(2), &tag);  // Put keeps the object
  EXPECT_EQ(list.IndexOf("B"), 1);   // ignoring case
  EXPECT_EQ(list.IndexOf("z"), -1);
  EXPECT_EQ(list.IndexOfObject(&tag), 2);
  list.Exchange(0, 2);
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"C", "b", "a"}));
  // The target index counts after the removal: taking "C" from 0 leaves "b", "a", and putting it
  // at 2 makes it last.
  list.Move(0, 2);
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"b", "a", "C"}));
  EXPECT_EQ(list.Objects(2), &tag);
  list.Delete(1);
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"b", "C"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexErrors) {
  TStringList list;
  list.Add("only");
  // With one item, index 1 is already out of range for reading, but inserting at 1 would append,
  // so the insertion is tried at 2.
  struct Case {
    std::function<void()> act;
    const char* message;
  } cases[] = {
      {[&] { list.Strings(1); }, "List index out of bounds (1)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(2, "x"); }, "List index out of bounds (2)"},
      {[&] { list.SetStrings(5, "x"); }, "List index out of bounds (5)"},
      {[&] { list.Objects(3); }, "List index out of bounds (3)"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.message;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Every refused call must leave the list as it was.
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"only"}));
}

TEST(StringList, SortedWithDuplicates) {
  // "banana" equals "Banana" when case is ignored, so the three modes drop it, keep it after the
  // first one, or raise.
  struct Case {
    TDuplicates duplicates;
    std::vector<AnsiString> want;
    bool raises;
  } cases[] = {
      {dupIgnore, {"apple", "Banana", "cherry"}, false},
      {dupAccept, {"apple", "Banana", "banana", "cherry"}, false},
      {dupError, {"apple", "Banana", "cherry"}, true},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.duplicates);
    list.Add("cherry");
    list.Add("Banana");
    list.Add("apple");
    try {
      list.Add("banana");
      EXPECT_FALSE(c.raises);
    } catch (const EStringListError& e) {
      EXPECT_TRUE(c.raises);
      EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // Compared outside the try, so the raising mode is also shown to have added nothing.
    EXPECT_EQ(Contents(list), c.want);
  }
  TStringList list;
  list.SetText("b\na\nc");
  list.SetSorted(true);
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"a", "b", "c"}));
  int where = -1;
  // A failed search still sets the index to where the item would go: "bb" belongs after "b" at 1
  // and before "c", so 2.
  EXPECT_FALSE(list.Find("bb", where));
  EXPECT_EQ(where, 2);
  EXPECT_EQ(list.IndexOf("C"), 2);
  try {
    list.Insert(0, "x");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
  }
  // With case counted, "B" is no longer a duplicate of "b", and it sorts first because capitals
  // have lower codes: B is 66, a is 97.
  list.SetCaseSensitive(true);
  list.Add("B");
  EXPECT_EQ(Contents(list), (std::vector<AnsiString>{"B", "a", "b", "c"}));
}

TEST(StringList, TextSplitsAtEveryLineBreak) {
  // CR, LF and the pair CR LF each count as one break. A break ends a line and does not start
  // another, so a final one adds no empty line; that is why "\r\n" gives one empty line while ""
  // gives none.
  struct Case {
    const char* text;
    std::vector<AnsiString> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\r\n", {""}},
  };
  TStringList list;
  for (const Case& c : cases) {
    list.SetText(c.text);
    EXPECT_EQ(Contents(list), c.lines) << c.text;
  }
  list.SetText("a\nb");
  // Writing normalises: every line gets CR LF, the last one too, so the text given in does not
  // come back byte for byte.
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
}

TEST(StringList, CommaText) {
  // Blanks separate items as commas do, unless quoted. Writing quotes an item that holds a blank
  // or a quote and doubles the inner quotes. A lone empty item is written as a quoted empty
  // string, because an empty text already means a list with no items.
  struct Case {
    const char* text;
    std::vector<AnsiString> items;
    const char* written;  // what CommaText gives back
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}, "a,b,c"},
      {"a b", {"a", "b"}, "a,b"},
      {"\"a b\",c", {"a b", "c"}, "\"a b\",c"},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {"a,,b", {"a", "", "b"}, "a,,b"},
      {"a,", {"a", ""}, "a,"},
      {" , a", {"", "a"}, ",a"},
      {"", {}, ""},
      {"\"\"", {""}, "\"\""},
      {"x\"y", {"x\"y"}, "\"x\"\"y\""},
  };
  TStringList list;
  for (const Case& c : cases) {
    list.SetCommaText(c.text);
    EXPECT_EQ(Contents(list), c.items) << c.text;
    EXPECT_EQ(list.CommaText(), c.written) << c.text;
  }
}

TEST(StringList, ChangeEventsOutsideBrackets) {
  TStringList list;
  int changes = 0, changing = 0;
  list.SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, &list);
    ++changes;
  });
  list.SetOnChanging([&](TObject*) { ++changing; });
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(changing, 2);
  // Nested brackets count as one: two edits and an inner pair raise each counter once, from 2 to
  // 3, and the change event waits for the outermost end.
  list.BeginUpdate();
  list.Add("c");
  list.Delete(0);
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  list.EndUpdate();
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(changing, 3);
  list.SetText("x\ny\nz");  // one bracket
  EXPECT_EQ(changes, 4);
  list.EndUpdate();  // unbalanced: nothing
  EXPECT_EQ(changes, 4);
}

TEST(Strings, BaseOperationsOverCustomStorage) {
  TBareStrings bare;
  bare.Add("one");
  bare.Add("two");
  bare.SetStrings(0, "uno");  // Put = Delete + Insert here
  EXPECT_EQ(bare.Data, (std::vector<AnsiString>{"uno", "two"}));
  bare.Exchange(0, 1);
  EXPECT_EQ(bare.Data, (std::vector<AnsiString>{"two", "uno"}));
  // Forgets whatever the edits above recorded, so the comparison below sees the brackets of Assign
  // alone.
  bare.UpdateStates.clear();
  TStringList source;
  source.SetCommaText("p,q,r");
  bare.Assign(&source);
  EXPECT_EQ(bare.Data, (std::vector<AnsiString>{"p", "q", "r"}));
  EXPECT_EQ(bare.UpdateStates,
            (std::vector<bool>{true, false}));  // one bracket, nested ones collapse
  EXPECT_TRUE(bare.Equals(&source));
  EXPECT_EQ(bare.IndexOf("Q"), 1);
  TStringList copy;
  // The opposite direction: the string list can read this source solely through the operations of
  // the shared base class.
  copy.Assign(&bare);
  EXPECT_EQ(Contents(copy), bare.Data);
  try {
    TComponent c(nullptr);
    copy.Assign(&c);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TComponent to a TStringList");
  }
}

TEST(Strings, StreamRoundTrip) {
  TStringList list;
  list.SetCommaText("alpha,beta");
  TMemoryStream stream;
  list.SaveToStream(&stream);
  // Each line is stored with its CR LF: 5 + 2 for "alpha" and 4 + 2 for "beta" make 13.
  EXPECT_EQ(stream.Size(), 13);
  TStringList back;
  // Saving leaves the stream at its end, and loading reads from the current position, so without
  // this nothing would be read.
  stream.SetPosition(0);
  back.LoadFromStream(&stream);
  EXPECT_TRUE(back.Equals(&list));
}

}  // namespace
