object FormDemo: TFormDemo
  Left = 200
  Top = 120
  Width = 449
  Height = 323
  Caption = 'Form Demo'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 248
    Top = 32
    Width = 78
    Height = 13
    Caption = 'Row alignment:'
  end
  object Label2: TLabel
    Left = 248
    Top = 56
    Width = 63
    Height = 13
    Caption = 'Row colours:'
  end
  object ListBox1: TListBox
    Left = 0
    Top = 0
    Width = 233
    Height = 289
    Align = alLeft
    Color = 16512496
    ItemHeight = 24
    Style = lbOwnerDrawVariable
    TabOrder = 0
    OnDrawItem = ListBox1DrawItem
    OnMeasureItem = ListBox1MeasureItem
    Items.Strings = (
      'First row'
      'Second row, a taller one'
      'Third row'
      'Fourth row, also taller'
      'Fifth row'
      'Sixth row')
  end
  object CheckBox1: TCheckBox
    Left = 248
    Top = 98
    Width = 97
    Height = 17
    Caption = 'MultiSelect'
    TabOrder = 1
    OnClick = CheckBox1Click
  end
  object CheckBox2: TCheckBox
    Left = 248
    Top = 8
    Width = 97
    Height = 17
    Caption = 'Tall rows'
    Checked = True
    State = cbChecked
    TabOrder = 2
    OnClick = CheckBox2Click
  end
  object ComboBox1: TComboBox
    Left = 338
    Top = 28
    Width = 81
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 0
    TabOrder = 3
    Text = 'Left'
    OnChange = ComboBox1Change
    Items.Strings = (
      'Left'
      'Right'
      'Center')
  end
  object ComboBox2: TComboBox
    Left = 338
    Top = 52
    Width = 81
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 1
    TabOrder = 4
    Text = 'Striped'
    OnChange = ComboBox2Change
    Items.Strings = (
      'Plain'
      'Striped')
  end
end
