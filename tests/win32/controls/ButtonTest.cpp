// Check boxes and push buttons: what a click is, when BN_CLICKED arrives and what state it
// sees, BM_SETCHECK's silence, the keyboard, disabled buttons, and the check mark's pixels in
// both looks.
#include "ControlFixture.h"
#include "win32/controls/Button.h"
#include "win32/controls/ControlLook.h"
#include "win32/user/Desktop.h"
#include "win32/user/ThemePalette.h"

using namespace controltest;
using namespace win32::headless;
namespace user = win32::user;

namespace {

// Notifications pile up in the fixture's recorder until a test clears it, so counts taken here run
// from the last Clear.
class ButtonTest : public ControlTest {
 protected:
  // The rectangle holds edges, not a size: Create turns it into a button 120 wide and 17 high. Run
  // then drains the messages of creation, so a test starts from an idle, painted control.
  HWND MakeButton(DWORD style, const char* text = "&Option", int id = 7) {
    const HWND b = Create(WC_BUTTONA, style | WS_TABSTOP, {20, 20, 140, 37}, id, 0, text);
    Run();
    return b;
  }
  static LRESULT Check(HWND b) { return SendMessageA(b, BM_GETCHECK, 0, 0); }
  int Clicks(HWND b) const {
    // Each comparison adds 0 or 1, and Codes has already dropped what other controls sent.
    int n = 0;
    for (WORD code : rec_.Codes(b)) n += code == BN_CLICKED;
    return n;
  }
};

TEST_F(ButtonTest, ClickedArrivesAfterTheStateChanged) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX);
  std::vector<LRESULT> seen;
  // Reading the state inside the notification shows what the owner sees at that moment; reading it
  // after Run would show only the final result.
  rec_.onCommand = [&](const CommandRecord& c) {
    if (c.code == BN_CLICKED) seen.push_back(Check(c.control));
  };
  ClickAt(b, {5, 5});
  Run();
  // The clock is manual, so without this step the second press could count as a double click.
  Host().AdvanceClock(1000);
  ClickAt(b, {60, 8});
  Run();
  EXPECT_EQ(seen, (std::vector<LRESULT>{BST_CHECKED, BST_UNCHECKED}));
  ASSERT_FALSE(rec_.commands.empty());
  EXPECT_EQ(rec_.commands.back().id, 7);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(ButtonTest, SetCheckIsSilent) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX);
  // Drops whatever creation reported, so the emptiness check below speaks for BM_SETCHECK alone.
  rec_.Clear();
  EXPECT_EQ(SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0), 0);
  EXPECT_EQ(Check(b), BST_CHECKED);
  SendMessageA(b, BM_SETCHECK, BST_INDETERMINATE, 0);  // two-state: taken as checked
  EXPECT_EQ(Check(b), BST_CHECKED);
  SendMessageA(b, BM_SETCHECK, BST_UNCHECKED, 0);
  Run();
  EXPECT_TRUE(rec_.commands.empty());
  // BM_CLICK is a user click: it toggles and notifies.
  SendMessageA(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Check(b), BST_CHECKED);
  EXPECT_EQ(Clicks(b), 1);
}

TEST_F(ButtonTest, ClickNeedsPressAndReleaseInside) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX);
  MouseDownAt(b, {5, 5});
  Run();
  EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // x = 300 is far outside the 120 pixel width; the button still hears of the move because it
  // captured the mouse on the press.
  MoveMouseTo(b, {300, 5});
  Run();
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  MouseUpAt(b, {300, 5});  // released outside: nothing
  Run();
  EXPECT_EQ(Check(b), BST_UNCHECKED);
  EXPECT_EQ(Clicks(b), 0);
  Host().AdvanceClock(1000);
  MouseDownAt(b, {5, 5});
  MoveMouseTo(b, {300, 5});
  MoveMouseTo(b, {6, 6});  // back inside before the release
  MouseUpAt(b, {6, 6});
  Run();
  EXPECT_EQ(Check(b), BST_CHECKED);
  EXPECT_EQ(Clicks(b), 1);
  // A capture kept after the release would go on steering mouse input to this button.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceClicksOnRelease) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX);
  SetFocus(b);
  user::InjectKeyDown(VK_SPACE);
  user::InjectKeyDown(VK_SPACE);  // auto-repeat
  Run();
  // Two key-downs without a key-up have only pressed the button; neither may toggle it.
  EXPECT_EQ(Check(b), BST_UNCHECKED);
  EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  user::InjectKeyUp(VK_SPACE);
  Run();
  EXPECT_EQ(Check(b), BST_CHECKED);
  EXPECT_EQ(Clicks(b), 1);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(ButtonTest, KindsAndDisabledButtons) {
  struct Case {
    DWORD style;
    std::vector<LRESULT> checks;  // after each of three clicks
    LRESULT dlgCode;
  };
  // The numbers are BST_ values: 0 unchecked, 1 checked, 2 indeterminate. Three clicks take the
  // three-state box through 1 and 2 back to 0, while a radio button stays at 1 because clicking it
  // again doesn't clear it.
  const Case cases[] = {
      {BS_CHECKBOX, {0, 0, 0}, DLGC_BUTTON},  // the owner sets the state itself
      {BS_AUTOCHECKBOX, {1, 0, 1}, DLGC_BUTTON},
      {BS_AUTO3STATE, {1, 2, 0}, DLGC_BUTTON},
      {BS_AUTORADIOBUTTON, {1, 1, 1}, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_PUSHBUTTON, {0, 0, 0}, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, {0, 0, 0}, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
  };
  int id = 10;
  for (const Case& c : cases) {
    const HWND b = MakeButton(c.style, "x", ++id);
    for (LRESULT expected : c.checks) {
      // The loop's buttons all share one rectangle and stay alive, so the click is sent to the
      // handle instead of a screen position.
      SendMessageA(b, BM_CLICK, 0, 0);
      EXPECT_EQ(Check(b), expected) << "style " << c.style;
    }
    // Every kind notifies on each click, even those whose check state stays at 0.
    EXPECT_EQ(Clicks(b), 3);
    EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), c.dlgCode);
    EnableWindow(b, FALSE);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Clicks(b), 3) << "disabled buttons stay quiet";
  }
  const HWND disabled = MakeButton(BS_AUTOCHECKBOX | WS_DISABLED, "x", 40);
  ClickAt(disabled, {5, 5});
  Run();
  EXPECT_EQ(Check(disabled), BST_UNCHECKED);
  EXPECT_EQ(Clicks(disabled), 0);
}

TEST_F(ButtonTest, CheckMarkPixelsInBothLooks) {
  for (const bool themed : {false, true}) {
    user::SetVisualStyles(themed);
    const HWND b = MakeButton(BS_AUTOCHECKBOX, "Check", themed ? 2 : 1);
    RECT client{};
    GetClientRect(b, &client);
    const POINT g = win32::controls::LayoutCheckBox(client, false).glyph;
    // The mark's lowest column, the fourth of seven, starts four rows into the 9 x 9 interior.
    const POINT onMark{g.x + 2 + 1 + 3, g.y + 2 + 4};
    // Sampled before checking, so the later match must come from the mark and not from the empty
    // box.
    EXPECT_EQ(Pixel(b, onMark), GetSysColor(COLOR_WINDOW)) << themed;
    SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
    Run();
    const COLORREF mark = themed ? win32::theme::kCheckBorder : GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(Pixel(b, onMark), mark) << themed;
    // The mark's pixel is at offset (6, 6) from the square's corner; (3, 3) is also interior but
    // must keep the window colour.
    EXPECT_EQ(Pixel(b, {g.x + 3, g.y + 3}), GetSysColor(COLOR_WINDOW))
        << "off the mark, " << themed;
    if (themed) {
      EXPECT_EQ(Pixel(b, {g.x, g.y + 6}), win32::theme::kCheckBorder);  // the flat border
    } else {
      EXPECT_EQ(Pixel(b, {g.x, g.y + 6}), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
      // Two border columns, nine interior ones and two more border columns make 13, so offset 12
      // is the right edge.
      EXPECT_EQ(Pixel(b, {g.x + 12, g.y + 6}), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    // The next pass puts its button in the same place, so this one has to go first.
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, FocusRectangleSurroundsTheTextOnly) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX, "Focus me");
  const auto before = Host().Capture(b);
  SetFocus(b);
  Run();
  const auto after = Host().Capture(b);
  // This must stop the test on failure, since the loop uses one index for both images.
  ASSERT_EQ(before.pixels.size(), after.pixels.size());
  int changed = 0;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      // Pixels are stored row by row: with a width of 120, x = 5 in row 2 is index 245.
      const std::size_t i = static_cast<std::size_t>(y) * after.width + x;
      if (before.pixels[i] == after.pixels[i]) continue;
      ++changed;
      EXPECT_GE(x, win32::controls::kCheckBoxSize) << "the square is not part of it";
    }
  }
  // Without this the loop would also pass if no focus rectangle were drawn.
  EXPECT_GT(changed, 10);
  EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_FOCUS, 0);
}

TEST_F(ButtonTest, DisabledTextIsGrey) {
  const HWND b = MakeButton(BS_AUTOCHECKBOX | WS_DISABLED, "WWWW");
  bool grey = false;
  const auto image = Host().Capture(b);
  const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
  for (std::uint32_t p : image.pixels) {
    // The capture keeps red in bits 16 to 23, but a COLORREF has it in the low byte: 0x112233
    // becomes 0x332211.
    const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    // One matching pixel is enough here, while the normal text colour may not appear anywhere in
    // the image.
    grey |= c == shadow;
    EXPECT_NE(c, GetSysColor(COLOR_BTNTEXT));
  }
  EXPECT_TRUE(grey);
}

}  // namespace
