// A list box whose BiDiMode reads right to left: its header and captions align to the mirrored
// edge, and follow the form's mode while ParentBiDiMode holds.
#include "ZestFixture.h"

namespace {

using zesttest::ZestTest;

class RightToLeftTest : public ZestTest {
 protected:
  // The leftmost and rightmost columns (window coordinates) with dark text pixels in rows
  // [top, bottom); -1 when there are none.
  std::pair<int, int> TextColumns(TZestListBox* list, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < list->Width(); ++x)
      for (int y = top; y < bottom; ++y) {
        const TColor c = Window(list, x, y);
        if (GetRValue(c) < 100 && GetGValue(c) < 100) {
          if (first < 0) first = x;
          last = x;
        }
      }
    return {first, last};
  }
};

TEST_F(RightToLeftTest, HeaderAndCaptionsAlignToTheMirroredEdge) {
  TZestListBox* list = MakeList();
  list->SetHeader("Header");
  list->SetShowHeader(true);
  AddRows(list, {{"Caption"}, {"Second"}});
  struct Case {
    const char* what;
    TBiDiMode formMode;
    bool follows;
    TBiDiMode ownMode;
    bool mirrored;
  };
  const Case cases[] = {
      {"left to right", bdLeftToRight, false, bdLeftToRight, false},
      {"right to left", bdLeftToRight, false, bdRightToLeft, true},
      {"reading only keeps the alignment", bdLeftToRight, false, bdRightToLeftReadingOnly, false},
      {"follows the form", bdRightToLeft, true, bdLeftToRight, true},
  };
  const int header = list->HeaderHeight();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form()->SetBiDiMode(c.formMode);
    list->SetBiDiMode(c.ownMode);
    list->SetParentBiDiMode(c.follows);
    list->Invalidate();
    list->WMNCPaint();
    Pump();
    for (auto [top, bottom] : {std::pair{2, 2 + header}, std::pair{2 + header, 2 + header + 14}}) {
      const auto [first, last] = TextColumns(list, top, bottom);
      ASSERT_GE(first, 0) << "no text in rows " << top << " to " << bottom;
      if (c.mirrored) {
        EXPECT_GT(first, list->Width() / 2);
        EXPECT_GE(last, list->Width() - 12);
      } else {
        EXPECT_LT(first, 12);
        EXPECT_LT(last, list->Width() / 2);
      }
    }
  }
}

}  // namespace
