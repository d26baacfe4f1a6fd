// The fixed system colour scheme and its brushes.
#include "GdiFixture.h"

namespace {

// An index without a colour yields 0, which is also the value of black, so the result alone cannot
// tell COLOR_WINDOWTEXT from an invalid index. The last rows try the gap at 25 and both sides of
// the range.
TEST(SysColorTest, SchemeSpotChecks) {
  struct Case {
    int index;
    COLORREF expected;
  } cases[] = {
      {COLOR_SCROLLBAR, RGB(200, 200, 200)},
      {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 120, 215)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(240, 240, 240)},
      {COLOR_3DSHADOW, RGB(160, 160, 160)},
      {COLOR_GRAYTEXT, RGB(109, 109, 109)},
      {COLOR_3DHILIGHT, RGB(255, 255, 255)},
      {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
      {COLOR_3DLIGHT, RGB(227, 227, 227)},
      {COLOR_INFOBK, RGB(255, 255, 225)},
      {COLOR_HOTLIGHT, RGB(0, 102, 204)},
      {COLOR_MENUHILIGHT, RGB(0, 120, 215)},
      {COLOR_MENUBAR, RGB(240, 240, 240)},
      {COLOR_INACTIVECAPTIONTEXT, RGB(0, 0, 0)},
      {25, 0},  // unnamed
      {-1, 0},
      {COLOR_MENUBAR + 1, 0},
      {1000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSysColor(c.index), c.expected) << c.index;
}

// Here a missing index can be told apart: it has a null brush, where GetSysColor gives 0.
TEST(SysColorTest, BrushesExistForNamedIndicesOnly) {
  const win32::gdi::GdiContext context;
  for (int i = 0; i <= COLOR_MENUBAR; ++i) {
    HBRUSH b = GetSysColorBrush(i);
    if (i == 25) {
      EXPECT_EQ(b, nullptr);
      continue;
    }
    // Stops the test on null, since the GetObject call below needs a real brush.
    ASSERT_NE(b, nullptr) << i;
    LOGBRUSH lb{};
    // GetObject returns the number of bytes it stored, so a full LOGBRUSH confirms that the fields
    // checked next were filled in.
    ASSERT_EQ(GetObject(b, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
    EXPECT_EQ(lb.lbStyle, BS_SOLID);
    EXPECT_EQ(lb.lbColor, GetSysColor(i)) << i;
  }
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_MENUBAR + 1), nullptr);
}

}  // namespace
