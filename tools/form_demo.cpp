// A form read from its stored form (form_demo.dfm, embedded as RCDATA "TFORMDEMO"): an owner-drawn
// list box with rows of two heights, check boxes and drop-down lists wired to handlers by name.
//
//   form_demo            a real window when there is a display (ZEST_HEADLESS=1: none)
#include <memory>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class TFormDemo : public TForm {
  ZEST_CLASSINFO(TFormDemo)
 public:
  explicit TFormDemo(TComponent* Owner) : TForm(Owner) {}

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TListBox* ListBox1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TComboBox* ComboBox2 = nullptr;

  // The rows were measured while the form was read, before the handlers were bound.
  void FormCreate(TObject*) { CheckBox2Click(nullptr); }

  // Rows with "taller" in their text are twice as high while "Tall rows" is checked.
  void ListBox1MeasureItem(TWinControl*, int Index, int& Height) {
    if (CheckBox2->Checked() &&
        ListBox1->Items()->Strings(Index).find("taller") != AnsiString::npos)
      Height *= 2;
  }

  void ListBox1DrawItem(TWinControl*, int Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* canvas = ListBox1->Canvas();
    if (!State.Contains(odSelected) && ComboBox2->ItemIndex() == 1)
      canvas->Brush()->SetColor(Index % 2 ? RGB(247, 250, 253) : RGB(224, 235, 243));
    canvas->FillRect(Rect);
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    const int alignment = ComboBox1->ItemIndex();
    RECT text = Rect;
    InflateRect(&text, -4, 0);
    canvas->Brush()->SetStyle(bsClear);
    DrawTextA(canvas->Handle(), ListBox1->Items()->Strings(Index).c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                  kAlign[alignment >= 0 && alignment < 3 ? alignment : 0]);
  }

  void CheckBox1Click(TObject*) { ListBox1->SetMultiSelect(CheckBox1->Checked()); }

  // The rows are measured when added: put them back to measure them again.
  void CheckBox2Click(TObject*) {
    auto rows = std::make_unique<TStringList>();
    rows->Assign(ListBox1->Items());
    ListBox1->Items()->Assign(rows.get());
  }

  void ComboBox1Change(TObject*) { ListBox1->Invalidate(); }
  void ComboBox2Change(TObject*) { ListBox1->Invalidate(); }
};

const TClassInfo& TFormDemo::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFormDemo, TForm>("TFormDemo")
                                     .Field("Label1", &TFormDemo::Label1)
                                     .Field("Label2", &TFormDemo::Label2)
                                     .Field("ListBox1", &TFormDemo::ListBox1)
                                     .Field("CheckBox1", &TFormDemo::CheckBox1)
                                     .Field("CheckBox2", &TFormDemo::CheckBox2)
                                     .Field("ComboBox1", &TFormDemo::ComboBox1)
                                     .Field("ComboBox2", &TFormDemo::ComboBox2)
                                     .Method("FormCreate", &TFormDemo::FormCreate)
                                     .Method("ListBox1MeasureItem", &TFormDemo::ListBox1MeasureItem)
                                     .Method("ListBox1DrawItem", &TFormDemo::ListBox1DrawItem)
                                     .Method("CheckBox1Click", &TFormDemo::CheckBox1Click)
                                     .Method("CheckBox2Click", &TFormDemo::CheckBox2Click)
                                     .Method("ComboBox1Change", &TFormDemo::ComboBox1Change)
                                     .Method("ComboBox2Change", &TFormDemo::ComboBox2Change);
  return info;
}

TFormDemo* FormDemo = nullptr;

int DemoMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(FormDemo);
    Application->Run();
  } catch (Exception& e) {
    // Shown, then reported to whoever started the program, as the demonstration does.
    Application->ShowException(&e);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunWinMain(DemoMain, argc, argv);
}
