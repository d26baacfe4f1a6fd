// Label tips: a caption the ellipsis cut unfolds in a tip over it after the hint pause, whatever
// ShowHint says; a caption that fits does not; the pointer passes through the tip; leaving, keys
// and clicks take it away; LabelTips turns it off; the control's own hint gives way to it.
#include <functional>

#include "ZestFixture.h"

namespace {

using zesttest::ZestTest;

// Has to be wide enough both to be cut in row 1 and to make the tip wider than the list's client
// area; the first test asserts both.
constexpr const char* kLong = "A caption far too long for the row of this narrow list";

class LabelTipsTest : public ZestTest {
 protected:
  void SetUp() override {
    // Only row 1 is cut. The list stays clear of the form point (300, 250), which the tests use as
    // a place off the list.
    FList = MakeList(Rect(10, 10, 130, 200));
    AddRows(FList, {{"Short"}, {kLong}, {"Tiny"}});
    Pump();
  }
  // The row's rectangle in the list's client coordinates, so it needs ClientToScreen before it is
  // compared with a window rectangle.
  RECT Row(int row) {
    RECT r{};
    SendMessageA(FList->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Aims at the row's vertical middle; x is a client coordinate. The hint pause is left to the
  // caller, who runs it down with Wait.
  void HoverRow(int row, int x = 20) {
    const RECT r = Row(row);
    win32::headless::MoveMouseTo(FList->Handle(), {x, (r.top + r.bottom) / 2});
    Pump();
  }
  // Moves the host's clock first, then pumps, so that whatever fell due in that time is handled
  // before the next check.
  void Wait(DWORD ms) {
    Host().AdvanceClock(ms);
    Pump();
  }
  bool TipShowing() const { return FList->LabelTip() && FList->LabelTip()->Showing(); }

  TZestListBox* FList = nullptr;
};

TEST_F(LabelTipsTest, ACutCaptionUnfoldsOverItselfAfterThePause) {
  RECT caption{};
  ASSERT_TRUE(FList->CaptionCut(1, caption));
  RECT fits{};
  EXPECT_FALSE(FList->CaptionCut(0, fits));

  HoverRow(1);
  // One millisecond short of the pause, then the last one: together they pin the exact moment the
  // tip appears.
  Wait(Application->HintPause() - 1);
  EXPECT_FALSE(TipShowing());
  Wait(1);
  ASSERT_TRUE(TipShowing());
  EXPECT_EQ(FList->LabelTip()->Caption(), kLong);
  RECT tip{};
  GetWindowRect(FList->LabelTip()->Handle(), &tip);
  POINT at{caption.left, caption.top};
  ClientToScreen(FList->Handle(), &at);
  EXPECT_LE(std::abs(tip.left - at.x), 4) << "the text where the caption's is";
  const RECT row = Row(1);
  POINT rowTop{0, row.top}, rowBottom{0, row.bottom};
  ClientToScreen(FList->Handle(), &rowTop);
  ClientToScreen(FList->Handle(), &rowBottom);
  EXPECT_GE(tip.top, rowTop.y - 4);
  EXPECT_LE(tip.bottom, rowBottom.y + 4);
  EXPECT_GT(tip.right - tip.left, FList->ClientWidth()) << "wider than the list: the whole text";

  HoverRow(1, 60);  // under the tip: the pointer passes through to the row
  Wait(5000);
  EXPECT_TRUE(TipShowing()) << "it stays while the pointer rests on the row";
  HoverRow(0);
  EXPECT_FALSE(TipShowing()) << "a caption that fits has none";
  // A full pause on the short row shows that no tip is merely late.
  Wait(Application->HintPause());
  EXPECT_FALSE(TipShowing());
}

TEST_F(LabelTipsTest, LeavingAKeyOrAClickTakesItAway) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"leaving the list",
       [&] {
         win32::headless::MoveMouseTo(Form()->Handle(), {300, 250});
       }},
      {"a key", [] { win32::headless::PressKey(VK_DOWN); }},
      {"a click", [&] { ClickRow(FList, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key case ends with the pointer still on row 1, so each round first moves it off to make
    // the next hover a fresh one.
    win32::headless::MoveMouseTo(Form()->Handle(), {300, 250});
    Pump();
    // The key press needs the list to have the focus.
    FList->SetFocus();
    HoverRow(1);
    Wait(Application->HintPause());
    ASSERT_TRUE(TipShowing());
    c.act();
    Pump();
    EXPECT_FALSE(TipShowing());
  }
}

TEST_F(LabelTipsTest, ShowsWhateverShowHintSaysUnlessLabelTipsIsOff) {
  Form()->SetShowHint(true);
  FList->SetHint("The list's own hint");
  HoverRow(1);
  Wait(Application->HintPause());
  EXPECT_TRUE(TipShowing());
  EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->Showing())
      << "the control's hint gives way to the caption's";

  // No pump follows: the tip must be gone when the setter returns.
  FList->SetLabelTips(false);
  EXPECT_FALSE(TipShowing());
  win32::headless::MoveMouseTo(Form()->Handle(), {300, 250});
  HoverRow(1);
  Wait(Application->HintPause());
  EXPECT_FALSE(TipShowing());
  ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Showing());
  EXPECT_EQ(Application->HintWindow()->Caption(), "The list's own hint");
}

}  // namespace
