// TListBox: the owner-draw flows around OnMeasureItem and OnDrawItem, the ItemHeight writer,
// keeping the window's state across re-creation, strings without a window, OnClick.
#include "ControlsFixture.h"

namespace {

using vcltest::VclTest;

// Tests the list box at two levels. RowCanvas hands the control a draw message directly and
// inspects the pixels, while other tests work through the real window with strings, clicks and
// repaints. Handlers record what they were given, and the checks compare that with the window's
// own answers. Where a setter makes a new window, the handle is compared before and after. This
// fill colour differs from every colour the tests give the box, so a pixel shows whether the
// handler or the control painted it.
constexpr COLORREF kHandlerFill = RGB(0, 200, 0);

class ListBoxTest : public VclTest {
 protected:
  // The style is set before the strings go in, so the rows are added to a box of the final style.
  // A test whose handler must see rows being added passes no items and adds them after setting the
  // handler.
  TListBox* MakeBox(TListBoxStyle style, std::initializer_list<const char*> items = {}) {
    auto* box = Make<TListBox>("ListBox1", Rect(0, 0, 150, 200));
    box->SetStyle(style);
    for (const char* s : items) box->Items()->Add(s);
    return box;
  }

  // Asks the window rather than the control's ItemHeight property, so it shows the height really
  // in use for that row.
  static LRESULT RowHeight(TListBox* box, int row) {
    return SendMessageA(box->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0);
  }
};

// A memory DC with a white 60 x 20 bitmap, for drawing one row by hand.
class RowCanvas {
 public:
  RowCanvas() : FDC(CreateCompatibleDC(nullptr)), FBitmap(CreateCompatibleBitmap(FDC, 60, 20)) {
    FOld = SelectObject(FDC, FBitmap);
    const RECT all{0, 0, 60, 20};
    FillRect(FDC, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the DC's first bitmap goes back
  // before the two deletes.
  ~RowCanvas() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  HDC DC() const { return FDC; }
  // Draws row `item` in the given state through the list box's reflected message.
  DRAWITEMSTRUCT Draw(TListBox* box, UINT item, UINT state) const {
    DRAWITEMSTRUCT dis{ODT_LISTBOX,    0, item, ODA_DRAWENTIRE, state, box->Handle(), FDC,
                       {0, 0, 60, 20}, 0};
    // This is the form in which a parent window hands WM_DRAWITEM back to the control. Performing
    // it directly skips the window's own painting, so the output lands in this canvas's DC.
    box->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return dis;
  }
  // A focus rectangle inverts only some of the pixels along the edge, so one pixel of another
  // colour is enough to reveal it. A solid edge means there is no rectangle, or two that cancelled
  // each other.
  bool TopEdgeIs(COLORREF color) const {
    for (int x = 0; x < 60; ++x)
      if (GetPixel(FDC, x, 0) != color) return false;
    return true;
  }

 private:
  // FDC must stay declared before FBitmap: members are initialised in declaration order, and the
  // bitmap is created from the DC.
  HDC FDC;
  HBITMAP FBitmap;
  HGDIOBJ FOld;
};

TEST_F(ListBoxTest, VariableRowsAreMeasuredOnePerStringStartingFromItemHeight) {
  TListBox* box = MakeBox(lbOwnerDrawVariable);
  box->SetItemHeight(20);
  std::vector<std::pair<int, int>> asked;
  // The height arrives holding ItemHeight and leaves holding the row's own value. Row 2 comes in
  // as 20 and goes out as 12, and row 1 before it does not change the 20 that row 2 starts from.
  box->SetOnMeasureItem([&](TWinControl* control, int index, int& height) {
    EXPECT_EQ(control, box);
    asked.emplace_back(index, height);
    height = 10 + index;
  });
  for (const char* s : {"a", "b", "c"}) box->Items()->Add(s);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 20}, {1, 20}, {2, 20}}));
  for (int row = 0; row < 3; ++row) EXPECT_EQ(RowHeight(box, row), 10 + row);
}

TEST_F(ListBoxTest, FixedRowsTakeItemHeightWithoutAskingTheHandler) {
  TListBox* box = MakeBox(lbOwnerDrawFixed);
  box->SetItemHeight(24);
  int asked = 0;
  box->SetOnMeasureItem([&](TWinControl*, int, int&) { ++asked; });
  box->Items()->Add("a");
  box->Items()->Add("b");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(RowHeight(box, 0), 24);
  EXPECT_EQ(RowHeight(box, 1), 24);
}

TEST_F(ListBoxTest, DrawSetUpGivesTheHandlerTheRightColoursAndTheFocusRectComesLast) {
  TListBox* box = MakeBox(lbOwnerDrawFixed, {"a", "b"});
  box->SetColor(RGB(10, 20, 30));
  box->Font()->SetColor(RGB(40, 50, 60));
  struct Seen {
    int index;
    TOwnerDrawState state;
    TColor brush;
    TColor font;
  };
  std::vector<Seen> seen;
  bool ownFocusRect = false;
  box->SetOnDrawItem([&](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas* canvas = box->Canvas();
    // The colours are read on entry, because what matters is how the canvas was prepared before
    // the handler drew anything.
    seen.push_back({index, state, canvas->Brush()->Color(), canvas->Font()->Color()});
    const RECT r = rect;
    const HBRUSH fill = CreateSolidBrush(kHandlerFill);
    FillRect(canvas->Handle(), &r, fill);
    DeleteObject(fill);
    if (ownFocusRect) DrawFocusRect(canvas->Handle(), &r);
  });
  RowCanvas row;
  row.Draw(box, 0, 0);
  row.Draw(box, 1, ODS_SELECTED);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].brush, RGB(10, 20, 30));
  EXPECT_EQ(seen[0].font, RGB(40, 50, 60));
  EXPECT_EQ(seen[1].brush, clHighlight);
  EXPECT_EQ(seen[1].font, clHighlightText);
  EXPECT_TRUE(seen[1].state.Contains(odSelected));
  EXPECT_TRUE(row.TopEdgeIs(kHandlerFill));

  // The platform's focus rectangle is drawn over what the handler drew, so one the handler drew
  // itself is cancelled.
  row.Draw(box, 0, ODS_FOCUS);
  EXPECT_FALSE(row.TopEdgeIs(kHandlerFill));
  EXPECT_TRUE(seen.back().state.Contains(odFocused));
  ownFocusRect = true;
  // Focus rectangles are drawn by XOR, so the handler's and the control's restore the fill exactly
  // when they cover the same rectangle. Had the control drawn first, the handler's fill would have
  // covered its rectangle and the handler's own would remain.
  row.Draw(box, 0, ODS_FOCUS);
  EXPECT_TRUE(row.TopEdgeIs(kHandlerFill));

  // Row -1 (an empty list's focus) is only filled with the brush; the handler is not called.
  seen.clear();
  row.Draw(box, static_cast<UINT>(-1), 0);
  EXPECT_TRUE(seen.empty());
  // The middle pixel has the box's own colour, not the handler's green, so the fill came from the
  // control.
  EXPECT_EQ(GetPixel(row.DC(), 30, 10), RGB(10, 20, 30));
  EXPECT_FALSE(box->Canvas()->HandleAllocated());  // detached again
}

TEST_F(ListBoxTest, WithoutAHandlerRowsAreFilledAndShowTheirText) {
  TListBox* box = MakeBox(lbOwnerDrawFixed, {"WWW"});
  box->SetColor(RGB(255, 255, 255));
  box->Font()->SetColor(RGB(0, 0, 0));
  RowCanvas row;
  const RECT all{0, 0, 60, 20};
  // The canvas starts white, the same as the box's colour, so it is painted red first. White in
  // the margin can then only come from the draw itself.
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(row.DC(), &all, red);
  DeleteObject(red);
  row.Draw(box, 0, 0);
  int dark = 0;
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(GetPixel(row.DC(), 0, y), RGB(255, 255, 255));  // the 2-pixel margin is just fill
    EXPECT_EQ(GetPixel(row.DC(), 1, y), RGB(255, 255, 255));
    // Red left over from the preparation has a red value of 255, so it does not count as dark.
    // Only text pixels drop below 128.
    for (int x = 2; x < 60; ++x) dark += GetRValue(GetPixel(row.DC(), x, y)) < 128;
  }
  EXPECT_GT(dark, 10);
}

TEST_F(ListBoxTest, PaintingGoesFromTheWindowThroughReflectionToTheHandler) {
  TListBox* box = MakeBox(lbOwnerDrawVariable, {"a", "b", "c"});
  box->SetItemIndex(1);
  std::vector<std::pair<int, bool>> drawn;
  box->SetOnDrawItem([&](TWinControl*, int index, const TRect&, TOwnerDrawState state) {
    drawn.emplace_back(index, state.Contains(odSelected));
  });
  box->Repaint();
  // Looks for single entries instead of comparing the whole list, so the order of rows and any
  // repeated drawing do not matter.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(1, true)), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(0, false)), drawn.end());
}

TEST_F(ListBoxTest, ItemHeightWriterIgnoresNonPositiveAndEqualValuesAndRecreates) {
  TListBox* box = MakeBox(lbOwnerDrawFixed, {"a", "b"});
  const HWND first = box->Handle();
  // 16 is the height the box already has, so it stands for the equal value. The unchanged handle
  // shows that none of the three values made a new window.
  for (int ignored : {0, -5, 16}) {
    box->SetItemHeight(ignored);
    EXPECT_EQ(box->ItemHeight(), 16) << ignored;
    EXPECT_EQ(box->Handle(), first) << ignored;
  }
  box->SetItemHeight(30);
  EXPECT_EQ(box->ItemHeight(), 30);
  EXPECT_NE(box->Handle(), first);
  EXPECT_EQ(box->Items()->Count(), 2);
  EXPECT_EQ(RowHeight(box, 1), 30);
  // Without a window the value is only stored.
  TListBox loose(nullptr);
  loose.SetItemHeight(25);
  EXPECT_EQ(loose.ItemHeight(), 25);
  EXPECT_FALSE(loose.HandleAllocated());
}

TEST_F(ListBoxTest, MultiSelectRecreationKeepsStringsTopRowAndIndex) {
  TListBox* box = MakeBox(lbStandard);
  for (int i = 0; i < 30; ++i) box->Items()->Add("Row " + IntToStr(i));
  // Thirty rows are more than the 200-pixel box can show, so row 5 can be scrolled to the top. The
  // ASSERT below confirms it before the test relies on it.
  box->SetTopIndex(5);
  box->SetItemIndex(7);
  ASSERT_EQ(box->TopIndex(), 5);
  const HWND single = box->Handle();

  box->SetMultiSelect(true);
  EXPECT_NE(box->Handle(), single);
  EXPECT_EQ(box->Items()->Count(), 30);
  EXPECT_EQ(box->Items()->Strings(29), "Row 29");
  EXPECT_EQ(box->TopIndex(), 5);
  EXPECT_EQ(box->ItemIndex(), 7);  // the caret only
  EXPECT_FALSE(box->Selected(7));
  EXPECT_EQ(box->SelCount(), 0);
  EXPECT_TRUE(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & LBS_EXTENDEDSEL);

  // In a single-selection box the current row and the selected row are the same thing, so
  // restoring index 7 selects it again.
  box->SetMultiSelect(false);
  EXPECT_EQ(box->TopIndex(), 5);
  EXPECT_EQ(box->ItemIndex(), 7);
  EXPECT_TRUE(box->Selected(7));
}

TEST_F(ListBoxTest, StringsWithoutAWindowAreTheOnesKeptFromTheLastWindow) {
  TListBox* box = MakeBox(lbStandard, {"a", "b", "c"});
  // Taking the parent away destroys the window, and the strings are saved first. Reads work from
  // the saved copy without making a window, while Add needs one and fails for lack of a parent.
  box->SetParent(nullptr);
  EXPECT_FALSE(box->HandleAllocated());
  EXPECT_EQ(box->Items()->Count(), 3);
  EXPECT_EQ(box->Items()->Strings(1), "b");
  EXPECT_THROW(box->Items()->Strings(3), EStringListError);
  EXPECT_FALSE(box->HandleAllocated());
  try {
    box->Items()->Add("d");
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'ListBox1' has no parent window");
  }
  box->SetParent(Form());
  // The saved strings are back in a new window, and the "d" whose Add threw is not among them.
  EXPECT_EQ(box->Items()->Text(), "a\r\nb\r\nc\r\n");
}

TEST_F(ListBoxTest, OnClickFiresForTheUsersSelectionOnly) {
  TListBox* box = MakeBox(lbOwnerDrawFixed, {"a", "b", "c"});
  int clicks = 0;
  box->SetOnClick([&](TObject* sender) {
    EXPECT_EQ(sender, box);
    ++clicks;
  });
  box->SetItemIndex(2);
  box->Items()->Add("d");
  Pump();
  EXPECT_EQ(clicks, 0);
  // Five pixels down is inside the first row, so the selection moves from index 2 to 0, which is a
  // real change by the user.
  win32::headless::ClickAt(box->Handle(), {20, 5});
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box->ItemIndex(), 0);
}

}  // namespace
