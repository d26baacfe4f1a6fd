/*
 * Passes the state of the option controls on to the list box as the user changes them. Each
 * handler reads the control's current value rather than its sender and sets one property of the
 * list. The class information at the end ties names to the fields and handlers, which is how the
 * stored form reaches them.
 */
#include "app/Unit1.h"

TForm1* Form1 = nullptr;

// Member initializers run after the base constructor, so the component pointers are null here;
// code that uses them has to wait until the form has been read.
TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::CheckBox1Click(TObject* /*Sender*/) {
  ZestListBox1->SetMultiSelect(CheckBox1->Checked());
}

void TForm1::CheckBox2Click(TObject* /*Sender*/) {
  ZestListBox1->SetShowHeader(CheckBox2->Checked());
}

// The lists hold "Left", "Right", "Center" in the order of TAlignment: the index is the value.
void TForm1::ComboBox1Change(TObject* /*Sender*/) {
  // Picking "Center", at index 2, gives taCenter.
  ZestListBox1->SetHeaderAlignment(static_cast<TAlignment>(ComboBox1->ItemIndex()));
}

void TForm1::ComboBox2Change(TObject* /*Sender*/) {
  ZestListBox1->SetAlignment(static_cast<TAlignment>(ComboBox2->ItemIndex()));
}

void TForm1::CheckBox3Click(TObject* /*Sender*/) {
  ZestListBox1->SetAllowExpand(CheckBox3->Checked());
}

// These strings have to match the names in the stored form, so rename a component or handler in
// both. The table is built on the first call and shared afterwards.
const TClassInfo& TForm1::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TForm1, TForm>("TForm1")
                                     .Field("ZestListBox1", &TForm1::ZestListBox1)
                                     .Field("CheckBox1", &TForm1::CheckBox1)
                                     .Field("CheckBox2", &TForm1::CheckBox2)
                                     .Field("Label1", &TForm1::Label1)
                                     .Field("ComboBox1", &TForm1::ComboBox1)
                                     .Field("Label2", &TForm1::Label2)
                                     .Field("ComboBox2", &TForm1::ComboBox2)
                                     .Field("CheckBox3", &TForm1::CheckBox3)
                                     .Method("CheckBox1Click", &TForm1::CheckBox1Click)
                                     .Method("CheckBox2Click", &TForm1::CheckBox2Click)
                                     .Method("ComboBox1Change", &TForm1::ComboBox1Change)
                                     .Method("ComboBox2Change", &TForm1::ComboBox2Change)
                                     .Method("CheckBox3Click", &TForm1::CheckBox3Click);
  return info;
}
