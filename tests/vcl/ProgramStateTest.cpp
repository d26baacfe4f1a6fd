// What one running program sets up — the look, its GDI objects, the message-box hook, the
// application and its forms — belongs to its desktop: a new desktop starts clean, and when it
// ends the one before it is current again as it was.
#include <gtest/gtest.h>

#include "host/headless/HeadlessHost.h"
#include "vcl/Forms.h"
#include "win32/Win32.h"
#include "win32/controls/MessageBox.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/Desktop.h"

namespace {

using win32::controls::MessageBoxRequest;
using win32::controls::SetMessageBoxHook;

int AnswerOk(const MessageBoxRequest&) {
  return IDOK;
}

TEST(ProgramState, AFreshDesktopStartsCleanAndTheOldOneComesBackAsItWas) {
  bool formDestroyed = false;
  {
    win32::headless::HeadlessDesktop first;
    TApplication* application = Application.Get();
    TForm* form = nullptr;
    Application->CreateForm(form);  // sets the look from the program's manifest
    form->SetOnDestroy([&](TObject*) { formDestroyed = true; });
    win32::user::SetVisualStyles(true);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SetMessageBoxHook(AnswerOk);
    {
      win32::headless::HeadlessDesktop second;
      EXPECT_FALSE(win32::user::VisualStylesEnabled());
      EXPECT_EQ(GetObjectType(brush), 0u);
      EXPECT_EQ(win32::gdi::Objects().LiveCount(), 0u);
      EXPECT_FALSE(SetMessageBoxHook(nullptr)) << "a hook left from the first desktop";
      EXPECT_EQ(Application.Peek(), application) << "a global object, still the first desktop's";
    }
    EXPECT_TRUE(win32::user::VisualStylesEnabled());
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(SetMessageBoxHook(nullptr));
    EXPECT_FALSE(formDestroyed);
    EXPECT_TRUE(DeleteObject(brush));
  }
  EXPECT_TRUE(formDestroyed) << "the application and its forms end with their desktop";
  EXPECT_EQ(Application.Peek(), nullptr);
  EXPECT_FALSE(win32::user::VisualStylesEnabled());

  // An application made on the inner desktop ends with it; the outer one has none.
  win32::headless::HeadlessDesktop outer;
  {
    win32::headless::HeadlessDesktop inner;
    ASSERT_NE(Application.Get(), nullptr);
  }
  EXPECT_EQ(Application.Peek(), nullptr);
}

// DoneApplication before the desktop ends leaves the desktop nothing to end, and an application
// made again afterwards belongs to the desktop then current.
TEST(ProgramState, DoneApplicationAndTheDesktopEndTheApplicationOnce) {
  win32::headless::HeadlessDesktop desktop;
  int destroyed = 0;
  auto makeForm = [&] {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetOnDestroy([&](TObject*) { ++destroyed; });
  };
  makeForm();
  DoneApplication();
  EXPECT_EQ(destroyed, 1);
  makeForm();
  {
    win32::headless::HeadlessDesktop inner;
    EXPECT_NE(Application.Peek(), nullptr);
  }
  EXPECT_EQ(destroyed, 1) << "ended by a desktop it was not made on";
  DoneApplication();
  EXPECT_EQ(destroyed, 2);
}

}  // namespace
