// The item collection: which changes rebuild the list box strings and how often, what a rebuild
// does, the items' defaults, the height writers that resize one row, copying and releasing.
#include <algorithm>
#include <functional>

#include <limits>
#include <string>

#include "ZestFixture.h"

namespace {

using zesttest::RowSpec;
using zesttest::ZestTest;

class ZestItemsTest : public ZestTest {
 protected:
  // Rebuilds are counted by the LB_RESETCONTENT each one starts with.
  struct Counts {
    int rebuilds;
    int heightMessages;
  };
  Counts Measure(TZestListBox* list, const std::function<void()>& change) {
    vcltest::MessageRecorder recorder(list);
    change();
    return {recorder.Count(LB_RESETCONTENT), recorder.Count(LB_SETITEMHEIGHT)};
  }
};

TEST_F(ZestItemsTest, NewItemsAreBlankWhileTheListRebuildsAndGetDefaultsAfterwards) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}, {"b"}, {"c"}, {"d"}});
  std::vector<int> answers;
  list->SetOnMeasureItem([&](TWinControl* c, int index, int& height) {
    list->MyMeasureItem(c, index, height);
    answers.push_back(height);
  });
  TLZestItem* fifth = list->ZestItems()->Add();
  // The rebuild ran inside the item's construction: an empty string, measured at 0 (which the
  // list box takes as its smallest row, 1).
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"a", "b", "c", "d", ""}));
  EXPECT_EQ(answers, (std::vector<int>{20, 20, 20, 20, 0}));
  EXPECT_EQ(RowHeight(list, 4), 1);
  EXPECT_EQ(fifth->Caption(), "ZestItem 5");
  EXPECT_EQ(fifth->Height(), 20);
  EXPECT_EQ(fifth->ExHeight(), 20);
  EXPECT_FALSE(fifth->Expanded());
  EXPECT_TRUE(fifth->Picture()->Graphic() == nullptr);
  fifth->SetCaption(fifth->Caption());
  EXPECT_EQ(list->Items()->Strings(4), "ZestItem 5");
  EXPECT_EQ(RowHeight(list, 4), 20);

  TLZestItem orphan(nullptr);
  EXPECT_EQ(orphan.Caption(), "ZestItem 0");
  orphan.SetHeight(33);  // no collection, no list box: only stored
  orphan.SetExHeight(44);
  EXPECT_EQ(orphan.Height(), 33);
  EXPECT_EQ(orphan.ExHeight(), 44);
}

// Which changes cost a rebuild and which resize one row, outside and inside a bracket.
TEST_F(ZestItemsTest, ChangesRebuildOnceOrResizeOneRow) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a", 30, 50, "more"}, {"b"}, {"c"}});
  TLZestItems* items = list->ZestItems();
  TLZestItem* first = items->Items(0);
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(SolidBitmap(4, 4, clRed).get());

  struct Case {
    const char* name;
    std::function<void()> change;
    int rebuilds;
    int heightMessages;
  };
  const Case cases[] = {
      {"same caption", [&] { first->SetCaption("a"); }, 1, 0},
      {"picture", [&] { first->SetPicture(picture.get()); }, 1, 0},
      {"ex text of a collapsed row", [&] { first->SetExText("other"); }, 0, 0},
      {"ex picture of a collapsed row", [&] { first->SetExPicture(picture.get()); }, 0, 0},
      {"height", [&] { first->SetHeight(31); }, 0, 1},
      {"ex height of a collapsed row", [&] { first->SetExHeight(51); }, 0, 0},
      {"move", [&] { items->Items(2)->SetIndex(0); }, 1, 0},
      {"add three in a bracket",
       [&] {
         items->BeginUpdate();
         for (int i = 0; i < 3; ++i) items->Add()->SetCaption("x");
         items->EndUpdate();
       },
       1, 0},
      {"nested brackets",
       [&] {
         items->BeginUpdate();
         items->BeginUpdate();
         items->Delete(0);
         items->EndUpdate();
         items->Delete(0);
         items->EndUpdate();
       },
       1, 0},
      {"heights in a bracket: the closing rebuild measures them",
       [&] {
         items->BeginUpdate();
         items->Items(0)->SetHeight(33);
         items->Add()->SetHeight(44);
         items->EndUpdate();
         EXPECT_EQ(RowHeight(list, 0), 33);
         EXPECT_EQ(RowHeight(list, items->Count() - 1), 44);
       },
       1, 0},
      {"delete", [&] { items->Delete(0); }, 1, 0},
      {"clear", [&] { items->Clear(); }, 1, 0},
      {"clear when empty", [&] { items->Clear(); }, 0, 0},
  };
  for (const Case& c : cases) {
    const Counts counts = Measure(list, c.change);
    EXPECT_EQ(counts.rebuilds, c.rebuilds) << c.name;
    EXPECT_EQ(counts.heightMessages, c.heightMessages) << c.name;
  }
}

TEST_F(ZestItemsTest, RebuildMirrorsCaptionsMeasuresHeightsAndDropsTheSelection) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"one", 30}, {"two", 40}, {"three", 25}});
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(RowHeight(list, 1), 40);
  list->SetItemIndex(1);
  list->ZestItems()->Items(2)->SetCaption("THREE");
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(Strings(list), (std::vector<std::string>{"one", "two", "THREE"}));
  // A height write resizes its row at once, the rebuild measures Height again.
  list->ZestItems()->Items(0)->SetHeight(44);
  EXPECT_EQ(RowHeight(list, 0), 44);
  EXPECT_FALSE(GetUpdateRect(list->Handle(), nullptr, FALSE) == FALSE) << "invalidated";
}

// A rebuild hands each caption to the list box as it is kept, whatever its length (inline, at the
// inline limit, on the heap) or script: a procedure watching the list box's window sees one
// LB_ADDSTRING with each caption, the owner measures each row, and the strings end up equal to the
// captions, before and after a caption moves between the inline and the heap forms.
TEST_F(ZestItemsTest, RebuildSendsEveryCaptionAsItIsKept) {
  const std::vector<std::string> captions = {
      "",
      "a",
      "thirteen char",
      "fourteen chars",
      "fifteen chars!!",
      "sixteen chars!!!",
      std::string(300, 'x'),
      "Gr\xC3\xBC\xC3\x9F Gott",               // two-byte UTF-8 sequences
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // three-byte ones
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 123",  // right to left, then digits
  };
  TZestListBox* list = MakeList();
  std::vector<RowSpec> rows;
  for (const std::string& c : captions) rows.emplace_back(c, 20 + static_cast<int>(rows.size()));
  AddRows(list, rows);
  std::vector<std::string> added;
  int measured = 0;
  list->SetWindowProc([&](TMessage& m) {
    if (m.Msg == LB_ADDSTRING) added.emplace_back(reinterpret_cast<const char*>(m.LParam));
    if (m.Msg == CN_MEASUREITEM) ++measured;
    list->WndProc(m);
  });
  TLZestItems* items = list->ZestItems();
  for (int round = 0; round < 2; ++round) {
    added.clear();
    measured = 0;
    // Round 1 swaps the long and the short captions, so that each moves to the other form.
    items->BeginUpdate();
    for (std::size_t i = 0; i < captions.size(); ++i)
      items->Items(static_cast<int>(i))
          ->SetCaption(captions[round == 0 ? i : captions.size() - 1 - i]);
    items->EndUpdate();
    std::vector<std::string> want = captions;
    if (round == 1) std::reverse(want.begin(), want.end());
    EXPECT_EQ(added, want) << "round " << round;
    EXPECT_EQ(Strings(list), want) << "round " << round;
    EXPECT_EQ(measured, static_cast<int>(captions.size())) << "round " << round;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(items->Items(static_cast<int>(i))->Caption(), want[i]) << i;
  }
  list->SetWindowProc(nullptr);
}

// A row is 1..255 pixels high: the writers clamp, so the stored value, the measured height and
// the row's height agree at once and after a rebuild, also past the 16-bit message parameter.
TEST_F(ZestItemsTest, HeightsOutsideTheRowRangeAreClampedByTheWriters) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}, {"b"}});
  TLZestItem* item = list->ZestItems()->Items(0);
  const std::pair<int, int> cases[] = {
      {-5, 1},
      {0, 1},
      {1, 1},
      {255, 255},
      {256, 255},
      {300, 255},
      {65566, 255},
      {70000, 255},
      {std::numeric_limits<int>::min(), 1},
      {std::numeric_limits<int>::max(), 255},
  };
  for (const auto& [value, clamped] : cases) {
    SCOPED_TRACE(value);
    item->SetExHeight(20);
    item->SetHeight(value);
    EXPECT_EQ(item->Height(), clamped);
    EXPECT_EQ(RowHeight(list, 0), clamped);
    item->SetCaption("a");  // a rebuild measures the stored height
    EXPECT_EQ(RowHeight(list, 0), clamped);
    item->SetHeight(20);
    item->SetExHeight(value);
    EXPECT_EQ(item->ExHeight(), clamped);
    list->SetItemIndex(0);  // expands to ExHeight
    Pump();
    EXPECT_EQ(RowHeight(list, 0), clamped);
    list->SetItemIndex(-1);  // collapses to Height
    Pump();
    EXPECT_EQ(RowHeight(list, 0), 20);
  }
  TLZestItem orphan(nullptr);
  orphan.SetHeight(-5);
  orphan.SetExHeight(70000);
  EXPECT_EQ(orphan.Height(), 1);
  EXPECT_EQ(orphan.ExHeight(), 255);
  // A skin taller than a row can be gives the tallest row.
  list->SetItemBitmap(SolidBitmap(17, 300, clRed).get());
  EXPECT_EQ(list->ItemHeight(), 255);
}

TEST_F(ZestItemsTest, HeightWritesWithoutAWindowAreStoredAndUsedByTheNextRebuild) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}});
  list->SetParent(nullptr);
  ASSERT_FALSE(list->HandleAllocated());
  list->ZestItems()->Items(0)->SetHeight(35);  // the row message is dropped
  EXPECT_FALSE(list->HandleAllocated());
  list->SetParent(Form());
  list->ZestItems()->Items(0)->SetCaption("b");
  EXPECT_EQ(RowHeight(list, 0), 35);
}

TEST_F(ZestItemsTest, ItemChangeEventFiresOnlyWhenCalledFromOutside) {
  TZestListBox* list = MakeList();
  int calls = 0;
  list->ZestItems()->SetOnItemChange([&](TCollectionItem*) { ++calls; });
  AddRows(list, {{"a"}, {"b"}});
  list->ZestItems()->Items(0)->SetCaption("c");
  list->ZestItems()->Delete(1);
  EXPECT_EQ(calls, 0);
  // A descendant that calls it reaches the handler with the item.
  struct Caller : TLZestItems {
    using TLZestItems::DoItemChange;
    using TLZestItems::TLZestItems;
  };
  Caller caller(list);
  TCollectionItem* seen = nullptr;
  caller.SetOnItemChange([&](TCollectionItem* item) {
    ++calls;
    seen = item;
  });
  caller.DoItemChange(list->ZestItems()->Items(0));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, list->ZestItems()->Items(0));
}

TEST_F(ZestItemsTest, CopyingACollectionCarriesTheItemsInOneRebuild) {
  TZestListBox* source = MakeList();
  AddRows(source, {{"a", 30, 60, "ex a"}, {"b", 22, 22}});
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(SolidBitmap(5, 7, clBlue).get());
  source->ZestItems()->Items(1)->SetPicture(picture.get());

  auto* target = Make<TZestListBox>("Zest2", Rect(220, 10, 380, 200));
  AddRows(target, {{"old"}});
  vcltest::MessageRecorder recorder(target);
  target->SetZestItems(source->ZestItems());
  EXPECT_EQ(recorder.Count(LB_RESETCONTENT), 1);
  EXPECT_EQ(Strings(target), (std::vector<std::string>{"a", "b"}));
  const TLZestItem* copy = target->ZestItems()->Items(0);
  EXPECT_EQ(copy->ExText(), "ex a");
  EXPECT_EQ(copy->Height(), 30);
  EXPECT_EQ(copy->ExHeight(), 60);
  EXPECT_EQ(target->ZestItems()->Items(1)->Picture()->Width(), 5);
  EXPECT_EQ(RowHeight(target, 0), 30);

  // Anything but a collection is refused and changes nothing.
  EXPECT_THROW(target->SetZestItems(nullptr), Exception);
  TStringList strings;
  EXPECT_THROW(target->ZestItems()->Assign(&strings), EConvertError);
  EXPECT_EQ(target->ZestItems()->Count(), 2);
  EXPECT_THROW(target->ZestItems()->Items(2), EListError);
}

// Pictures and the extended text are made only for rows that have them; copying an item still
// replaces all three, emptying those the source lacks.
TEST_F(ZestItemsTest, AssigningAnItemReplacesOrEmptiesItsPicturesAndExtendedText) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"plain"}, {"rich", 22, 40, "more"}});
  TLZestItem* plain = list->ZestItems()->Items(0);
  TLZestItem* rich = list->ZestItems()->Items(1);
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(SolidBitmap(5, 7, clBlue).get());
  rich->SetPicture(picture.get());
  rich->SetExPicture(picture.get());

  TLZestItem copy(nullptr);
  copy.Assign(rich);
  EXPECT_EQ(copy.Picture()->Width(), 5);
  EXPECT_EQ(copy.ExPicture()->Height(), 7);
  EXPECT_EQ(copy.ExText(), "more");
  copy.Assign(plain);
  EXPECT_TRUE(copy.Picture()->Graphic() == nullptr);
  EXPECT_TRUE(copy.ExPicture()->Graphic() == nullptr);
  EXPECT_EQ(copy.ExText(), "");
  EXPECT_EQ(copy.Caption(), "plain");
  rich->SetPicture(nullptr);
  EXPECT_TRUE(rich->Picture()->Graphic() == nullptr);
  EXPECT_EQ(rich->ExPicture()->Width(), 5);
}

// Rows given equal extended texts may share one copy, yet each keeps what it was given: through
// more distinct texts than the list remembers, a change to one row, and a row given its own text.
TEST_F(ZestItemsTest, RowsGivenEqualExtendedTextsEachKeepTheirOwn) {
  TZestListBox* list = MakeList();
  TLZestItems* items = list->ZestItems();
  constexpr int kRows = 30;
  auto textOf = [](int row) { return "extended text of kind " + std::to_string(row % 12); };
  items->BeginUpdate();
  for (int row = 0; row < kRows; ++row) items->Add()->SetExText(textOf(row));
  items->EndUpdate();
  for (int row = 0; row < kRows; ++row) EXPECT_EQ(items->Items(row)->ExText(), textOf(row)) << row;

  items->Items(0)->SetExText("changed");
  items->Items(12)->SetExText(items->Items(12)->ExText());
  items->Items(24)->SetExText("");
  EXPECT_EQ(items->Items(0)->ExText(), "changed");
  EXPECT_EQ(items->Items(12)->ExText(), textOf(0));
  EXPECT_EQ(items->Items(24)->ExText(), "");
  EXPECT_EQ(items->Items(1)->ExText(), textOf(1));

  // A copy outside the list keeps the text after the list's rows are gone.
  TLZestItem copy(nullptr);
  copy.Assign(items->Items(13));
  items->Clear();
  EXPECT_EQ(copy.ExText(), textOf(1));
  copy.SetExText(copy.ExText() + " and more");
  EXPECT_EQ(copy.ExText(), textOf(1) + " and more");
}

// Rows given one picture may share its graphic, but each row still shows what it was given
// when it was given it, and a change made through one row's picture stays in that row.
TEST_F(ZestItemsTest, RowsGivenOnePictureShowItAndAChangeThroughOneRowStaysThere) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}, {"b"}, {"c"}, {"d"}});
  TLZestItems* items = list->ZestItems();
  auto pixel = [&](int row, int x, int y) {
    return static_cast<TBitmap*>(items->Items(row)->Picture()->Graphic())->Canvas()->Pixels(x, y);
  };
  auto picture = std::make_unique<TPicture>();
  picture->SetGraphic(SolidBitmap(5, 7, clBlue).get());
  items->BeginUpdate();
  items->Items(0)->SetPicture(picture.get());
  items->Items(1)->SetPicture(picture.get());
  picture->Bitmap()->Canvas()->SetPixels(0, 0, clRed);  // the caller's picture changes between rows
  items->Items(2)->SetPicture(picture.get());
  items->Items(3)->Assign(items->Items(0));
  items->EndUpdate();

  TPicture* own = items->Items(0)->Picture();
  own->Bitmap()->Canvas()->SetPixels(1, 1, clLime);
  EXPECT_EQ(pixel(0, 1, 1), clLime);
  EXPECT_EQ(pixel(1, 1, 1), clBlue);
  EXPECT_EQ(pixel(3, 1, 1), clBlue);
  EXPECT_EQ(pixel(1, 0, 0), clBlue);
  EXPECT_EQ(pixel(2, 0, 0), clRed);
  EXPECT_EQ(pixel(2, 1, 1), clBlue);

  // A picture handed out stays the row's: a later SetPicture copies into it.
  items->Items(0)->SetPicture(picture.get());
  EXPECT_EQ(items->Items(0)->Picture(), own);
  EXPECT_EQ(pixel(0, 0, 0), clRed);
  EXPECT_EQ(pixel(0, 1, 1), clBlue);
}

TEST_F(ZestItemsTest, ReleasingTheControlReleasesEveryItemWithoutARebuild) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a"}, {"b"}, {"c"}});
  int rebuilds = 0;
  list->SetWindowProc([&](TMessage& m) {
    if (m.Msg == LB_RESETCONTENT) ++rebuilds;
    list->WndProc(m);
  });
  delete list;
  EXPECT_EQ(rebuilds, 0);
}

TEST_F(ZestItemsTest, CollectionOwnerAndNamePathRunThroughTheListBox) {
  TZestListBox* list = MakeList();
  EXPECT_EQ(list->ZestItems()->Owner(), list);
  EXPECT_EQ(list->ZestItems()->GetNamePath(), "Zest1.ZestItems");
}

TEST_F(ZestItemsTest, RebuildWithoutAParentWindowRaisesAndAddsNothing) {
  TZestListBox orphan(nullptr);
  orphan.SetName("Orphan");
  try {
    orphan.ZestItems()->Add();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'Orphan' has no parent window");
  }
  EXPECT_EQ(orphan.ZestItems()->Count(), 0) << "the failed item is not left behind";
}

}  // namespace
