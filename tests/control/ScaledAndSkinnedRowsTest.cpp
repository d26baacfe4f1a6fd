// What a user sees of a row when the control is scaled for a denser screen and when it lies on
// a skin whose corners, edges and centre differ: the fixed insets, the picture, the text and the
// skin's corners all grow with the scale, and ItemMargin decides how much of the skin stays
// unstretched. Also the row heights an expanded row answers to.
#include <optional>

#include "ZestFixture.h"
#include "control/ZestListBoxLayout.h"

namespace {

using zesttest::ZestTest;

constexpr TColor kCorner = 0x000000FF;   // red
constexpr TColor kEdge = 0x0000C000;     // green
constexpr TColor kCentre = 0x00FF0000;   // blue
constexpr TColor kPicture = 0x0000FFFF;  // yellow

// Scaled as a form read on a denser screen scales each of its controls.
class ScalableList : public TZestListBox {
 public:
  using TZestListBox::ChangeScale;
  using TZestListBox::TZestListBox;
};

class ScaledAndSkinnedRowsTest : public ZestTest {
 protected:
  // 12 x 12: 3 x 3 corners, 3-pixel edges, a 6 x 6 centre, each part in its own colour.
  static std::unique_ptr<TBitmap> PartedSkin() {
    auto skin = SolidBitmap(12, 12, kCentre);
    TCanvas* canvas = skin->Canvas();
    canvas->Brush()->SetColor(kEdge);
    canvas->FillRect(Rect(0, 0, 12, 3));
    canvas->FillRect(Rect(0, 9, 12, 12));
    canvas->FillRect(Rect(0, 0, 3, 12));
    canvas->FillRect(Rect(9, 0, 12, 12));
    canvas->Brush()->SetColor(kCorner);
    for (const TRect& corner :
         {Rect(0, 0, 3, 3), Rect(9, 0, 12, 3), Rect(0, 9, 3, 12), Rect(9, 9, 12, 12)})
      canvas->FillRect(corner);
    return skin;
  }

  // One row with a 4 x 4 picture and a caption with ascender and descender, and a row below.
  TZestListBox* MakeRow(int scale) {
    // Small enough to stay inside the form at twice the size.
    auto* list = Make<ScalableList>("Zest1", Rect(0, 0, 150, 100));
    list->SetItemColor1(kColor1);
    list->SetItemColor2(kColor2);
    // A font of its own, not the form's: the control scales it itself.
    list->Font()->SetHeight(-13);
    list->SetItemBitmap(PartedSkin().get());
    list->SetItemMargin(3);
    AddRows(list, {{"Hg", 20, 40, "More"}, {"next"}});
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(SolidBitmap(4, 4, kPicture).get());
    list->ZestItems()->Items(0)->SetPicture(picture.get());
    if (scale != 1) list->ChangeScale(scale, 1);
    Pump();
    return list;
  }

  static bool Dark(TColor c) {
    return GetRValue(c) < 110 && GetGValue(c) < 110 && GetBValue(c) < 110;
  }
};

TEST_F(ScaledAndSkinnedRowsTest, AtTwiceTheDensityInsetsPictureAndTextGrowWithTheControl) {
  struct Seen {
    RECT picture;
    RECT text;
  };
  auto look = [&](int scale) {
    TZestListBox* list = MakeRow(scale);
    const RECT row = RowRect(list, 0);
    EXPECT_EQ(row.bottom - row.top, 20 * scale) << "the row's height follows the scale";
    const std::optional<RECT> picture = Extent(list, row, [](TColor c) { return c == kPicture; });
    const std::optional<RECT> text = Extent(list, row, [](TColor c) { return Dark(c); });
    delete list;
    if (!picture || !text) {
      ADD_FAILURE() << "at scale " << scale << " the row shows no "
                    << (picture ? "caption" : "picture");
      return Seen{};
    }
    return Seen{*picture, *text};
  };
  const Seen one = look(1);
  const Seen two = look(2);
  EXPECT_EQ(one.picture.left, kZestRowInset);
  EXPECT_EQ(one.picture.top, kZestRowInset);
  EXPECT_EQ(two.picture.left, 2 * kZestRowInset) << "the row's inset was not scaled";
  EXPECT_EQ(two.picture.top, 2 * kZestRowInset) << "the row's inset was not scaled";
  EXPECT_EQ(two.picture.right - two.picture.left, 8) << "the picture was not enlarged";
  EXPECT_GE(two.text.left, two.picture.right + 2 * kZestRowGap)
      << "the gap between picture and caption was not scaled";
  const int oneHigh = one.text.bottom - one.text.top, twoHigh = two.text.bottom - two.text.top;
  EXPECT_GE(twoHigh * 10, oneHigh * 17)
      << "the caption's font was not scaled: its letters are " << oneHigh
      << " pixels high at 1x and " << twoHigh << " at 2x";
}

// The skin's corners stay ItemMargin pixels square (scaled with the control), its edges keep
// their thickness, and the centre fills the rest of the selected row.
TEST_F(ScaledAndSkinnedRowsTest, ASelectedRowKeepsTheSkinsCornersAndEdgesAtEveryScale) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    TZestListBox* list = MakeRow(scale);
    list->SetItemIndex(0);
    Pump();
    const RECT row = RowRect(list, 0);
    ASSERT_EQ(row.bottom - row.top, 40 * scale) << "the selected row expands";
    const int m = 3 * scale;  // the corner in the row
    const int right = row.right - 1, bottom = row.bottom - 1;
    struct Probe {
      const char* where;
      int x, y;
      TColor colour;
    };
    const Probe probes[] = {
        {"top-left corner", 0, row.top, kCorner},
        {"inside the top-left corner", m - 1, row.top + m - 1, kCorner},
        {"top-right corner", right, row.top, kCorner},
        {"bottom-left corner", 0, bottom, kCorner},
        {"bottom-right corner", right - (m - 1), bottom - (m - 1), kCorner},
        {"top edge past the corner", m + 4, row.top, kEdge},
        {"top edge's inner line", (row.right - row.left) / 2, row.top + m - 1, kEdge},
        {"left edge's inner line", m - 1, (row.top + row.bottom) / 2, kEdge},
        {"bottom edge", (row.right - row.left) / 2, bottom, kEdge},
        {"centre next to the top-right corner", right - m, row.top + m, kCentre},
        {"centre next to the bottom-right corner", right - m, bottom - m, kCentre},
    };
    for (const Probe& p : probes) {
      const TColor seen = Client(list, p.x, p.y);
      EXPECT_EQ(seen, p.colour) << p.where << " at (" << p.x << ", " << p.y << ") is 0x" << std::hex
                                << seen;
    }
    delete list;
  }
}

// Height always sets the row; ExHeight only while the row is shown expanded, and then to the new
// ExHeight, not back to Height.
TEST_F(ScaledAndSkinnedRowsTest, HeightWritersOnAnExpandedRowKeepItsShownHeight) {
  TZestListBox* list = MakeRow(1);
  TLZestItem* item = list->ZestItems()->Items(0);
  list->SetItemIndex(0);
  Pump();
  ASSERT_TRUE(item->Expanded());
  ASSERT_EQ(RowHeight(list, 0), 40);
  item->SetExHeight(50);
  Pump();
  EXPECT_EQ(RowHeight(list, 0), 50) << "ExHeight on the expanded row";
  EXPECT_EQ(RowRect(list, 1).top, 50) << "the row below moves";
  item->SetHeight(25);
  EXPECT_EQ(RowHeight(list, 0), 25) << "Height sets the row, expanded or not";
  list->SetItemIndex(1);
  Pump();
  EXPECT_FALSE(item->Expanded());
  item->SetExHeight(60);
  EXPECT_EQ(RowHeight(list, 0), 25) << "ExHeight of a collapsed row leaves it";
  delete list;
}

}  // namespace
