// The demonstration window resized as a window manager does it, headless: shrunk (to a corner,
// to a single pixel, to nothing), blown up and brought back, it shows exactly what it showed
// before. Whatever a smaller window cut off, in every control, is painted again.
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "vcl/ControlsFixture.h"

namespace {

class ResizeTest : public vcltest::VclTest {
 protected:
  void TearDown() override {
    VclTest::TearDown();
    Form1 = nullptr;
  }
};

void Resize(HWND hwnd, int width, int height) {
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  win32::user::RunUntilIdle();
}

// Where two captures differ, as "x,y" of the first differing pixel and the count; empty if alike.
std::string Difference(const imaging::Image& a, const imaging::Image& b) {
  if (a.width != b.width || a.height != b.height)
    return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  int count = 0;
  std::string first;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      if (!count++) first = "first at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return count ? std::to_string(count) + " pixels differ, " + first : std::string();
}

TEST_F(ResizeTest, ShrinkingAndRestoringTheWindowLeavesEveryPixelAsItWas) {
  const std::vector<std::vector<SIZE>> sequences = {
      {{200, 120}},            // the controls on the right cut off
      {{1, 1}},                // a single pixel: the client area is gone
      {{200, 120}, {1, 1}},    // both, as a user dragging the corner
      {{0, 0}},                // nothing at all
      {{4000, 3000}},          // far beyond the screen (the surface has a limit)
      {{100, 289}, {441, 60}}  // one side at a time
  };
  Application->Initialize();
  Application->CreateForm(Form1);
  Form1->Show();
  win32::user::RunUntilIdle();
  const HWND hwnd = Form1->Handle();
  RECT stored{};
  ASSERT_TRUE(GetWindowRect(hwnd, &stored));
  const imaging::Image before = Host().Capture(hwnd);
  ASSERT_TRUE(before.IsValid());
  for (const std::vector<SIZE>& sequence : sequences) {
    std::string steps;
    for (const SIZE& s : sequence) {
      Resize(hwnd, s.cx, s.cy);
      steps += std::to_string(s.cx) + "x" + std::to_string(s.cy) + " ";
    }
    Resize(hwnd, stored.right - stored.left, stored.bottom - stored.top);
    EXPECT_EQ(Difference(before, Host().Capture(hwnd)), "") << "after " << steps << "and back";
  }
}

}  // namespace
