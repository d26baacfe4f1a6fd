// Registering the built-in classes: once is enough for every later desktop, and again does no
// harm; a class derived without the control's extra bytes fails to create instead of crashing.
#include <gtest/gtest.h>

#include "host/headless/HeadlessHost.h"
#include "win32/Win32.h"
#include "win32/WinUser.h"
#include "win32/controls/Controls.h"

namespace {

TEST(ControlClassesTest, LaterDesktopsFindTheClassesByThemselves) {
  {
    win32::headless::HeadlessDesktop first;
    win32::controls::RegisterControlClasses();
    win32::controls::RegisterControlClasses();  // idempotent
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    EXPECT_NE(GetClassInfoExA(nullptr, "listbox", &wc), 0);
  }
  win32::headless::HeadlessDesktop second;
  for (const char* name : {WC_LISTBOXA, WC_BUTTONA, WC_COMBOBOXA, "ComboLBox"}) {
    const HWND h =
        CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(h, nullptr) << name;
    DestroyWindow(h);
  }
}

TEST(ControlClassesTest, DerivedClassWithoutExtraBytesFailsToCreate) {
  win32::headless::HeadlessDesktop desktop;
  win32::controls::RegisterControlClasses();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  ASSERT_NE(GetClassInfoExA(nullptr, WC_LISTBOXA, &wc), 0);
  wc.cbWndExtra = 0;
  wc.lpszClassName = "NarrowListBox";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "NarrowListBox", "", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  // Keeping the extra bytes, as superclassing should, works.
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.lpszClassName = "DerivedListBox";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  const HWND h = CreateWindowExA(0, "DerivedListBox", "", WS_POPUP, 0, 0, 80, 60, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), 0);
}

}  // namespace
