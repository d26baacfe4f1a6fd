// What stored forms written for the class library name on the form, list box, check box,
// drop-down list and label: every property reads, and reads back as stored; the ones with
// behaviour behind them (tab stops, horizontal extent, the inherited hint flag) have it.
#include "ControlsFixture.h"

namespace {

using vcltest::ScopedFormResource;
using vcltest::VclTest;

// Loads a form from stored text and checks that each value arrives at its getter, or in the window
// where the property has an effect there. CreateForm looks up fields and handlers by name through
// the class information, so the text, the field names and the method names must agree. The same
// live form then serves for the tab stop, scroll width and hint checks, which change it step by
// step and depend on their order. A second test reads the defaults from a bare list box that has
// neither a parent nor a window.
class TFormPublished;
TFormPublished* FormPublished = nullptr;

class TFormPublished : public TForm {
  ZEST_CLASSINFO(TFormPublished)
 public:
  using TForm::TForm;

  // Filled in while the form loads, by matching the object's name in the text with the Field entry
  // of the same name. They are null until then.
  TListBox* ListBox1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TLabel* Label1 = nullptr;

  // The bodies are empty because the tests only check that each name in the text finds its method.
  // The parameter lists still matter, since each must fit the event it is attached to.
  void ListBox1Data(TWinControl*, int, AnsiString&) {}
  int ListBox1DataFind(TWinControl*, AnsiString) { return -1; }
  void ListBox1DataObject(TWinControl*, int, TObject*&) {}
  void ListBox1DragDrop(TObject*, TObject*, int, int) {}
  void ListBox1DragOver(TObject*, TObject*, int, int, TDragState, bool&) {}
  // Serves both OnEndDock and OnEndDrag in the form text, as both events take the same parameters.
  void ListBox1EndDrag(TObject*, TObject*, int, int) {}
  void ListBox1StartDrag(TObject*, TDragObject*&) {}
  void ListBox1StartDock(TObject*, TDragDockObject*&) {}
  void ListBox1ContextPopup(TObject*, const TPoint&, bool&) {}
};

// The strings here are what the form text is matched against: "OnData = ListBox1Data" is resolved
// through the Method entry of that name. A renamed member needs its string and the text changed
// too. The object is built on the first call and shared by later ones.
const TClassInfo& TFormPublished::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TFormPublished, TForm>("TFormPublished")
          .Field("ListBox1", &TFormPublished::ListBox1)
          .Field("CheckBox1", &TFormPublished::CheckBox1)
          .Field("ComboBox1", &TFormPublished::ComboBox1)
          .Field("Label1", &TFormPublished::Label1)
          .Method("ListBox1Data", &TFormPublished::ListBox1Data)
          .Method("ListBox1DataFind", &TFormPublished::ListBox1DataFind)
          .Method("ListBox1DataObject", &TFormPublished::ListBox1DataObject)
          .Method("ListBox1DragDrop", &TFormPublished::ListBox1DragDrop)
          .Method("ListBox1DragOver", &TFormPublished::ListBox1DragOver)
          .Method("ListBox1EndDrag", &TFormPublished::ListBox1EndDrag)
          .Method("ListBox1StartDrag", &TFormPublished::ListBox1StartDrag)
          .Method("ListBox1StartDock", &TFormPublished::ListBox1StartDock)
          .Method("ListBox1ContextPopup", &TFormPublished::ListBox1ContextPopup);
  return info;
}

// Many values differ on purpose from what a new control has, so a property skipped in loading
// would show: AutoComplete is False against a default of True, and TabWidth is 40 against 0.
// ScrollWidth, at 500, is wider than the 233-pixel box, which the scroll bar check needs.
constexpr std::string_view kFormText = R"(object FormPublished: TFormPublished
  Left = 100
  Top = 100
  Width = 449
  Height = 323
  BiDiMode = bdLeftToRight
  Caption = 'Published'
  DragKind = dkDock
  HelpType = htKeyword
  HelpKeyword = 'main'
  ParentBiDiMode = False
  ShowHint = True
  PixelsPerInch = 96
  TextHeight = 13
  object ListBox1: TListBox
    Left = 0
    Top = 0
    Width = 233
    Height = 289
    AutoComplete = False
    BevelEdges = [beLeft, beTop]
    BevelInner = bvNone
    BevelKind = bkFlat
    BevelOuter = bvRaised
    DragCursor = crHandPoint
    DragMode = dmAutomatic
    HelpContext = 42
    ImeMode = imClose
    ImeName = 'Input'
    ItemHeight = 16
    ScrollWidth = 500
    TabWidth = 40
    TabOrder = 0
    OnContextPopup = ListBox1ContextPopup
    OnData = ListBox1Data
    OnDataFind = ListBox1DataFind
    OnDataObject = ListBox1DataObject
    OnDragDrop = ListBox1DragDrop
    OnDragOver = ListBox1DragOver
    OnEndDock = ListBox1EndDrag
    OnEndDrag = ListBox1EndDrag
    OnStartDock = ListBox1StartDock
    OnStartDrag = ListBox1StartDrag
  end
  object CheckBox1: TCheckBox
    Left = 248
    Top = 40
    Width = 97
    Height = 17
    Caption = 'Check'
    HelpKeyword = 'check'
    TabOrder = 1
  end
  object ComboBox1: TComboBox
    Left = 248
    Top = 72
    Width = 145
    Height = 21
    AutoComplete = False
    Style = csDropDownList
    ImeName = 'Input'
    ParentShowHint = False
    ShowHint = False
    TabOrder = 2
  end
  object Label1: TLabel
    Left = 248
    Top = 8
    Width = 40
    Height = 13
    Caption = 'Label'
    DragMode = dmAutomatic
    ParentBiDiMode = False
    BiDiMode = bdRightToLeft
  end
end
)";

class StdCtrlsPublishedTest : public VclTest {
 protected:
  // The global outlives a test, so it is cleared to make sure the null check after CreateForm
  // speaks of this test's form.
  void SetUp() override { FormPublished = nullptr; }
};

TEST_F(StdCtrlsPublishedTest, StoredFormNamingThePublishedPropertiesReadsBack) {
  // The resource bears the class name in capitals and has to exist before CreateForm, which finds
  // the stored form by its class.
  ScopedFormResource resource("TFORMPUBLISHED", kFormText);
  Application->CreateForm(FormPublished);
  ASSERT_NE(FormPublished, nullptr);
  TFormPublished& form = *FormPublished;

  // Stored and read back.
  EXPECT_EQ(form.DragKind(), dkDock);
  EXPECT_EQ(form.HelpType(), htKeyword);
  EXPECT_EQ(form.HelpKeyword(), "main");
  EXPECT_FALSE(form.ParentBiDiMode());
  TListBox& list = *form.ListBox1;
  EXPECT_FALSE(list.AutoComplete());
  EXPECT_EQ(list.BevelEdges(), (TBevelEdges{beLeft, beTop}));
  EXPECT_EQ(list.BevelKind(), bkFlat);
  EXPECT_EQ(list.DragCursor(), crHandPoint);
  EXPECT_EQ(list.DragMode(), dmAutomatic);
  EXPECT_EQ(list.HelpContext(), 42);
  EXPECT_EQ(list.ImeMode(), imClose);
  EXPECT_EQ(list.ImeName(), "Input");
  // An event tests true once a handler is attached, so this shows the stored names were resolved
  // without calling them.
  EXPECT_TRUE(list.OnData() && list.OnDataFind() && list.OnDataObject());
  EXPECT_TRUE(list.OnDragDrop() && list.OnDragOver() && list.OnEndDrag() && list.OnStartDrag());
  EXPECT_TRUE(list.OnEndDock() && list.OnStartDock() && list.OnContextPopup());
  // The form text names no menu for the list box, so the property stays null.
  EXPECT_EQ(list.PopupMenu(), nullptr);
  EXPECT_EQ(form.CheckBox1->HelpKeyword(), "check");
  EXPECT_FALSE(form.ComboBox1->AutoComplete());
  EXPECT_EQ(form.Label1->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(form.Label1->DragMode(), dmAutomatic);

  // TabWidth: the box expands tabs at stops TabWidth dialog units apart.
  EXPECT_EQ(list.TabWidth(), 40);
  EXPECT_NE(GetWindowLongPtrA(list.Handle(), GWL_STYLE) & LBS_USETABSTOPS, 0);
  // ScrollWidth: the window's horizontal extent, kept across a new window.
  EXPECT_EQ(SendMessageA(list.Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 500);
  // The extent belongs to the window and is lost with it, so the control has to send its stored
  // ScrollWidth to the new one.
  list.SetSorted(true);  // makes a new window
  EXPECT_EQ(SendMessageA(list.Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 500);
  EXPECT_EQ(list.ScrollWidth(), 500);
  // Wider than the box, so its horizontal bar shows; once it fits, the bar goes.
  ASSERT_LT(list.ClientWidth(), 500);
  EXPECT_NE(GetWindowLongPtrA(list.Handle(), GWL_STYLE) & WS_HSCROLL, 0);
  list.SetScrollWidth(0);
  EXPECT_EQ(GetWindowLongPtrA(list.Handle(), GWL_STYLE) & WS_HSCROLL, 0);
  // Zero means no tab stops of its own, so the style bit goes as well.
  list.SetTabWidth(0);
  EXPECT_EQ(GetWindowLongPtrA(list.Handle(), GWL_STYLE) & LBS_USETABSTOPS, 0);

  // ShowHint: children that follow their parent take its flag, now and when it changes.
  EXPECT_TRUE(form.ShowHint());
  // The text gives the list box and the label no ShowHint, so they still follow the form. The
  // combo box stores ParentShowHint as False and keeps its own flag.
  EXPECT_TRUE(list.ParentShowHint());
  EXPECT_TRUE(list.ShowHint());
  EXPECT_TRUE(form.Label1->ShowHint());
  EXPECT_FALSE(form.ComboBox1->ParentShowHint());
  EXPECT_FALSE(form.ComboBox1->ShowHint());
  form.SetShowHint(false);
  EXPECT_FALSE(list.ShowHint());
  EXPECT_FALSE(form.Label1->ShowHint());
  // Following the parent again, the combo box takes the form's next change, from False to True.
  form.ComboBox1->SetParentShowHint(true);
  form.SetShowHint(true);
  EXPECT_TRUE(form.ComboBox1->ShowHint());
  list.SetShowHint(false);  // its own choice from now on
  EXPECT_FALSE(list.ParentShowHint());
  // The flag goes off and on again because a list box still following would end at True. It stays
  // False, since setting ShowHint directly also cleared ParentShowHint.
  form.SetShowHint(false);
  form.SetShowHint(true);
  EXPECT_FALSE(list.ShowHint());
}

// Each published property's declared default is what a new control has.
TEST_F(StdCtrlsPublishedTest, DefaultsAreThePlatformDefaults) {
  // Without an owner or a parent there is nothing to inherit from, so these are the control's own
  // starting values.
  TListBox list(nullptr);
  EXPECT_TRUE(list.AutoComplete());
  EXPECT_EQ(list.TabWidth(), 0);
  EXPECT_EQ(list.ScrollWidth(), 0);
  EXPECT_FALSE(list.ShowHint());
  EXPECT_TRUE(list.ParentShowHint());
  EXPECT_TRUE(list.ParentBiDiMode());
  EXPECT_EQ(list.BiDiMode(), bdLeftToRight);
  EXPECT_EQ(list.DragKind(), dkDrag);
  EXPECT_EQ(list.DragMode(), dmManual);
  EXPECT_EQ(list.HelpType(), htContext);
  EXPECT_EQ(list.HelpContext(), 0);
  EXPECT_EQ(list.ImeMode(), imDontCare);
  const TClassInfo& info = TListBox::StaticClassInfo();
  // Looks the names up in the class information that form loading uses. The name is added to the
  // message so that a failure tells which property is not published.
  for (const char* name :
       {"AutoComplete", "ShowHint",   "ParentShowHint", "TabWidth",    "ScrollWidth",
        "PopupMenu",    "BiDiMode",   "ParentBiDiMode", "DragCursor",  "DragKind",
        "DragMode",     "ImeMode",    "ImeName",        "HelpType",    "HelpKeyword",
        "HelpContext",  "BevelEdges", "BevelInner",     "BevelKind",   "BevelOuter",
        "OnData",       "OnDataFind", "OnDataObject",   "OnDragDrop",  "OnDragOver",
        "OnEndDock",    "OnEndDrag",  "OnStartDock",    "OnStartDrag", "OnContextPopup"})
    EXPECT_NE(info.FindProperty(name), nullptr) << name;
}

}  // namespace
