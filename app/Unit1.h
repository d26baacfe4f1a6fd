// Unit1: the main window of the demonstration, read from its stored form (Unit1.dfm, resource
// "TFORM1"). The option controls on the right pass their state to the list box's properties.
#pragma once

#include <control/ZestListBox.h>
#include <vcl/Forms.h>
#include <vcl/Jpeg.h>
#include <vcl/StdCtrls.h>

class TForm1 : public TForm {
  ZEST_CLASSINFO(TForm1)
 public:
  explicit TForm1(TComponent* Owner);

  // Filled in by name when the stored form is read; the form owns the components.
  TZestListBox* ZestListBox1 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TCheckBox* CheckBox2 = nullptr;
  TLabel* Label1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TLabel* Label2 = nullptr;
  TComboBox* ComboBox2 = nullptr;
  TCheckBox* CheckBox3 = nullptr;

  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void ComboBox2Change(TObject* Sender);
  void CheckBox3Click(TObject* Sender);
};

extern TForm1* Form1;
