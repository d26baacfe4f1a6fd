// TApplication: the message loop with exceptions reported and the loop going on, closing the main
// form, ShowException's text, the default title, Tab navigation, the program icon, the manifest.
#include "ControlsFixture.h"
#include "base/ScopeExit.h"
#include "win32/res/IconGroups.h"
#include "win32/user/Desktop.h"

namespace {

using vcltest::VclTest;

struct Shown {
  std::string text;
  std::string caption;
  UINT type;
};

class ApplicationTest : public VclTest {
 protected:
  // Answers every message box with OK and keeps what it showed.
  std::vector<Shown>& CatchMessageBoxes() {
    win32::controls::SetMessageBoxHook([this](const win32::controls::MessageBoxRequest& r) {
      FShown.push_back({r.text, r.caption, r.type});
      return IDOK;
    });
    return FShown;
  }

  TForm* MakeMainForm() {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(100, 100, 300, 200);
    return form;
  }

  static TCheckBox* AddCheckBox(TForm* form, const char* name, int top) {
    auto* box = new TCheckBox(form);
    box->SetName(name);
    box->SetBounds(10, top, 100, 17);
    box->SetParent(form);
    return box;
  }

 private:
  std::vector<Shown> FShown;
};

TEST_F(ApplicationTest, ExceptionFromAHandlerIsReportedAndTheLoopGoesOn) {
  std::vector<Shown>& shown = CatchMessageBoxes();
  TForm* form = MakeMainForm();
  TCheckBox* box = AddCheckBox(form, "CheckBox1", 10);
  int clicks = 0;
  box->SetOnClick([&](TObject*) {
    ++clicks;
    if (clicks == 1) throw EConvertError("'x' is not a valid integer value");
    if (clicks == 2) Abort();  // silent
  });
  bool lastEventRan = false;
  Host().Schedule([&] { win32::headless::ClickAt(box->Handle(), {6, 8}); });
  Host().Schedule([&] { win32::headless::ClickAt(box->Handle(), {6, 8}); });
  Host().Schedule([&] {
    lastEventRan = true;
    win32::user::InjectCloseRequest(form->Handle());
  });
  Application->Run();
  EXPECT_TRUE(lastEventRan);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "'x' is not a valid integer value.");
  EXPECT_EQ(shown[0].caption, Application->Title());
  EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
  // Closing the main form ended the loop but left the form to the application.
  EXPECT_EQ(Application->MainForm(), form);
}

// The report's box takes the focus from the list box and gives it back, and every repaint of the
// failing row raises again: the error is shown once, the row is left as erased, the other rows
// and the program go on.
TEST_F(ApplicationTest, APaintingErrorOfTheFocusedControlIsReportedOnce) {
  std::vector<Shown>& shown = CatchMessageBoxes();
  TForm* form = MakeMainForm();
  auto* list = new TListBox(form);
  list->SetBounds(10, 10, 120, 100);
  list->SetParent(form);
  list->SetStyle(lbOwnerDrawFixed);
  for (const char* row : {"a", "b", "c"}) list->Items()->Add(row);
  int goodRows = 0;
  list->SetOnDrawItem([&](TWinControl*, int Index, const TRect&, TOwnerDrawState) {
    if (Index == 1) throw EInvalidGraphic("JPEG image is not valid (JPEG: Corrupt JPEG data)");
    ++goodRows;
  });
  bool lastEventRan = false;
  std::size_t shownBeforeTheSecondError = 0;
  Host().Schedule([&] { list->SetFocus(); });
  Host().Schedule([&] { list->SetItemIndex(1); });
  Host().Schedule([&] { list->Invalidate(); });
  Host().Schedule([&] {
    // Another error of the same window is reported in its turn.
    shownBeforeTheSecondError = shown.size();
    list->SetOnDrawItem([&](TWinControl*, int, const TRect&, TOwnerDrawState) {
      throw EOutOfResources(SOutOfResources);
    });
    list->Invalidate();
  });
  Host().Schedule([&] {
    lastEventRan = true;
    win32::user::InjectCloseRequest(form->Handle());
  });
  Application->Run();
  EXPECT_TRUE(lastEventRan);
  EXPECT_EQ(shownBeforeTheSecondError, 1u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "JPEG image is not valid (JPEG: Corrupt JPEG data)");
  EXPECT_EQ(shown[1].text, std::string(SOutOfResources) + ".");
  EXPECT_GT(goodRows, 2);
}

// Whatever the report itself raises and hands back is dropped, so reporting cannot recurse.
TEST_F(ApplicationTest, AnExceptionHandledWhileReportingIsNotReportedAgain) {
  std::vector<std::string> seen;
  Application->SetOnException([&](TObject*, Exception* E) {
    seen.push_back(E->Message());
    try {
      throw EInvalidOperation("raised by the report");
    } catch (...) {
      Application->HandleException(nullptr);
    }
  });
  for (const char* message : {"first", "second"}) {
    try {
      throw EInvalidOperation(message);
    } catch (...) {
      Application->HandleException(nullptr);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ApplicationTest, ShowExceptionEndsTheTextWithAFullStopOnlyAfterHigherCharacters) {
  std::vector<Shown>& shown = CatchMessageBoxes();
  const std::pair<const char*, const char*> cases[] = {
      {"List index out of bounds (3)", "List index out of bounds (3)"},  // ')' sorts before '.'
      {"Bitmap image is not valid", "Bitmap image is not valid."},
      {"Already ends.", "Already ends."},
      {"Shout!", "Shout!"},
      {"Count 1", "Count 1."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) {
    Exception e(message);
    Application->ShowException(&e);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, text) << message;
  }
  // Exceptions of other kinds are shown with their text; EAbort is not shown at all.
  shown.clear();
  const auto report = [](auto exception) {
    try {
      throw exception;
    } catch (...) {
      Application->HandleException(nullptr);
    }
  };
  report(EAbort(SOperationAborted));
  report(std::runtime_error("disk full"));
  report(42);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "disk full.");
  EXPECT_EQ(shown[1].text, "");
  // OnException takes over from ShowException.
  std::string seen;
  Application->SetOnException([&](TObject*, Exception* E) { seen = E->Message(); });
  report(EInvalidOperation("handled elsewhere"));
  EXPECT_EQ(seen, "handled elsewhere");
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ApplicationTest, DefaultTitleIsTheProgramNameWithLowerCaseAfterTheFirstLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/demo/ZestListBoxDemo", "Zestlistboxdemo"},
      {"ZestListBoxDemo.exe", "Zestlistboxdemo"},
      {"/usr/bin/My.Tool.BIN", "My.tool"},
      {"/usr/bin/.hidden", ".hidden"},
      {"lower", "lower"},
      {"", ""},
  };
  for (const auto& [exe, title] : cases) EXPECT_EQ(DefaultApplicationTitle(exe), title) << exe;
  EXPECT_EQ(Application->Title(), DefaultApplicationTitle(Application->ExeName()));
  EXPECT_EQ(Application->Title(), "test_vcl");
  Application->SetTitle("Mine");
  EXPECT_EQ(Application->Title(), "Mine");
}

TEST_F(ApplicationTest, TabMovesTheFocusThroughTheTabStopsInTabOrder) {
  TForm* form = MakeMainForm();
  TCheckBox* a = AddCheckBox(form, "A", 10);
  TCheckBox* b = AddCheckBox(form, "B", 30);
  TCheckBox* c = AddCheckBox(form, "C", 50);
  TCheckBox* hidden = AddCheckBox(form, "Hidden", 70);
  TCheckBox* noStop = AddCheckBox(form, "NoStop", 90);
  hidden->SetVisible(false);
  noStop->SetTabStop(false);
  c->SetTabOrder(0);
  form->Show();
  Application->ProcessMessages();
  EXPECT_TRUE(c->Focused());  // the first tab stop when the form became active
  EXPECT_EQ(form->ActiveControl(), c);
  const auto tab = [](bool shift) {
    if (shift) win32::user::InjectKeyDown(VK_SHIFT);
    win32::headless::PressKey(VK_TAB);
    if (shift) win32::user::InjectKeyUp(VK_SHIFT);
    Application->ProcessMessages();
  };
  tab(false);
  EXPECT_TRUE(a->Focused());
  tab(false);
  EXPECT_TRUE(b->Focused());
  tab(false);
  EXPECT_TRUE(c->Focused());  // around, past the hidden one and the one without a tab stop
  tab(true);
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(ApplicationTest, ProgramIconComesFromTheIconGroupAndGoesToTheMainWindow) {
  // Borrow the test program's icon group as MAINICON.
  const HRSRC group = FindResourceA(nullptr, "TESTICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const void* bytes = LockResource(LoadResource(nullptr, group));
  ASSERT_TRUE(RegisterResource(RT_GROUP_ICON, "MAINICON", bytes, SizeofResource(nullptr, group)));
  const zest::ScopeExit unregister([] { UnregisterResource(RT_GROUP_ICON, "MAINICON"); });
  DoneApplication();
  ASSERT_FALSE(Application->Icon()->Empty());
  EXPECT_EQ(Application->Icon()->Width(), 16);  // the larger of its 16 x 16 and 8 x 8 images
  TForm* form = MakeMainForm();
  ASSERT_NE(Host().View(form->Handle()), nullptr);
  EXPECT_NE(Host().View(form->Handle())->icon, nullptr);
}

// An icon file registers whole or not at all, and its group gives the file back.
TEST(IconGroups, AnIconFileRegistersWholeOrNotAtAll) {
  const HRSRC res = FindResourceA(nullptr, "ICOFILE", RT_RCDATA);
  ASSERT_NE(res, nullptr);
  const auto* ico = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
  const DWORD size = SizeofResource(nullptr, res);

  WORD nextId = 100;
  EXPECT_FALSE(RegisterIconFile("BROKEN", "not an icon", 11, nextId));
  EXPECT_EQ(FindResourceA(nullptr, "BROKEN", RT_GROUP_ICON), nullptr);
  nextId = 1;  // taken by the program's own TESTICON
  EXPECT_FALSE(RegisterIconFile("AGAIN", ico, size, nextId));
  EXPECT_EQ(nextId, 1);
  EXPECT_EQ(FindResourceA(nullptr, "AGAIN", RT_GROUP_ICON), nullptr);

  nextId = 100;
  ASSERT_TRUE(RegisterIconFile("AGAIN", ico, size, nextId));
  EXPECT_EQ(nextId, 102);
  EXPECT_EQ(IconFileFromGroup("AGAIN"), std::vector<BYTE>(ico, ico + size));
  UnregisterResource(RT_ICON, MAKEINTRESOURCEA(101));
  EXPECT_TRUE(IconFileFromGroup("AGAIN").empty()) << "an image missing";
  UnregisterResource(RT_ICON, MAKEINTRESOURCEA(100));
  UnregisterResource(RT_GROUP_ICON, "AGAIN");
}

TEST_F(ApplicationTest, DestroyingTheApplicationRunsOnDestroyAndThenNoMoreEvents) {
  TForm* form = MakeMainForm();
  auto* box = new TListBox(form);
  box->SetBounds(0, 0, 100, 100);
  box->SetStyle(lbOwnerDrawFixed);
  box->SetParent(form);
  box->Items()->Add("a");
  form->Show();
  box->SetFocus();
  Application->ProcessMessages();
  bool destroying = false;
  int drawsAfter = 0;
  int drawsBefore = 0;
  box->SetOnDrawItem([&](TWinControl*, int, const TRect&, TOwnerDrawState) {
    ++(destroying ? drawsAfter : drawsBefore);
  });
  form->SetOnDestroy([&](TObject*) { destroying = true; });
  box->Repaint();
  DoneApplication();
  EXPECT_GT(drawsBefore, 0);
  EXPECT_TRUE(destroying);
  EXPECT_EQ(drawsAfter, 0);
}

TEST_F(ApplicationTest, ManifestAsksForCommonControls6) {
  const std::pair<const char*, bool> cases[] = {
      {R"(<dependency><dependentAssembly><assemblyIdentity type="win32"
          name="Microsoft.Windows.Common-Controls" version="6.0.0.0" language="*"/></dependentAssembly>
          </dependency>)",
       true},
      {R"(<assemblyIdentity version='6.0.0.0' name='Microsoft.Windows.Common-Controls'/>)", true},
      {R"(<assemblyIdentity name="Microsoft.Windows.Common-Controls" version="5.82.0.0"/>)", false},
      {R"(<assemblyIdentity name="Other" version="6.0.0.0"/><description>Microsoft.Windows.Common-Controls</description>)",
       false},
      {"", false},
  };
  for (const auto& [manifest, expected] : cases)
    EXPECT_EQ(ManifestRequestsCommonControls6(manifest), expected) << manifest;
}

TEST_F(ApplicationTest, ClosingAnotherFormHidesItAndReleaseFreesIt) {
  TForm* main = MakeMainForm();
  TForm* other = nullptr;
  Application->CreateForm(other);
  ASSERT_NE(main, other);
  other->Show();
  Application->ProcessMessages();
  other->Close();
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Screen->FormCount(), 2);
  other->SetOnClose([](TObject*, TCloseAction& action) { action = caFree; });
  other->Close();
  Application->ProcessMessages();
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_EQ(Screen->Forms(0), main);
}

// The class library makes no desktop of its own. With no start-up unit linked (none is here) and
// none a test made, the first window fails and names the cause.
TEST(ApplicationWithoutDesktop, TheFirstFormFailsAndNamesTheCause) {
  ASSERT_EQ(win32::user::Desktop::Current(), nullptr);
  TForm* form = nullptr;
  std::string error;
  try {
    Application->Initialize();
    Application->CreateForm(form);
  } catch (const Exception& e) {
    error = e.Message();
  }
  DoneApplication();
  EXPECT_EQ(error, "Error creating window: No desktop is running.");
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(win32::user::Desktop::Current(), nullptr);
}

}  // namespace
