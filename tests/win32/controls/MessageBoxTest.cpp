// MessageBoxA: what the hook sees, the owner disabled meanwhile and back afterwards, the real
// message loop closed by Enter, Escape, the mouse, the close button or WM_QUIT, its layout, and
// the antialiased error icon.
#include <cmath>

#include "ControlFixture.h"
#include "win32/controls/MessageBox.h"
#include "win32/controls/MessageIcons.h"
#include "win32/user/Desktop.h"

using namespace controltest;
using namespace win32::controls;
using namespace win32::headless;
namespace user = win32::user;

namespace {

// Exercises MessageBoxA through a hook that is handed the box's window before the box answers. A
// non-zero return from the hook becomes the result, while zero leaves the box to its own message
// loop, so input queued inside the hook decides the answer. State needed later is copied out of
// the hook, because the box is gone once MessageBoxA returns. The icon bitmap and the layout
// arithmetic are tested as plain functions, without a window.
class MessageBoxTest : public ControlTest {
 protected:
  // Runs a box whose hook queues `input` and lets the box's own loop handle it.
  int RunWith(UINT type, const std::function<void(HWND box)>& input) {
    // The lambda can hold input by reference because MessageBoxA calls it before returning, while
    // the argument is still alive.
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
      input(r.box);
      // Zero gives no answer, so the box enters its loop and consumes what input has just queued.
      return 0;
    });
    return MessageBoxA(parent_, "Something happened.", "Title", type);
  }
};

TEST_F(MessageBoxTest, HookSeesTheBoxWithItsOwnerDisabled) {
  MessageBoxRequest seen;
  bool ownerEnabled = true;
  bool visible = false;
  POINT boxCentre{}, ownerCentre{};
  SetMessageBoxHook([&](const MessageBoxRequest& r) {
    seen = r;
    ownerEnabled = IsWindowEnabled(parent_) != FALSE;
    visible = IsWindowVisible(r.box) != FALSE;
    RECT b{}, o{};
    GetWindowRect(r.box, &b);
    GetWindowRect(parent_, &o);
    boxCentre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    ownerCentre = {(o.left + o.right) / 2, (o.top + o.bottom) / 2};
    return IDRETRY;
  });
  const HWND child = Create(WC_BUTTONA, BS_PUSHBUTTON, {5, 5, 50, 30});
  // A child button is passed as the owner, so both the reported owner and the disabled window have
  // to be found by going up to parent_.
  EXPECT_EQ(MessageBoxA(child, "Disk full", nullptr, MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
  EXPECT_EQ(seen.owner, parent_);    // the top-level window of the given owner
  EXPECT_EQ(seen.caption, "Error");  // NULL caption
  EXPECT_EQ(seen.text, "Disk full");
  EXPECT_EQ(seen.type, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONERROR));
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(visible);
  // Halving an odd sum drops half a pixel, so two centres that agree may still differ by one.
  EXPECT_LE(std::abs(boxCentre.x - ownerCentre.x), 1);
  EXPECT_LE(std::abs(boxCentre.y - ownerCentre.y), 1);
  EXPECT_FALSE(IsWindow(seen.box));
  EXPECT_TRUE(IsWindowEnabled(parent_));
  EXPECT_EQ(GetActiveWindow(), parent_);
}

TEST_F(MessageBoxTest, TheLoopAnswersTheUser) {
  struct Case {
    const char* what;
    UINT type;
    std::function<void(HWND)> input;
    int expected;
  };
  // The inner lambda copies vks because it outlives the call that built it. The box handle is
  // ignored, since PressKey names no window.
  const auto keys = [](std::vector<int> vks) {
    return [vks](HWND) {
      for (int vk : vks) PressKey(vk);
    };
  };
  // The MB_YESNO case proves that Escape is ignored: Tab then moves from Yes to No and Enter
  // answers IDNO, which could not happen if Escape had closed the box. The 0x100 flag makes the
  // second button the default, so Enter gives IDCANCEL.
  const Case cases[] = {
      {"Enter", MB_OK, keys({VK_RETURN}), IDOK},
      {"Escape on a lone OK", MB_OK, keys({VK_ESCAPE}), IDOK},
      {"Escape with Cancel", MB_OKCANCEL, keys({VK_ESCAPE}), IDCANCEL},
      {"Escape does nothing without Cancel", MB_YESNO, keys({VK_ESCAPE, VK_TAB, VK_RETURN}), IDNO},
      {"Space on the focused button", MB_YESNOCANCEL, keys({VK_SPACE}), IDYES},
      {"second default button", MB_OKCANCEL | 0x100, keys({VK_RETURN}), IDCANCEL},
      {"a click on OK", MB_OK,
       [](HWND box) {
         ClickAt(GetDlgItem(box, IDOK), {10, 10});
       },
       IDOK},
      {"a click on Cancel", MB_OKCANCEL,
       [](HWND box) {
         RECT rc{};
         GetClientRect(GetDlgItem(box, IDCANCEL), &rc);
         ClickAt(GetDlgItem(box, IDCANCEL), {rc.right / 2, rc.bottom / 2});
       },
       IDCANCEL},
      {"the close button", MB_OK, [](HWND box) { user::InjectCloseRequest(box); }, IDOK},
      {"the close button with Cancel", MB_YESNOCANCEL,
       [](HWND box) { user::InjectCloseRequest(box); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    // Starts as true so that a hook that never ran fails the check below.
    bool ownerEnabledDuring = true;
    const int answer = RunWith(c.type, [&](HWND box) {
      ownerEnabledDuring = IsWindowEnabled(parent_) != FALSE;
      c.input(box);
    });
    EXPECT_EQ(answer, c.expected) << c.what;
    EXPECT_FALSE(ownerEnabledDuring) << c.what;
    EXPECT_TRUE(IsWindowEnabled(parent_)) << c.what;
    Host().AdvanceClock(1000);
  }
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsPostedAgain) {
  // The quit message is posted from inside the hook, so the box's loop is the first to meet it and
  // ends with IDCANCEL.
  EXPECT_EQ(RunWith(MB_OKCANCEL, [](HWND) { PostQuitMessage(3); }), IDCANCEL);
  MSG msg{};
  // The null window filter matters, as WM_QUIT belongs to no window. The exit code 3 must survive
  // the reposting.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

TEST_F(MessageBoxTest, ShowsTheErrorIconAndWrapsLongText) {
  std::string text;
  // Gives 270 characters, far too many for one line of the box.
  for (int i = 0; i < 30; ++i) text += "wrapping ";
  COLORREF xCentre = 0, disc = 0;
  RECT client{};
  SetMessageBoxHook([&](const MessageBoxRequest& r) {
    Run();  // paint
    // Only the icon's corner is taken from this layout, so the small text size need not match the
    // real text.
    const MessageBoxLayout l = LayoutMessageBox({10, 10}, true, 1, false);
    xCentre = Host().ClientPixel(r.box, {l.icon.x + 16, l.icon.y + 16});
    disc = Host().ClientPixel(r.box, {l.icon.x + 16, l.icon.y + 4});
    GetClientRect(r.box, &client);
    return IDOK;
  });
  MessageBoxA(parent_, text.c_str(), "Oops", MB_OK | MB_ICONERROR);
  EXPECT_EQ(xCentre, RGB(255, 255, 255));
  EXPECT_EQ(disc, RGB(232, 17, 35));
  // The box may exceed the text limit by at most 76 pixels, so unwrapped text would break this
  // bound.
  EXPECT_LE(client.right, kMessageTextWidth + 32 + 12 + 2 * 16);
  EXPECT_GT(client.bottom, 60);  // several lines
}

TEST(MessageIconTest, ErrorIconIsAntialiased) {
  // Pixels are stored row by row with alpha in the top byte, so (16, 4) is index 4 * 32 + 16 =
  // 144.
  const std::vector<std::uint32_t> px = RenderMessageIcon(MessageIcon::Error);
  ASSERT_EQ(px.size(), 32u * 32u);
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 32 + x]; };
  EXPECT_EQ(at(0, 0), 0u);             // outside the disc: transparent
  EXPECT_EQ(at(16, 4), 0xFFE81123u);   // opaque red
  EXPECT_EQ(at(16, 16), 0xFFFFFFFFu);  // the X
  int partial = 0;
  for (std::uint32_t p : px) {
    const std::uint32_t a = p >> 24;
    if (a > 0 && a < 255) ++partial;
    // Premultiplied: no channel above alpha.
    EXPECT_LE((p >> 16) & 0xFF, a);
    EXPECT_LE(p & 0xFF, a);
  }
  EXPECT_GT(partial, 30);  // the rim blends
  EXPECT_TRUE(RenderMessageIcon(MessageIcon::None) == std::vector<std::uint32_t>(32 * 32, 0u));
  EXPECT_EQ(IconFor(MB_OK | MB_ICONWARNING), MessageIcon::Warning);
  EXPECT_EQ(IconFor(MB_YESNO), MessageIcon::None);
}

TEST(MessageBoxLayoutTest, ButtonsAndText) {
  const MessageBoxLayout classic = LayoutMessageBox({100, 13}, true, 2, false);
  ASSERT_EQ(classic.buttons.size(), 2u);
  // Centred in the classic look, the short text level with the icon's middle.
  EXPECT_EQ(classic.buttons[0].left, classic.client.cx - classic.buttons[1].right);
  // Both sides are doubled middles, which avoids halving. The text height 13 is odd and the icon's
  // 32 even, so a difference of 1, half a real pixel, cannot be avoided.
  EXPECT_LE(std::abs((classic.text.top + classic.text.bottom) - (2 * classic.icon.y + 32)), 1);
  EXPECT_TRUE(IsRectEmpty(&classic.buttonBand));
  const MessageBoxLayout themed = LayoutMessageBox({300, 60}, false, 3, true);
  EXPECT_EQ(themed.text.left, 16);
  EXPECT_EQ(themed.buttonBand.bottom, themed.client.cy);
  EXPECT_EQ(themed.buttons[2].right, themed.client.cx - 11);  // right-aligned in the band
  EXPECT_EQ(themed.buttons[0].top, themed.buttonBand.top + 11);
}

// Uses plain TEST rather than the fixture, so no desktop has been set up and the call returns 0
// instead of waiting for an answer.
TEST(MessageBoxWithoutDesktopTest, Fails) {
  EXPECT_EQ(MessageBoxA(nullptr, "x", nullptr, MB_OK), 0);
}

}  // namespace
