// The application's hints: the pause before a hint shows and the one before it hides, what hides
// it early, whose ShowHint and Hint count, the short pause from one hint to the next, OnHint and
// OnShowHint. The fixture's clock is the manual one: the pauses happen exactly where the test
// moves the clock.
#include <functional>

#include "ControlsFixture.h"

namespace {

using vcltest::VclTest;

// Fixture with two check boxes on the form. The hint of FBox has a short and a long part divided
// by a bar, while FOther's is a single text that serves as both.
class HintsTest : public VclTest {
 protected:
  // Only the form's ShowHint is turned on here. The boxes have none of their own set, so their
  // hints show because they follow the form.
  void SetUp() override {
    Form()->SetShowHint(true);
    FBox = Make<TCheckBox>("Box", TRect(20, 20, 140, 40));
    FBox->SetHint("Sorts rows|Sorts the rows by their captions");
    FOther = Make<TCheckBox>("Other", TRect(20, 100, 140, 120));
    FOther->SetHint("Other option");
    Pump();
  }

  // Moves the clock first and pumps afterwards, so that whatever fell due in the step is handled
  // before the test looks.
  void Wait(DWORD ms) {
    Host().AdvanceClock(ms);
    Pump();
  }
  // The point is in the control's client coordinates. The clock stands still here, so a pause
  // begun by the move has its full length left.
  void Hover(TWinControl* control, POINT at = {5, 5}) {
    win32::headless::MoveMouseTo(control->Handle(), at);
    Pump();
  }
  // HintWindow() is tested for null before it is asked, so this can be called when no hint window
  // exists.
  static bool Showing() {
    return Application->HintWindow() && Application->HintWindow()->Showing();
  }
  static AnsiString Shown() { return Showing() ? Application->HintWindow()->Caption() : "<none>"; }

  TCheckBox* FBox = nullptr;
  TCheckBox* FOther = nullptr;
};

TEST_F(HintsTest, ShowsBelowThePointerAfterThePauseAndHidesAfterTheHidePause) {
  Hover(FBox);
  // Stops one millisecond short of the pause. The Wait(1) after the second move completes it; had
  // that move started the pause again, no hint would be up by then.
  Wait(Application->HintPause() - 1);
  EXPECT_FALSE(Showing());
  Hover(FBox, {8, 6});  // moving over the control does not start the pause again
  Wait(1);
  ASSERT_EQ(Shown(), "Sorts rows") << "the short part of the hint";
  RECT r{};
  GetWindowRect(Application->HintWindow()->Handle(), &r);
  // Taken from (8, 6), where the pointer was when the hint came up, and not from (5, 5), where it
  // entered the box.
  const TPoint pointer = FBox->ClientToScreen(TPoint(8, 6));
  EXPECT_EQ(r.left, pointer.X);
  EXPECT_GT(r.top, pointer.Y) << "below the pointer";
  EXPECT_EQ(Host().ClientPixel(Application->HintWindow()->Handle(), {1, 1}),
            static_cast<COLORREF>(ColorToRGB(clInfoBk)));
  EXPECT_NE(GetActiveWindow(), Application->HintWindow()->Handle()) << "never activated";

  Wait(Application->HintHidePause() - 1);
  EXPECT_TRUE(Showing());
  Wait(1);
  EXPECT_FALSE(Showing());
  Hover(FBox, {30, 8});
  Wait(5000);
  EXPECT_FALSE(Showing()) << "not again until the pointer has left the control";
}

TEST_F(HintsTest, LeavingAKeyOrAClickHidesIt) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"onto the form",
       [&] {
         win32::headless::MoveMouseTo(Form()->Handle(), {300, 250});
       }},
      {"out of the program's windows", [] { win32::user::InjectMouseOutside(); }},
      {"a key", [] { win32::headless::PressKey(VK_SHIFT); }},
      {"a click",
       [&] {
         win32::headless::ClickAt(FBox->Handle(), {5, 5});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves the box before entering it again. In the key and click cases the pointer is still on
    // the box, and a hint that was hidden does not return until the pointer has left.
    win32::headless::MoveMouseTo(Form()->Handle(), {300, 250});
    Hover(FBox);
    Wait(Application->HintPause());
    ASSERT_TRUE(Showing());
    c.act();
    Pump();
    EXPECT_FALSE(Showing());
    Wait(Application->HintPause() + Application->HintHidePause());
    EXPECT_FALSE(Showing()) << "and it does not come back by itself";
  }
}

TEST_F(HintsTest, TheEffectiveShowHintAndTheNearestHintDecide) {
  // Lies at 200..300 by 20..40 on the form. The last case reaches it by hovering the form itself
  // at (210, 25), since a label has no window to move the mouse to.
  auto* label = Make<TLabel>("Caption", TRect(200, 20, 300, 40));
  label->SetCaption("Label");
  label->SetHint("About the label");
  struct Case {
    const char* what;
    std::function<void()> set;
    TWinControl* hover;
    POINT at;
    AnsiString expected;
  };
  const std::vector<Case> cases = {
      {"following the form", [] {}, FBox, {5, 5}, "Sorts rows"},
      {"the form's turned off", [&] { Form()->SetShowHint(false); }, FBox, {5, 5}, "<none>"},
      {"the control's own on",
       [&] {
         Form()->SetShowHint(false);
         FBox->SetShowHint(true);
       },
       FBox,
       {5, 5},
       "Sorts rows"},
      {"the control's own off", [&] { FBox->SetShowHint(false); }, FBox, {5, 5}, "<none>"},
      {"the application's off", [] { Application->SetShowHint(false); }, FBox, {5, 5}, "<none>"},
      {"the parent's hint for an empty one",
       [&] {
         FBox->SetHint("");
         Form()->SetHint("The form");
       },
       FBox,
       {5, 5},
       "The form"},
      {"no hint anywhere", [&] { FBox->SetHint(""); }, FBox, {5, 5}, "<none>"},
      {"a control painted by its parent", [] {}, Form(), {210, 25}, "About the label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores the state the rows start from, since each row changes the same objects.
    // SetParentShowHint(true) makes the box follow the form again after a row that gave it a
    // ShowHint of its own.
    Application->SetShowHint(true);
    Form()->SetShowHint(true);
    Form()->SetHint("");
    FBox->SetParentShowHint(true);
    FBox->SetHint("Sorts rows|Sorts the rows by their captions");
    c.set();
    win32::headless::MoveMouseTo(FOther->Handle(), {5, 5});  // start from elsewhere
    Pump();
    // Drops whatever the stop on FOther began, so the hint seen after the pause belongs to the
    // control under test.
    Application->CancelHint();
    Hover(c.hover, c.at);
    Wait(Application->HintPause());
    EXPECT_EQ(Shown(), c.expected);
  }
}

TEST_F(HintsTest, TheNextControlsHintFollowsAfterTheShortPause) {
  Hover(FBox);
  Wait(Application->HintPause());
  ASSERT_TRUE(Showing());
  // Moving to the other box hides the first hint at once, before the clock moves; the new one then
  // needs only the short pause.
  Hover(FOther);
  EXPECT_FALSE(Showing());
  Wait(Application->HintShortPause());
  EXPECT_EQ(Shown(), "Other option");
}

TEST_F(HintsTest, OnHintHearsTheLongHintAndOnShowHintMayChangeOrStopIt) {
  std::vector<AnsiString> heard;
  Application->SetOnHint([&](TObject*) { heard.push_back(Application->Hint()); });
  bool allow = true;
  std::vector<TControl*> asked;
  // The handler gets the short part of the hint and may rewrite it. CursorRect is in the control's
  // coordinates and limits where the hint holds, here x from 0 to 10.
  Application->SetOnShowHint([&](AnsiString& text, bool& canShow, THintInfo& info) {
    asked.push_back(info.HintControl);
    text = "[" + text + "]";
    canShow = allow;
    info.CursorRect = TRect(0, 0, 10, 20);  // the hint is about the box's left part only
  });
  Hover(FBox);
  Wait(Application->HintPause());
  EXPECT_EQ(Shown(), "[Sorts rows]");
  // x = 60 is still on the box but outside the rectangle's 0..10, so the hint ends and OnShowHint
  // is asked a second time for the same box.
  Hover(FBox, {60, 5});
  EXPECT_FALSE(Showing()) << "off the part the hint is about";
  Wait(Application->HintShortPause());
  EXPECT_EQ(Shown(), "[Sorts rows]") << "the next part's hint";
  Hover(FOther);
  // Still in time, because the handler is asked when the pause ends and Hover has not moved the
  // clock.
  allow = false;
  Wait(Application->HintPause());
  EXPECT_FALSE(Showing());
  // FOther is listed although its hint was refused: the handler was asked and answered no.
  EXPECT_EQ(asked, (std::vector<TControl*>{FBox, FBox, FOther}));
  // The long hint of FBox is heard once, although its hint showed twice, because the pointer
  // stayed on the box.
  EXPECT_EQ(heard, (std::vector<AnsiString>{"Sorts the rows by their captions", "Other option"}));
}

}  // namespace
