// Rows measured and painted by the control, on real pixels of the window surface: backgrounds
// by selection and index, the picture at (3, 3) and the caption after it, the caption formats,
// the extended text under the caption, expansion and its early return, AllowExpand, the
// prototype's skin, and the row bitmap released between paints.
#include <functional>
#include <optional>

#include "ZestFixture.h"
#include "control/ZestListBoxLayout.h"

namespace {

using zesttest::RowSpec;
using zesttest::ZestTest;

constexpr TColor kSkin = 0x0030C020;
constexpr TColor kRed = 0x000000FF;
constexpr TColor kGreen = 0x0000C000;
constexpr TColor kBlue = 0x00FF0000;

class RowPaintingTest : public ZestTest {
 protected:
  // A dark pixel: text of the default black font.
  static bool Dark(TColor c) { return GetRValue(c) < 110 && GetGValue(c) < 110; }

  std::optional<RECT> TextIn(TZestListBox* list, const RECT& area) {
    return Extent(list, area, [](TColor c) { return Dark(c); });
  }

  static std::unique_ptr<TPicture> PictureOf(int width, int height, TColor color) {
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(SolidBitmap(width, height, color).get());
    return picture;
  }
};

TEST_F(RowPaintingTest, BackgroundsFollowIndexAndSelectionAndTheSkin) {
  TZestListBox* list = MakeList();
  list->SetItemBitmap(SolidBitmap(17, 20, kSkin).get());
  AddRows(list, {{"a"}, {"b"}, {"c"}});
  Pump();
  EXPECT_EQ(Client(list, 150, 10), kColor1);
  EXPECT_EQ(Client(list, 150, 30), kColor2);
  EXPECT_EQ(Client(list, 150, 50), kColor1);
  EXPECT_EQ(Client(list, 150, 70), kBack) << "below the last row";
  EXPECT_TRUE(TextIn(list, RowRect(list, 0))) << "caption in the font's colour";

  list->SetItemIndex(1);
  Pump();
  EXPECT_EQ(Client(list, 150, 30), kSkin);
  EXPECT_TRUE(TextIn(list, RowRect(list, 1))) << "no highlight colour, the font's own";
  EXPECT_EQ(list->Buffer()->Width(), 0);
  EXPECT_EQ(list->Buffer()->Height(), 0);

  // Alternating colours follow the index, not the visible position.
  AddRows(list, {{"d"}, {"e"}, {"f"}, {"g"}, {"h"}, {"i"}, {"j"}, {"k"}, {"l"}, {"m"}});
  list->SetTopIndex(1);
  Pump();
  EXPECT_EQ(Client(list, 150, 10), kColor2);

  // Without a skin image a selected row stays on its own colour.
  list->SetItemBitmap(nullptr);
  list->SetItemIndex(2);
  Pump();
  EXPECT_EQ(Client(list, 150, RowRect(list, 2).top + 2), kColor1);
}

TEST_F(RowPaintingTest, PictureSitsAtThreeThreeAndMovesTheCaption) {
  TZestListBox* list = MakeList();
  list->SetItemMargin(7);  // the skin's margin, not the row's insets
  AddRows(list, {{"Item", 24}, {"Item", 24}, {"Item", 24}});
  auto picture = PictureOf(10, 8, kRed);
  list->ZestItems()->Items(0)->SetPicture(picture.get());
  auto empty = std::make_unique<TPicture>();
  empty->SetGraphic(std::make_unique<TBitmap>().get());  // a graphic without an image
  list->ZestItems()->Items(1)->SetPicture(empty.get());
  Pump();

  const RECT r0 = RowRect(list, 0);
  EXPECT_EQ(Client(list, 3, 3), kRed);
  EXPECT_EQ(Client(list, 12, 10), kRed);
  EXPECT_NE(Client(list, 2, 3), kRed);
  EXPECT_NE(Client(list, 13, 3), kRed);
  EXPECT_NE(Client(list, 3, 11), kRed);
  const auto textAfterPicture = TextIn(list, {13, r0.top, r0.right, r0.bottom});
  ASSERT_TRUE(textAfterPicture);
  const auto textWithEmptyPicture = TextIn(list, RowRect(list, 1));
  const auto textWithout = TextIn(list, RowRect(list, 2));
  ASSERT_TRUE(textWithEmptyPicture && textWithout);
  // The same caption, moved by the picture's width + 2, or by 2 for an empty graphic.
  EXPECT_EQ(textAfterPicture->left, textWithout->left + 12);
  EXPECT_EQ(textWithEmptyPicture->left, textWithout->left + 2);
  EXPECT_GE(textWithout->left, 3);
  EXPECT_LE(textWithout->left, 5);
}

// Single-line captions are centred vertically and aligned; a selected row with an extended text
// wraps its caption from the top of the text rectangle, whatever the expansion says.
TEST_F(RowPaintingTest, CaptionFormatFollowsSelectionExtendedTextAndAlignment) {
  TZestListBox* list = MakeList();
  list->SetAllowExpand(false);
  AddRows(list, {{"Caption", 40, 40, "more"}, {"Caption", 40}});
  Pump();
  const RECT r0 = RowRect(list, 0), r1 = RowRect(list, 1);
  const auto centred = TextIn(list, r0);
  ASSERT_TRUE(centred);
  const int middle = (centred->top + centred->bottom) / 2;
  EXPECT_NEAR(middle, (r0.top + r0.bottom) / 2, 2);

  list->SetItemIndex(0);
  Pump();
  const auto wrapped = TextIn(list, r0);
  ASSERT_TRUE(wrapped);
  EXPECT_LE(wrapped->top, r0.top + 3 + 3) << "from the top";
  EXPECT_FALSE(list->ZestItems()->Items(0)->Expanded());
  EXPECT_EQ(RowHeight(list, 0), 40);

  struct Case {
    TAlignment alignment;
    int expectedCentre;
  };
  RECT client{};
  GetClientRect(list->Handle(), &client);
  for (const Case c : {Case{taRightJustify, -1}, Case{taCenter, client.right / 2}}) {
    list->SetAlignment(c.alignment);
    Pump();
    const auto text = TextIn(list, r1);
    ASSERT_TRUE(text);
    if (c.alignment == taRightJustify) {
      EXPECT_GE(text->right, client.right - 3 - 2);
      EXPECT_LE(text->right, client.right - 3);
    } else {
      EXPECT_NEAR((text->left + text->right) / 2, c.expectedCentre, 2);
    }
  }
}

TEST_F(RowPaintingTest, SelectingARowWithTwoHeightsExpandsItAndShowsItsExtendedContent) {
  TZestListBox* list = MakeList();
  list->SetItemBitmap(SolidBitmap(17, 20, kSkin).get());
  list->Font()->SetColor(kRed);
  auto exFont = std::make_unique<TFont>();
  exFont->SetColor(kBlue);
  list->SetExFont(exFont.get());
  AddRows(list, {{"Grows", 22, 54, "Extended text"}, {"Other", 30}});
  auto small = PictureOf(16, 16, kSkin);
  auto large = PictureOf(48, 48, kGreen);
  list->ZestItems()->Items(0)->SetPicture(small.get());
  list->ZestItems()->Items(0)->SetExPicture(large.get());
  Pump();
  ASSERT_EQ(RowHeight(list, 0), 22);

  ClickRow(list, 0);
  EXPECT_TRUE(list->ZestItems()->Items(0)->Expanded());
  EXPECT_EQ(RowHeight(list, 0), 54);
  EXPECT_EQ(RowHeight(list, 1), 30);
  EXPECT_EQ(Client(list, 3, 3), kGreen) << "the extended picture";
  EXPECT_EQ(Client(list, 50, 50), kGreen);
  const auto isRed = [](TColor c) { return GetRValue(c) > 150 && GetBValue(c) < 100; };
  const auto isBlue = [](TColor c) { return GetBValue(c) > 150 && GetRValue(c) < 100; };
  const auto caption = Extent(list, {53, 0, 190, 54}, isRed);
  const auto extended = Extent(list, {53, 0, 190, 54}, isBlue);
  ASSERT_TRUE(caption && extended);
  EXPECT_LE(caption->top, 3 + 3);
  // DrawText's height of the caption (one 13-pixel line) + 2 below its top at 3.
  EXPECT_GE(extended->top, 3 + 13 + 2);
  EXPECT_LE(extended->top, 3 + 13 + 2 + 4);
  EXPECT_EQ(extended->left, caption->left) << "left-aligned in the same text rectangle";

  ClickRow(list, 1);
  EXPECT_FALSE(list->ZestItems()->Items(0)->Expanded());
  EXPECT_EQ(RowHeight(list, 0), 22);
  EXPECT_EQ(Client(list, 3, 3), kSkin) << "its own picture again";
  EXPECT_FALSE(Extent(list, {0, 0, 190, 22}, isBlue));

  // Height is written through to the row even while it is expanded.
  ClickRow(list, 0);
  ASSERT_EQ(RowHeight(list, 0), 54);
  list->ZestItems()->Items(0)->SetHeight(24);
  EXPECT_EQ(RowHeight(list, 0), 24);
}

// The toggle gives the row its new height, invalidates and returns without painting; a row
// whose heights are equal flips its flag and is painted at once.
TEST_F(RowPaintingTest, ToggleReturnsEarlyUnlessBothHeightsAreEqual) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"grows", 22, 54, "x"}, {"same", 30, 30, "y"}});
  Pump();
  TLZestItem* grows = list->ZestItems()->Items(0);
  TLZestItem* same = list->ZestItems()->Items(1);
  const TOwnerDrawState selected{odSelected};

  Smear(list);
  vcltest::MessageRecorder recorder(list);
  list->MyDrawItem(list, 0, RowRect(list, 0), selected);
  EXPECT_TRUE(grows->Expanded());
  ASSERT_EQ(recorder.Count(LB_SETITEMHEIGHT), 1);
  for (const TMessage& m : recorder.Messages())
    if (m.Msg == LB_SETITEMHEIGHT) {
      EXPECT_EQ(m.WParam, 0u);
      EXPECT_EQ(m.LParam, 54);
    }
  EXPECT_EQ(Client(list, 150, 5), static_cast<TColor>(kSmear)) << "nothing painted";
  EXPECT_NE(GetUpdateRect(list->Handle(), nullptr, FALSE), FALSE) << "invalidated";

  recorder.Clear();
  const RECT sameRow = RowRect(list, 1);
  list->MyDrawItem(list, 1, sameRow, selected);
  EXPECT_TRUE(same->Expanded());
  EXPECT_EQ(recorder.Count(LB_SETITEMHEIGHT), 0);
  EXPECT_EQ(Client(list, 150, sameRow.top + 2), kColor2)
      << "painted at once; with no skin image, on the odd row colour";
}

TEST_F(RowPaintingTest, WithoutAllowExpandFlagsAndHeightsStayAsTheyAre) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a", 22, 54, "x"}, {"b", 22, 40, "y"}, {"c"}});
  ClickRow(list, 0);
  ASSERT_EQ(RowHeight(list, 0), 54);
  list->SetAllowExpand(false);
  ClickRow(list, 1);
  EXPECT_TRUE(list->ZestItems()->Items(0)->Expanded());
  EXPECT_EQ(RowHeight(list, 0), 54);
  EXPECT_FALSE(list->ZestItems()->Items(1)->Expanded());
  EXPECT_EQ(RowHeight(list, 1), 22);

  list->SetAllowExpand(true);
  Pump();
  EXPECT_FALSE(list->ZestItems()->Items(0)->Expanded());
  EXPECT_EQ(RowHeight(list, 0), 22);
  EXPECT_EQ(RowHeight(list, 1), 40);
}

// Re-creating the window measures every row again; afterwards each row's flag and height agree
// with its selection: the selected row expanded at ExHeight, the others collapsed.
TEST_F(RowPaintingTest, AfterARecreatedWindowOnlyTheSelectedRowIsExpanded) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"a", 22, 54, "x"}, {"b", 22, 54, "y"}, {"c", 22, 54, "z"}, {"d", 22, 54}});
  ClickRow(list, 2);
  ASSERT_EQ(RowHeight(list, 2), 54);
  list->SetMultiSelect(true);
  Pump();
  win32::user::InjectKeyDown(VK_CONTROL);
  ClickRow(list, 0);
  ClickRow(list, 3);
  win32::user::InjectKeyUp(VK_CONTROL);
  list->SetMultiSelect(false);
  Pump();
  int selectedRows = 0;
  for (int row = 0; row < 4; ++row) {
    const bool selected = SendMessageA(list->Handle(), LB_GETSEL, static_cast<WPARAM>(row), 0) > 0;
    selectedRows += selected;
    EXPECT_EQ(list->ZestItems()->Items(row)->Expanded(), selected) << row;
    EXPECT_EQ(RowHeight(list, row), selected ? 54 : 22) << row;
  }
  EXPECT_EQ(selectedRows, 1);
}

// What each change repaints, seen on pixels smeared before it: a row above the changed one is
// repainted only by the control's own invalidation (the list box redraws from the changed row
// down).
TEST_F(RowPaintingTest, ChangesRepaintWhatTheyAffect) {
  auto picture = PictureOf(8, 8, kGreen);
  struct Case {
    const char* what;
    std::function<void(TZestListBox*)> change;
    int row;  // the row looked at
    bool repainted;
  };
  const TOwnerDrawState selected{odSelected};
  const Case cases[] = {
      {"height of a lower row", [](TZestListBox* l) { l->ZestItems()->Items(2)->SetHeight(30); }, 0,
       true},
      {"expansion of a lower row",
       [&](TZestListBox* l) { l->MyDrawItem(l, 2, RowRect(l, 2), selected); }, 0, true},
      {"item margin", [](TZestListBox* l) { l->SetItemMargin(4); }, 0, true},
      {"extended text of the expanded row",
       [](TZestListBox* l) { l->ZestItems()->Items(1)->SetExText("new"); }, 1, true},
      {"extended picture of the expanded row",
       [&](TZestListBox* l) { l->ZestItems()->Items(1)->SetExPicture(picture.get()); }, 1, true},
      {"extended text of a collapsed row",
       [](TZestListBox* l) { l->ZestItems()->Items(2)->SetExText("new"); }, 0, false},
  };
  for (const Case& c : cases) {
    TZestListBox* list = MakeList();
    AddRows(list, {{"a", 22, 54, "x"}, {"b", 22, 54, "y"}, {"c", 22, 54, "z"}});
    ClickRow(list, 1);
    ASSERT_TRUE(list->ZestItems()->Items(1)->Expanded()) << c.what;
    Smear(list);
    c.change(list);
    Pump();
    const RECT r = RowRect(list, c.row);
    EXPECT_EQ(Client(list, 150, r.top + 2) != static_cast<TColor>(kSmear), c.repainted) << c.what;
    delete list;
  }
}

TEST_F(RowPaintingTest, RowsWithoutAnItemAreMeasuredAtItemHeightAndNeverToggle) {
  TZestListBox* list = MakeList();
  AddRows(list, {{"item", 30}});
  list->Items()->Add("loose");
  Pump();
  EXPECT_EQ(RowHeight(list, 1), 16);
  EXPECT_EQ(Client(list, 150, 32), kColor2);
  list->SetItemIndex(1);
  Pump();
  EXPECT_EQ(RowHeight(list, 1), 16);
  EXPECT_TRUE(TextIn(list, RowRect(list, 1)));
}

// A row is as wide as the list scrolls (ScrollWidth), far wider than the window; its bitmap is
// only as wide as the client area, and the row's content still lands where it belongs: a
// right-aligned caption at the far end, seen once the list is scrolled all the way.
TEST_F(RowPaintingTest, RowsWiderThanTheWindowPaintThroughABitmapAsWideAsTheClientArea) {
  for (int scrollWidth : {100'000, 1 << 30}) {
    SCOPED_TRACE(scrollWidth);
    TZestListBox* list = MakeList();
    AddRows(list, {{"Caption"}, {"Second"}});
    list->SetAlignment(taRightJustify);
    list->SetScrollWidth(scrollWidth);
    int widest = 0;
    list->SetOnDrawItem([&](TWinControl* c, int i, const TRect& r, TOwnerDrawState s) {
      list->MyDrawItem(c, i, r, s);
      widest = std::max(widest, list->Buffer()->Width());
    });
    Pump();
    RECT client{};
    GetClientRect(list->Handle(), &client);
    const RECT row = RowRect(list, 0);
    ASSERT_GT(row.right - row.left, client.right) << "the row spans the scroll width";
    const RECT shown{0, row.top, client.right, row.bottom};
    EXPECT_EQ(Client(list, 5, row.top + 5), kColor1);
    EXPECT_EQ(Client(list, client.right - 5, RowRect(list, 1).top + 5), kColor2);
    EXPECT_FALSE(TextIn(list, shown)) << "the caption is at the row's far end";

    SendMessageA(list->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    Pump();
    const std::optional<RECT> caption = TextIn(list, shown);
    ASSERT_TRUE(caption);
    EXPECT_LE(caption->right, client.right - kZestRowInset);
    EXPECT_GT(caption->right, client.right - kZestRowInset - 4);
    EXPECT_EQ(Client(list, 5, row.top + 5), kColor1);

    EXPECT_GT(widest, 0);
    EXPECT_LE(widest, client.right);
    delete list;
  }
}

// A row that runs past the bottom of the client area is composed only where it shows, shifted
// so that what shows is its own top part: the same pixels as when the whole row is in view.
TEST_F(RowPaintingTest, ARowCutByTheClientAreaShowsItsOwnTopPart) {
  TZestListBox* list = MakeList();
  auto skin = SolidBitmap(17, 20, kSkin);
  skin->Canvas()->Brush()->SetColor(kRed);
  skin->Canvas()->FillRect(Rect(0, 19, 17, 20));  // the skin's bottom edge
  list->SetItemBitmap(skin.get());
  list->SetItemMargin(3);
  AddRows(list, {{"first", 60}, {"tall row", 150}, {"after"}});
  int tallest = 0;
  list->SetOnDrawItem([&](TWinControl* c, int i, const TRect& r, TOwnerDrawState s) {
    list->MyDrawItem(c, i, r, s);
    tallest = std::max(tallest, list->Buffer()->Height());
  });
  list->SetItemIndex(1);
  Pump();
  list->SetTopIndex(0);  // selecting brought the whole row into view
  Pump();
  RECT client{};
  GetClientRect(list->Handle(), &client);
  const RECT cut = RowRect(list, 1);
  ASSERT_GT(cut.bottom, client.bottom) << "the tall row runs past the client area";
  const int shown = client.bottom - cut.top;
  std::vector<TColor> before;
  for (int y = 0; y < shown; ++y)
    for (int x = 0; x < client.right; ++x) before.push_back(Client(list, x, cut.top + y));
  EXPECT_NE(Client(list, 100, client.bottom - 1), kRed) << "the row's bottom edge is out of view";
  EXPECT_TRUE(TextIn(list, {0, cut.top, client.right, client.bottom})) << "its caption shows";
  EXPECT_LE(tallest, client.bottom) << "the row bitmap is no taller than what shows";

  list->SetTopIndex(1);
  Pump();
  const RECT whole = RowRect(list, 1);
  ASSERT_EQ(whole.top, 0);
  ASSERT_LE(whole.bottom, client.bottom);
  EXPECT_EQ(Client(list, 100, whole.bottom - 1), kRed);
  std::vector<TColor> after;
  for (int y = 0; y < shown; ++y)
    for (int x = 0; x < client.right; ++x) after.push_back(Client(list, x, whole.top + y));
  EXPECT_EQ(before, after);
}

TEST_F(RowPaintingTest, PrototypeLendsItsSkinAndIsForgottenWhenDestroyed) {
  TZestListBox* list = MakeList();
  list->SetItemBitmap(SolidBitmap(17, 20, kRed).get());
  AddRows(list, {{"a"}, {"b"}});
  auto* prototype = Make<TZestListBox>("Proto", Rect(220, 10, 300, 100));
  prototype->SetItemBitmap(SolidBitmap(17, 24, kSkin).get());
  prototype->SetItemMargin(4);
  prototype->SetColor(kGreen);

  list->SetPrototype(prototype);
  EXPECT_EQ(list->Color(), kGreen);
  EXPECT_EQ(list->ItemMargin(), 4);
  EXPECT_EQ(list->ItemHeight(), 24);
  list->SetItemIndex(0);
  Pump();
  EXPECT_EQ(Client(list, 150, 10), kSkin);

  prototype->SetItemMargin(1);  // not followed
  EXPECT_EQ(list->ItemMargin(), 4);
  delete prototype;
  EXPECT_EQ(list->Prototype(), nullptr);
  list->Invalidate();
  Pump();
  EXPECT_EQ(Client(list, 150, 10), kRed);
}

// Two list boxes naming each other share one free-notification link: undoing one side of the
// pair, or destroying either, must leave no reference to a destroyed list box (the sanitized
// build fails on a read of freed memory while the selected row paints).
TEST_F(RowPaintingTest, PrototypeCycleKeepsTheLinkWhileEitherSideRefersToTheOther) {
  enum class Undo { kNothing, kThisSide, kOtherSide };
  for (const Undo undo : {Undo::kNothing, Undo::kThisSide, Undo::kOtherSide}) {
    SCOPED_TRACE(static_cast<int>(undo));
    TZestListBox* list = MakeList();
    list->SetItemBitmap(SolidBitmap(17, 20, kRed).get());
    AddRows(list, {{"a"}, {"b"}});
    // Owned elsewhere, so that it goes without the list's owner being told.
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* other = new TZestListBox(owner.get());
    other->SetItemBitmap(SolidBitmap(17, 20, kSkin).get());
    list->SetPrototype(other);
    other->SetPrototype(list);
    if (undo == Undo::kThisSide) list->SetPrototype(nullptr);
    if (undo == Undo::kOtherSide) other->SetPrototype(nullptr);
    owner.reset();
    EXPECT_EQ(list->Prototype(), nullptr);
    list->SetItemIndex(0);
    Pump();
    EXPECT_EQ(Client(list, 150, 10), kRed);

    // And the other way round: the list goes first.
    auto keeper = std::make_unique<TComponent>(nullptr);
    auto* survivor = new TZestListBox(keeper.get());
    survivor->SetPrototype(list);
    list->SetPrototype(survivor);
    if (undo == Undo::kThisSide) survivor->SetPrototype(nullptr);
    if (undo == Undo::kOtherSide) list->SetPrototype(nullptr);
    delete list;
    EXPECT_EQ(survivor->Prototype(), nullptr);
  }
}

}  // namespace
