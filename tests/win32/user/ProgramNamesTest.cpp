// Names a program written against the documented API uses, each doing what its documentation
// says: the older class registration and 32-bit window longs, the keyboard state, synthesized
// input, device capabilities and the calling-convention macros.
#include <array>

#include "UserTestSupport.h"

namespace {

using ProgramNamesTest = usertest::UserTest;

// Leaves all handling to DefWindowProc. The test needs a procedure of its own so that it can look
// for this very address in the class data it reads back.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(ProgramNamesTest, RegisterClassAndWindowLongs) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "Plain";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(&wc), 0) << "a class registers once";
  WNDCLASSEXA back{};
  // The caller states the structure's size before the call, as the Ex class functions require.
  back.cbSize = sizeof back;
  ASSERT_TRUE(GetClassInfoExA(nullptr, "Plain", &back));
  EXPECT_EQ(back.lpfnWndProc, &PlainProc);
  EXPECT_NE(back.hCursor, nullptr);

  const HWND hwnd = CreateWindowExA(0, "Plain", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Both sides are cut to 32 bits, since GetWindowLongPtr returns a wider type in 64-bit builds.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)),
            static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)));
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  const LONG exStyle = GetWindowLong(hwnd, GWL_EXSTYLE);
  // SetWindowLong returns the value it replaces, which must be the one just read.
  EXPECT_EQ(SetWindowLong(hwnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW), exStyle);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_EXSTYLE), static_cast<LONG>(WS_EX_TOOLWINDOW));
  EXPECT_EQ(GetWindowLong(nullptr, GWL_STYLE), 0);
}

TEST_F(ProgramNamesTest, KeyboardStateFollowsInputAndCanBeSet) {
  const HWND top = CreateTop();
  // Keyboard input goes to the window with the focus, so without this top would log no keys.
  SetFocus(top);
  std::array<INPUT, 2> keys{};
  keys[0].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = VK_SHIFT;
  keys[1].type = INPUT_KEYBOARD;
  keys[1].ki.wVk = 'A';
  EXPECT_EQ(SendInput(2, keys.data(), sizeof(INPUT)), 2u);
  EXPECT_EQ(SendInput(2, keys.data(), sizeof(INPUT) - 1), 0u) << "a wrong cbSize sends nothing";
  // The key state follows the messages as they are read, so the queue is run before the state is
  // queried.
  RunUntilIdle();
  std::array<BYTE, 256> state{};
  ASSERT_TRUE(GetKeyboardState(state.data()));
  EXPECT_NE(state[VK_SHIFT] & 0x80, 0);
  EXPECT_NE(state['A'] & 0x80, 0);
  // Two and not four: the call with the wrong size must have added nothing.
  EXPECT_EQ(Of(top, WM_KEYDOWN).size(), 2u);

  keys[0].ki.dwFlags = keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  EXPECT_EQ(SendInput(2, keys.data(), sizeof(INPUT)), 2u);
  RunUntilIdle();
  ASSERT_TRUE(GetKeyboardState(state.data()));
  EXPECT_EQ(state[VK_SHIFT] & 0x80, 0);
  EXPECT_EQ(Of(top, WM_KEYUP).size(), 2u);

  // Bit 0x80 means held down and bit 0x01 toggled on. GetKeyState reports the first as the sign
  // bit of its result, hence the test for a negative value.
  state[VK_CONTROL] = 0x80;
  state[VK_CAPITAL] = 0x01;
  ASSERT_TRUE(SetKeyboardState(state.data()));
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  EXPECT_FALSE(GetKeyboardState(nullptr));
  EXPECT_FALSE(SetKeyboardState(nullptr));
}

TEST_F(ProgramNamesTest, SendInputMovesAndClicksTheMouse) {
  const HWND top = CreateTop(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  INPUT click[3]{};
  click[0].type = click[1].type = click[2].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  // Absolute positions span 65536 steps across the screen. The + 1 makes up for the division
  // rounding down: on a screen 1366 wide, 7196 would map back to 149, while 7197 gives 150.
  click[0].mi.dx = 150 * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1;
  click[0].mi.dy = 120 * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
  // One event both moves and presses, and the move counts first: 150 + 5 = 155, less the window's
  // left edge at 100, gives the 55 expected below.
  click[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dx = 5;  // relative to where the pointer is
  click[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  EXPECT_EQ(SendInput(3, click, sizeof(INPUT)), 3u);
  RunUntilIdle();
  const auto downs = Of(top, WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 55);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 20);
  EXPECT_EQ(Of(top, WM_LBUTTONUP).size(), 1u);
}

TEST_F(ProgramNamesTest, DeviceCapsAndFlush) {
  const HWND top = CreateTop();
  const HDC dc = GetDC(top);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // Without a DC the answer is 0, which cannot be mistaken for a real colour depth.
  EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
  EXPECT_TRUE(GdiFlush());
  ReleaseDC(top, dc);
}

}  // namespace
