// Forms read from their stored form by Application->CreateForm: components, fields, events bound
// by name, no handler while reading, Loaded order, the window's geometry, scaling, failures.
#include "ControlsFixture.h"

namespace {

using vcltest::ScopedFormResource;
using vcltest::VclTest;

// One list shared by the label, the form's handlers and the tests, so comparing it checks the
// order of calls across objects as well as the calls themselves.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A label that notes its caption writes (with the reading mark) and its Loaded.
class TJournalLabel : public TLabel {
  ZEST_CLASSINFO(TJournalLabel)
 public:
  using TLabel::TLabel;

 protected:
  // Notes the write before passing it on, and tells by ReadingState() whether it came from the
  // stored form or from later code.
  void SetText(const AnsiString& Value) override {
    Journal().push_back(std::string("Caption ") + (ReadingState() ? "while reading" : "later"));
    TLabel::SetText(Value);
  }
  void Loaded() override {
    TLabel::Loaded();
    Journal().push_back("Loaded " + Name());
  }
};

// The info is built at the first call and kept. Its name is the one the stored text gives as the
// class of Label1.
const TClassInfo& TJournalLabel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TJournalLabel, TLabel>("TJournalLabel");
  return info;
}

class TFormReadTest;
// Declared ahead of the class so that the constructor can read it; the test passes this same
// variable to CreateForm.
TFormReadTest* FormReadTest = nullptr;

class TFormReadTest : public TForm {
  ZEST_CLASSINFO(TFormReadTest)
 public:
  // Keeps what the global reference held during construction, which lets the test prove that
  // CreateForm had already set it by then.
  explicit TFormReadTest(TComponent* Owner) : TForm(Owner) {
    referenceInConstructor = FormReadTest;
  }

  TJournalLabel* Label1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TFormReadTest* referenceInConstructor = nullptr;

  // Runs after the box has changed its state: the first click on the box, which is stored as
  // checked, notes "0".
  void CheckBox1Click(TObject*) {
    Journal().push_back("CheckBox1Click " + std::string(CheckBox1->Checked() ? "1" : "0"));
  }
  void ComboBox1Change(TObject*) {
    Journal().push_back("ComboBox1Change " + IntToStr(ComboBox1->ItemIndex()));
  }
  // Answers 30 where the stored ItemHeight is 20, so a row's height shows whether this handler
  // measured it.
  void ListBox1MeasureItem(TWinControl*, int Index, int& Height) {
    Journal().push_back("ListBox1MeasureItem " + IntToStr(Index));
    Height = 30;
  }

 protected:
  // Checks all four references once reading is over; a field that was not filled in would turn the
  // entry into "missing".
  void Loaded() override {
    TForm::Loaded();
    Journal().push_back(std::string("Loaded form, fields ") +
                        (Label1 && ListBox1 && CheckBox1 && ComboBox1 ? "set" : "missing"));
  }
};

// The strings must match the stored text: field names are its object names, and method names are
// the values of its On... properties. A misspelt one could not be bound.
const TClassInfo& TFormReadTest::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TFormReadTest, TForm>("TFormReadTest")
          .Field("Label1", &TFormReadTest::Label1)
          .Field("ListBox1", &TFormReadTest::ListBox1)
          .Field("CheckBox1", &TFormReadTest::CheckBox1)
          .Field("ComboBox1", &TFormReadTest::ComboBox1)
          .Method("CheckBox1Click", &TFormReadTest::CheckBox1Click)
          .Method("ComboBox1Change", &TFormReadTest::ComboBox1Change)
          .Method("ListBox1MeasureItem", &TFormReadTest::ListBox1MeasureItem);
  return info;
}

// The order of the text matters to the test. ItemIndex = 2 comes before the strings it selects
// from, and CheckBox1 comes before ComboBox1 although its TabOrder is the higher one.
constexpr std::string_view kFormText = R"(object FormReadTest: TFormReadTest
  Left = 215
  Top = 109
  Width = 449
  Height = 323
  Caption = 'Form Read Test'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TJournalLabel
    Left = 248
    Top = 32
    Width = 84
    Height = 13
    Caption = 'HeaderAlignment:'
  end
  object ListBox1: TListBox
    Left = 0
    Top = 0
    Width = 233
    Height = 289
    Align = alLeft
    ItemHeight = 20
    Style = lbOwnerDrawVariable
    TabOrder = 0
    OnMeasureItem = ListBox1MeasureItem
    Items.Strings = (
      'One'
      'Two')
  end
  object CheckBox1: TCheckBox
    Left = 248
    Top = 8
    Width = 97
    Height = 17
    Caption = 'ShowHeader'
    Checked = True
    State = cbChecked
    TabOrder = 2
    OnClick = CheckBox1Click
  end
  object ComboBox1: TComboBox
    Left = 338
    Top = 28
    Width = 81
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 2
    TabOrder = 1
    Text = 'Center'
    OnChange = ComboBox1Change
    Items.Strings = (
      'Left'
      'Right'
      'Center')
  end
end
)";

class FormsReadingTest : public VclTest {
 protected:
  // Both are globals that outlive a test, so entries or a form pointer from an earlier test would
  // otherwise be seen by the next.
  void SetUp() override {
    Journal().clear();
    FormReadTest = nullptr;
  }
};

TEST_F(FormsReadingTest, StoredFormBuildsTheWindowWithoutRunningHandlers) {
  // Registered under the class name in capitals, and it must be in place before CreateForm looks
  // for it.
  ScopedFormResource resource("TFORMREADTEST", kFormText);
  Application->CreateForm(FormReadTest);
  ASSERT_NE(FormReadTest, nullptr);
  TFormReadTest& form = *FormReadTest;
  EXPECT_EQ(form.referenceInConstructor,
            &form);  // the reference was set before the constructor ran
  EXPECT_EQ(Application->MainForm(), &form);
  EXPECT_TRUE(form.HandleAllocated());
  EXPECT_FALSE(IsWindowVisible(form.Handle()));

  // No handler ran while reading; Loaded went to the form first, then in reading order.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Caption while reading", "Loaded form, fields set",
                                                 "Loaded Label1"}));

  EXPECT_EQ(form.Caption(), "Form Read Test");
  EXPECT_EQ(form.BoundsRect(), Rect(215, 109, 215 + 449, 109 + 323));
  // The stored Width and Height are those of the whole window: 449 - 441 leaves 8 for the side
  // borders, and 323 - 289 leaves 34 for the caption and the borders above and below.
  EXPECT_EQ(form.ClientWidth(), 441);
  EXPECT_EQ(form.ClientHeight(), 289);
  EXPECT_EQ(form.TextHeight(), 13);  // nothing scaled
  EXPECT_EQ(form.ListBox1->BoundsRect(), Rect(0, 0, 233, 289));
  EXPECT_EQ(form.Label1->Left(), 248);
  EXPECT_EQ(form.Label1->Height(), 13);
  // The stored label has no Color, and the check box no Font; both values come from the form.
  EXPECT_EQ(form.Label1->Color(), clBtnFace);
  EXPECT_EQ(form.CheckBox1->Font()->Name(), "MS Sans Serif");

  EXPECT_EQ(form.ListBox1->Items()->Count(), 2);
  // 30 here would mean that the handler had already run for the stored row 1.
  EXPECT_EQ(SendMessageA(form.ListBox1->Handle(), LB_GETITEMHEIGHT, 1, 0),
            20);  // measured before binding
  EXPECT_TRUE(form.CheckBox1->Checked());
  EXPECT_EQ(SendMessageA(form.CheckBox1->Handle(), BM_GETCHECK, 0, 0),
            static_cast<LRESULT>(BST_CHECKED));
  EXPECT_EQ(form.ComboBox1->ItemIndex(), 2);
  EXPECT_EQ(form.ComboBox1->Text(), "Center");
  EXPECT_EQ(GetParent(form.ComboBox1->Handle()), form.Handle());
  // Tab order is window order.
  EXPECT_EQ(GetWindow(form.ListBox1->Handle(), GW_HWNDNEXT), form.ComboBox1->Handle());
  // The order is list box 0, combo box 1, check box 2, which follows TabOrder and not the order of
  // the objects in the text.
  EXPECT_EQ(GetWindow(form.ComboBox1->Handle(), GW_HWNDNEXT), form.CheckBox1->Handle());

  // The events were bound by name.
  form.Show();
  Pump();
  // The new row gets index 2 and is the only one measured now; the two stored rows are not
  // measured again.
  form.ListBox1->Items()->Add("Three");
  win32::headless::ClickAt(form.CheckBox1->Handle(), {6, 8});
  Pump();
  form.ComboBox1->SetFocus();
  // Moves the selection from item 2 to item 1, which is what ComboBox1Change notes.
  win32::headless::PressKey(VK_UP);
  Pump();
  form.Label1->SetCaption("Header alignment:");
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Caption while reading", "Loaded form, fields set",
                                      "Loaded Label1", "ListBox1MeasureItem 2", "CheckBox1Click 0",
                                      "ComboBox1Change 1", "Caption later"}));
}

// A form class for which the test registers no stored form, so that creating it has to fail.
class TFormMissing : public TForm {
  ZEST_CLASSINFO(TFormMissing)
 public:
  using TForm::TForm;
};

const TClassInfo& TFormMissing::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFormMissing, TForm>("TFormMissing");
  return info;
}

TEST_F(FormsReadingTest, MissingStoredFormRaisesAndLeavesNoForm) {
  // A value that is neither null nor a form, and must not be followed. It shows that CreateForm
  // itself sets the reference to null on failure.
  TFormMissing* missing = reinterpret_cast<TFormMissing*>(1);
  try {
    Application->CreateForm(missing);
    FAIL() << "no exception";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TFormMissing not found");
  }
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // The application owns the forms it creates, so a count of 0 shows that the failed one was not
  // left behind among its components.
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Screen->FormCount(), 0);
  // The same from a class reference.
  TFormMissing* byClass = nullptr;
  EXPECT_THROW(Application->CreateForm(ClassOf<TFormMissing>(), &byClass), EResNotFound);
  EXPECT_EQ(byClass, nullptr);
}

class TFormScaled : public TForm {
  ZEST_CLASSINFO(TFormScaled)
 public:
  using TForm::TForm;
  TCheckBox* CheckBox1 = nullptr;
};

const TClassInfo& TFormScaled::StaticClassInfo() {
  // Without the Field entry CheckBox1 would stay null, and the test reads the box's bounds through
  // it.
  static const TClassInfo info =
      TClassBuilder<TFormScaled, TForm>("TFormScaled").Field("CheckBox1", &TFormScaled::CheckBox1);
  return info;
}

TEST_F(FormsReadingTest, LayoutMadeForAnotherTextHeightIsScaled) {
  // Made for a font 26 pixels high; the form's font (-11) measures 13: everything halves.
  static constexpr std::string_view kScaled = R"(object FormScaled: TFormScaled
  ClientWidth = 400
  ClientHeight = 200
  TextHeight = 26
  object CheckBox1: TCheckBox
    Left = 100
    Top = 40
    Width = 60
    Height = 20
  end
end
)";
  ScopedFormResource resource("TFORMSCALED", kScaled);
  TFormScaled* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->TextHeight(), 13);
  // The factor is 13 / 26: 400 becomes 200, and the height of 200 becomes 100.
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 100);
  // Bounds takes left, top, width and height, unlike Rect with its right and bottom edges. The
  // stored 100, 40, 60, 20 are halved, position as well as size.
  EXPECT_EQ(form->CheckBox1->BoundsRect(), Bounds(50, 20, 30, 10));
  EXPECT_EQ(form->Font()->Height(), -11);  // fonts keep their size: the layout adapts to them
}

}  // namespace
