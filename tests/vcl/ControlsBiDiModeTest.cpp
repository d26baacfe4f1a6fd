// BiDiMode: right-to-left reading and mirrored alignment in the DrawText flags a control draws
// with, the parent's mode while a control follows it, and a label that reads right to left.
#include "ControlsFixture.h"

namespace {

class BiDiModeTest : public vcltest::VclTest {};

TEST_F(BiDiModeTest, FlagsMirrorTheAlignmentAndReadRightToLeft) {
  struct Case {
    TBiDiMode mode;
    UINT in;
    UINT out;
  };
  const UINT rtl = DT_RTLREADING;
  const Case cases[] = {
      {bdLeftToRight, DT_LEFT, DT_LEFT},
      {bdLeftToRight, DT_RIGHT, DT_RIGHT},
      {bdRightToLeft, DT_LEFT | DT_SINGLELINE, DT_RIGHT | DT_SINGLELINE | rtl},
      {bdRightToLeft, DT_RIGHT, DT_LEFT | rtl},
      {bdRightToLeft, DT_CENTER, DT_CENTER | rtl},
      {bdRightToLeftNoAlign, DT_LEFT, DT_LEFT | rtl},
      {bdRightToLeftReadingOnly, DT_RIGHT, DT_RIGHT | rtl},
  };
  auto* label = Make<TLabel>("Label1", Rect(10, 10, 100, 30));
  for (const Case& c : cases) {
    label->SetBiDiMode(c.mode);
    EXPECT_EQ(label->DrawTextBiDiModeFlags(c.in), c.out) << c.mode << " " << c.in;
  }
}

TEST_F(BiDiModeTest, ControlsFollowTheirParentUntilGivenAModeOfTheirOwn) {
  auto* label = Make<TLabel>("Label1", Rect(10, 10, 100, 30));
  EXPECT_TRUE(label->ParentBiDiMode());
  Form()->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(label->UseRightToLeftAlignment());
  label->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_FALSE(label->ParentBiDiMode());
  EXPECT_TRUE(label->UseRightToLeftReading());
  EXPECT_FALSE(label->UseRightToLeftAlignment());
  label->SetParentBiDiMode(true);
  EXPECT_TRUE(label->UseRightToLeftAlignment());
}

// A left-justified label in a right-to-left form draws at its right edge, and keeps that edge
// as its caption changes size.
TEST_F(BiDiModeTest, RightToLeftLabelDrawsAtItsRightEdge) {
  Form()->SetBiDiMode(bdRightToLeft);
  auto* label = Make<TLabel>("Label1", Rect(20, 100, 220, 113));
  label->SetAutoSize(false);
  label->SetCaption("abc");
  Form()->Repaint();
  Pump();
  const COLORREF background = ColorToRGB(clBtnFace);
  int leftInk = 0, rightInk = 0;
  for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x) {
      if (ClientPixel(Form(), x, y) == static_cast<COLORREF>(background)) continue;
      (x < label->Left() + label->Width() / 2 ? leftInk : rightInk)++;
    }
  EXPECT_EQ(leftInk, 0);
  EXPECT_GT(rightInk, 10);

  label->SetAutoSize(true);
  const int right = label->Left() + label->Width();
  label->SetCaption("a longer caption");
  EXPECT_EQ(label->Left() + label->Width(), right);
}

}  // namespace
