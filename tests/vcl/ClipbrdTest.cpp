// The class library's clipboard object over the desktop's clipboard: text in the program's code
// page going out and coming in, several formats set as one change, and refusals.
#include "ControlsFixture.h"
#include "vcl/Clipbrd.h"
#include "win32/text/ProgramCodePage.h"

namespace {

using vcltest::VclTest;

TEST_F(VclTest, ClipboardAsTextTravelsInTheProgramsCodePage) {
  Clipboard()->SetAsText("caf\xE9 \x80");  // 1252
  EXPECT_EQ(Host().ClipboardText(), "café €");
  EXPECT_EQ(Clipboard()->AsText(), "caf\xE9 \x80");

  // A program's code page is its own for its whole run: each page reads a fresh copy.
  Host().CopyFromOutside("Привет, мир");
  EXPECT_EQ(Clipboard()->AsText(), "??????, ???") << "what 1252 lacks";
  {
    win32::text::ScopedProgramCodePage cyrillic(1251);
    Host().CopyFromOutside("Привет, мир!");
    EXPECT_EQ(Clipboard()->AsText(), "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!");
  }
  win32::text::ScopedProgramCodePage utf8(CP_UTF8);
  Host().CopyFromOutside("Привет, мир");
  EXPECT_EQ(Clipboard()->AsText(), "Привет, мир");
  Clipboard()->SetAsText("日本語\n第二行");
  EXPECT_EQ(Host().ClipboardText(), "日本語\n第二行");
  Host().CopyFromOutside("");
  EXPECT_EQ(Clipboard()->AsText(), "");
}

TEST_F(VclTest, ClipboardSetsSeveralFormatsAsOneChangeWhileOpen) {
  const char blob[] = {7, 0, 9};
  Clipboard()->Open();
  Clipboard()->SetAsText("text");
  Clipboard()->SetBuffer(0xC0DE, blob, sizeof blob);
  Clipboard()->Close();
  EXPECT_TRUE(Clipboard()->HasFormat(0xC0DE));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  ASSERT_EQ(Clipboard()->FormatCount(), 4);
  EXPECT_EQ(Clipboard()->Formats(0), CF_TEXT);
  EXPECT_EQ(Clipboard()->Formats(1), 0xC0DEu);
  EXPECT_THROW(Clipboard()->Formats(4), EListError);
  EXPECT_THROW(Clipboard()->Formats(-1), EListError);

  Clipboard()->SetAsText("alone");  // closed: replaces everything
  EXPECT_FALSE(Clipboard()->HasFormat(0xC0DE));
  Clipboard()->Clear();
  EXPECT_EQ(Clipboard()->FormatCount(), 0);
  EXPECT_EQ(Host().ClipboardText(), "");
}

TEST_F(VclTest, ClipboardRaisesWhenAnotherWindowHasItOpen) {
  ASSERT_TRUE(OpenClipboard(Form()->Handle()));
  EXPECT_THROW(Clipboard()->SetAsText("x"), EClipboardException);
  EXPECT_THROW(Clipboard()->AsText(), EClipboardException);
  CloseClipboard();
  Clipboard()->SetAsText("x");
  EXPECT_EQ(Clipboard()->AsText(), "x");
}

}  // namespace
