// TCheckBox, TComboBox and TLabel: events only for the user's changes, state kept across
// re-creation, labels sized to and painted with their text.
#include "ControlsFixture.h"

namespace {

using vcltest::VclTest;

// Drives a check box, a combo box and a label on the fixture's form, setting properties from code
// first and then, for the first two, sending one simulated click or key press. Handlers only
// count, and Pump() runs before each count is read, so a wrongly raised event that is still
// waiting would be caught. The label test raises no events: it compares bounds after each caption
// change and then reads pixels from the painted form.
class StdControlsTest : public VclTest {};

TEST_F(StdControlsTest, CheckBoxClicksOnlyForTheUser) {
  auto* box = Make<TCheckBox>("CheckBox1", Rect(10, 10, 107, 27));
  box->SetCaption("MultiSelect");
  int clicks = 0;
  bool checkedInHandler = true;
  box->SetOnClick([&](TObject*) {
    ++clicks;
    checkedInHandler = box->Checked();
  });
  box->SetChecked(true);
  EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  box->SetState(cbUnchecked);
  // Leaves the box checked, so the one click below has to turn it off.
  box->SetState(cbChecked);
  Pump();
  EXPECT_EQ(clicks, 0);
  // The point is relative to the 97 x 17 box, so {6, 8} falls near its left end at mid height.
  win32::headless::ClickAt(box->Handle(), {6, 8});
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(checkedInHandler);  // the state after the click
  EXPECT_EQ(box->State(), cbUnchecked);
}

TEST_F(StdControlsTest, CheckBoxKeepsStateAndCaptionWhenItsWindowIsRemade) {
  auto* box = Make<TCheckBox>("CheckBox1", Rect(10, 10, 107, 27));
  box->SetCaption("AllowExpand");
  box->SetChecked(true);
  const HWND before = box->Handle();
  // The side the text is on is a window style, and the control applies it by making a new window.
  // A handle fetched earlier is stale after this call, which is why each check asks for Handle()
  // again.
  box->SetAlignment(taLeftJustify);
  EXPECT_NE(box->Handle(), before);
  EXPECT_TRUE(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & BS_LEFTTEXT);
  EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(box->Caption(), "AllowExpand");
}

TEST_F(StdControlsTest, ComboBoxChangesOnlyForTheUser) {
  auto* combo = Make<TComboBox>("ComboBox1", Rect(10, 40, 91, 61));
  combo->SetStyle(csDropDownList);
  for (const char* s : {"Left", "Right", "Center"}) combo->Items()->Add(s);
  int changes = 0;
  combo->SetOnChange([&](TObject*) { ++changes; });
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Center");
  // The match ignores case: "left" finds "Left" at index 0. That also sets the start for the key
  // press, where Down moves from 0 to 1, "Right".
  combo->SetText("left");  // selects the item with that text
  EXPECT_EQ(combo->ItemIndex(), 0);
  Pump();
  EXPECT_EQ(changes, 0);
  // The simulated key goes to the focused window, so the combo box must have the focus first.
  combo->SetFocus();
  win32::headless::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), "Right");
}

TEST_F(StdControlsTest, LabelSizesItselfToItsTextAndIsPaintedByTheForm) {
  auto* label = Make<TLabel>("Label1", Rect(20, 100, 30, 110));
  label->SetCaption("Alignment:");
  const int shortWidth = label->Width();
  EXPECT_EQ(label->Height(), 13);  // the dialog font measures 13 pixels at -11
  label->SetCaption("HeaderAlignment:");
  EXPECT_GT(label->Width(), shortWidth);
  EXPECT_EQ(label->Left(), 20);
  label->SetAlignment(taRightJustify);
  const int right = label->Left() + label->Width();
  label->SetCaption("Alignment:");
  EXPECT_EQ(label->Left() + label->Width(), right);  // right-aligned labels keep their right edge
  // Without auto-size the bounds no longer follow the caption, so the right edge stays even though
  // this text is far wider than the label.
  label->SetAutoSize(false);
  label->SetCaption("A much longer caption than before");
  EXPECT_EQ(label->Left() + label->Width(), right);

  label->SetAlignment(taLeftJustify);
  label->SetAutoSize(true);
  Form()->Repaint();
  const COLORREF background = ColorToRGB(clBtnFace);
  // Counts the pixels in the label's bounds that differ from the form's background. The text must
  // give more than 20, and the pixel two columns past the right edge must still be background.
  int ink = 0;
  for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
      ink += ClientPixel(Form(), x, y) != static_cast<COLORREF>(background);
  EXPECT_GT(ink, 20);
  EXPECT_EQ(ClientPixel(Form(), label->Left() + label->Width() + 2, label->Top() + 5),
            static_cast<COLORREF>(background));
}

}  // namespace
