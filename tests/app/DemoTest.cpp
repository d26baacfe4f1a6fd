// The demonstration program, headless: what start-up reads from the stored form, the rows and
// the header as they are painted, expansion by a click, the option controls, closing, and the
// failures WinMain and the message loop report.
#include <optional>

#include "app/Unit1.h"
#include "app/WinMain.h"
#include "host/headless/HeadlessInput.h"
#include "vcl/ControlsFixture.h"
#include "win32/res/ResourceTable.h"

namespace {

using win32::headless::ClickAt;
using win32::headless::PressKey;

constexpr TColor kHeaderColor = 15325895;
constexpr TColor kItemColor1 = 15985632;
constexpr TColor kItemColor2 = 16644855;
constexpr TColor kBackground = 16512496;
constexpr TColor kExFontColor = 8282695;

class DemoTest : public vcltest::VclTest {
 protected:
  // Form1 is a global and outlives the fixture. It is cleared after the base class has torn down,
  // so that no later test starts with the form of an earlier one.
  void TearDown() override {
    VclTest::TearDown();
    Form1 = nullptr;
  }

  // Start-up as WinMain does it, without entering the message loop.
  TForm1* Start() {
    // CreateForm stores the new form in Form1, so the lines after it depend on it. Pump then
    // handles what Show left in the queue; without it a test could read pixels that are not
    // painted yet.
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    return Form1;
  }

  // Each message box is answered with IDOK at once, so none waits for a user. The result is a
  // reference to the fixture's own list: a test takes it before the action and finds the texts in
  // it afterwards, which a copy would not show.
  std::vector<std::string>& CatchMessageBoxes() {
    win32::controls::SetMessageBoxHook([this](const win32::controls::MessageBoxRequest& r) {
      shown_.push_back(r.text);
      return IDOK;
    });
    return shown_;
  }

  static int RowHeight(TZestListBox* list, int row) {
    return static_cast<int>(
        SendMessageA(list->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0));
  }
  // The rectangle is in the list's client coordinates, as ClickAt and Client expect. It goes stale
  // when a row above changes its height.
  static RECT RowRect(TZestListBox* list, int row) {
    RECT r{};
    SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // Client counts from the client area and Window from the window's outer corner, so only Window
  // reaches the edge and the header band. With an edge of 2 and a band of 18, client point (0, 0)
  // of the list is window point (2, 20).
  TColor Client(TWinControl* c, int x, int y) { return static_cast<TColor>(ClientPixel(c, x, y)); }
  TColor Window(TWinControl* c, int x, int y) {
    return static_cast<TColor>(Host().WindowPixel(c->Handle(), {x, y}));
  }

  // Whether some pixel in `area` (client coordinates) is within `tolerance` of `color`.
  bool Shows(TWinControl* c, const RECT& area, TColor color, int tolerance = 24) {
    // Right and bottom are excluded, as usual for a RECT. All three channels must be within the
    // tolerance at the same pixel.
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        const TColor p = Client(c, x, y);
        if (std::abs(GetRValue(p) - GetRValue(color)) <= tolerance &&
            std::abs(GetGValue(p) - GetGValue(color)) <= tolerance &&
            std::abs(GetBValue(p) - GetBValue(color)) <= tolerance)
          return true;
      }
    return false;
  }

  std::vector<std::string> shown_;
};

TEST_F(DemoTest, StartUpBuildsTheWindowFromTheStoredForm) {
  TForm1* form = Start();
  EXPECT_EQ(form->Caption(), "TZestListBox Example");
  EXPECT_EQ(form->Left(), 215);
  EXPECT_EQ(form->Top(), 109);
  EXPECT_EQ(form->Width(), 449);
  EXPECT_EQ(form->Height(), 323);
  EXPECT_EQ(form->ClientWidth(), 441);
  EXPECT_EQ(form->ClientHeight(), 289);
  EXPECT_EQ(Application->MainForm(), form);
  const char* names[] = {"Label1",    "Label2",    "ZestListBox1", "CheckBox1",
                         "CheckBox2", "ComboBox1", "ComboBox2",    "CheckBox3"};
  ASSERT_EQ(form->ComponentCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(form->Components(i)->Name(), names[i]);

  TZestListBox* list = form->ZestListBox1;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Height(), 289) << "docked left, as tall as the client area";
  EXPECT_EQ(list->Width(), 233);
  EXPECT_EQ(list->ItemHeight(), 20) << "Loaded took it from the skin";
  EXPECT_EQ(list->ItemMargin(), 3);
  EXPECT_EQ(list->HeaderFont()->Name(), "Segoe UI");
  EXPECT_EQ(list->HeaderFont()->Charset(), 204);
  EXPECT_EQ(list->ExFont()->Height(), -11);
  const int heights[] = {70, 38, 22, 42, 58};
  const char* captions[] = {"Item1 [icon 64x64]", "Item2 [icon 32x32]",
                            "Item3 [icon 16x16] Expanded", "Item4 [bitmap 46x36]",
                            "Item5 [jpeg 52x52]"};
  ASSERT_EQ(list->Items()->Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list->Items()->Strings(i), captions[i]);
    EXPECT_EQ(RowHeight(list, i), heights[i]);
    const RECT r = RowRect(list, i);
    // The probe sits at the row's top right, away from picture and text, so it sees the row's own
    // colour: kItemColor1 for rows 0, 2 and 4, kItemColor2 for 1 and 3.
    EXPECT_EQ(Client(list, r.right - 2, r.top + 1), i % 2 ? kItemColor2 : kItemColor1) << i;
  }
  EXPECT_EQ(list->ItemIndex(), -1);
  // The rows end at 70 + 38 + 22 + 42 + 58 = 230 and the client area at 267, so y = 240 shows the
  // bare background.
  EXPECT_EQ(Client(list, 200, 240), kBackground);
  EXPECT_EQ(list->ZestItems()->Items(4)->Picture()->Graphic()->ClassName(), "TJPEGImage");
  EXPECT_NE(Client(list, 20, RowRect(list, 4).top + 30), kItemColor1) << "the JPEG picture";

  // The band: 18 pixels in the header colour, "This is header" centred in it.
  RECT client{};
  GetClientRect(list->Handle(), &client);
  // Two edges of 2 pixels and the band of 18 are taken off the height, which leaves 267.
  EXPECT_EQ(client.bottom, 289 - 4 - 18);
  EXPECT_EQ(Window(list, 5, 3), kHeaderColor);
  EXPECT_EQ(Window(list, 5, 19), kHeaderColor);
  // Finds the first and last column of the band that hold a dark pixel. The header colour has a
  // red value of 199, so a red value below 120 can come only from the caption; the middle of those
  // columns must lie within 3 pixels of 116.
  int first = -1, last = -1;
  for (int x = 2; x < 231; ++x)
    for (int y = 2; y < 20; ++y)
      if (GetRValue(Window(list, x, y)) < 120) {
        if (first < 0) first = x;
        last = x;
      }
  ASSERT_GT(first, 0);
  EXPECT_NEAR((first + last) / 2, 233 / 2, 3);

  // The option controls start as the control is; their handlers are bound.
  EXPECT_FALSE(form->CheckBox1->Checked());
  EXPECT_EQ(list->MultiSelect(), false);
  EXPECT_TRUE(form->CheckBox2->Checked());
  EXPECT_TRUE(list->ShowHeader());
  EXPECT_EQ(form->ComboBox1->ItemIndex(), 2);
  EXPECT_EQ(list->HeaderAlignment(), taCenter);
  EXPECT_EQ(form->ComboBox2->ItemIndex(), 0);
  EXPECT_EQ(list->Alignment(), taLeftJustify);
  EXPECT_TRUE(form->CheckBox3->Checked());
  EXPECT_TRUE(list->AllowExpand());
  EXPECT_TRUE(form->CheckBox1->OnClick() != nullptr);
  EXPECT_TRUE(form->ComboBox2->OnChange() != nullptr);
  EXPECT_EQ(Application->Title(), DefaultApplicationTitle(Application->ExeName()));
}

TEST_F(DemoTest, ClickingTheThirdRowExpandsItAndAnotherRowShrinksItBack) {
  TZestListBox* list = Start()->ZestListBox1;
  const RECT third = RowRect(list, 2);
  ClickAt(list->Handle(), {120, (third.top + third.bottom) / 2});
  Pump();
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(RowHeight(list, 2), 54);
  const RECT grown = RowRect(list, 2);
  EXPECT_EQ(grown.bottom - grown.top, 54);
  // The area starts right of the margin of 3 and the 48-pixel picture, with 2 to spare, so the
  // picture cannot supply the colour.
  EXPECT_TRUE(Shows(list, {3 + 48 + 2, grown.top + 18, 200, grown.bottom}, kExFontColor, 12))
      << "the extended text in the extended font's colour";
  // Both probes are at the same height, one inside the picture and one near the right edge. At 40
  // pixels down they are below the old row height of 22, so only the grown row can hold them.
  EXPECT_NE(Client(list, 3 + 30, grown.top + 40), Client(list, 225, grown.top + 40))
      << "the 48 x 48 extended picture reaches down there";

  const RECT first = RowRect(list, 0);
  ClickAt(list->Handle(), {120, (first.top + first.bottom) / 2});
  Pump();
  EXPECT_EQ(RowHeight(list, 2), 22);
  EXPECT_FALSE(list->ZestItems()->Items(2)->Expanded());
}

TEST_F(DemoTest, OptionControlsChangeTheControlsProperties) {
  TForm1* form = Start();
  TZestListBox* list = form->ZestListBox1;
  // Kept to show that hiding the header leaves the list with the same window.
  const HWND listWindow = list->Handle();

  ClickAt(form->CheckBox2->Handle(), {6, 8});
  Pump();
  EXPECT_FALSE(list->ShowHeader());
  EXPECT_EQ(list->Handle(), listWindow);

  ClickAt(form->CheckBox3->Handle(), {6, 8});
  Pump();
  EXPECT_FALSE(list->AllowExpand());

  // PressKey names no window, so the focus decides which control gets the key. The list starts at
  // index 2, "Center", and one step up gives index 1, "Right".
  form->ComboBox1->SetFocus();
  PressKey(VK_UP);  // "Center" -> "Right"
  Pump();
  EXPECT_EQ(list->HeaderAlignment(), taRightJustify);
  form->ComboBox2->SetFocus();
  PressKey(VK_DOWN);  // "Left" -> "Right"
  PressKey(VK_DOWN);  // "Center"
  Pump();
  EXPECT_EQ(list->Alignment(), taCenter);

  // All five rows fit, so the top row stays 0; the platform's tests scroll longer lists.
  list->SetItemIndex(3);
  ClickAt(form->CheckBox1->Handle(), {6, 8});
  Pump();
  EXPECT_TRUE(list->MultiSelect());
  // The handle is asked for again instead of using listWindow, because a list box takes its
  // selection style when its window is created. The strings and the selected row must survive the
  // change in both directions.
  EXPECT_NE(GetWindowLongPtrA(list->Handle(), GWL_STYLE) & LBS_EXTENDEDSEL, 0);
  EXPECT_EQ(list->Items()->Count(), 5);
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_EQ(list->ItemIndex(), 3);
  ClickAt(form->CheckBox1->Handle(), {6, 8});
  Pump();
  EXPECT_FALSE(list->MultiSelect());
  EXPECT_EQ(list->Items()->Count(), 5);
  EXPECT_EQ(list->ItemIndex(), 3);
}

TEST_F(DemoTest, WinMainRunsUntilTheWindowIsClosedAndReturnsZero) {
  // WinMain returns only when its loop ends, so the close request has to be queued first. The
  // lambda looks up Form1 when it runs; at this point the form does not exist yet.
  Host().Schedule([] { win32::user::InjectCloseRequest(Form1->Handle()); });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
}

TEST_F(DemoTest, MissingStoredFormIsReportedAndWinMainReturnsOne) {
  std::vector<std::string>& shown = CatchMessageBoxes();
  // Pointer and size are noted before the entry is removed, so that the same data can be
  // registered again.
  const HRSRC found = FindResourceA(nullptr, "TFORM1", RT_RCDATA);
  ASSERT_NE(found, nullptr);
  const void* data = LockResource(LoadResource(nullptr, found));
  const DWORD size = SizeofResource(nullptr, found);
  UnregisterResource(RT_RCDATA, "TFORM1");
  const int result = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
  // Put back straight after the run, before the checks, because later tests in this process need
  // the form too.
  RegisterResource(RT_RCDATA, "TFORM1", data, size);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shown, std::vector<std::string>{"Resource TForm1 not found."});
  EXPECT_EQ(Form1, nullptr);
}

TEST_F(DemoTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn) {
  std::vector<std::string>& shown = CatchMessageBoxes();
  // The handler can be replaced only once the loop runs and the form exists, so this too is a
  // scheduled step. The expected text has a full stop that the exception's own message lacks.
  Host().Schedule([] {
    Form1->CheckBox1->SetOnClick([](TObject*) { throw EInvalidOperation("Handler failed"); });
    ClickAt(Form1->CheckBox1->Handle(), {6, 8});
  });
  // Proves that the loop survived: the box starts checked, so this click must turn AllowExpand
  // off.
  Host().Schedule([] { ClickAt(Form1->CheckBox3->Handle(), {6, 8}); });
  Host().Schedule([] { win32::user::InjectCloseRequest(Form1->Handle()); });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(shown, std::vector<std::string>{"Handler failed."});
  EXPECT_FALSE(Form1->ZestListBox1->AllowExpand()) << "the next click was handled";
}

}  // namespace
