object Form1: TTestRoot
  Caption = 'Main'
  object Control1: TTestControl
    Left = -12
    Caption = 'It''s'#13#10'two' +
      ' lines'
    Enabled = False
    Kind = tkLoud
    Options = [toBold, toWide]
    Ratio = 1.25
    Color = tcWindow
    Big = $7FFFFFFFFFFF
    Small = 255
    Font.Height = -13
    Font.Name = 'Mono'
    Font.Style = [toItalic]
    Font.Color = $00FF00
    Lines.Strings = (
      'first'
      'second')
    Blob.Data = {
      03 41 42
      43}
    Items = <
      item
        Caption = 'one'
        Height = 30
        Buddy = Control2
        OnPing = Control1Click
      end
      item
        Kind = tkFancy
        Font.Height = 9
        Caption = 'two'
      end>
    Buddy = Control2
    OnClick = Control1Click
    OnMeasure = MeasureRow
  end
  object Control2: TTestControl
    Caption = 'second'
    Tag = 3
  end
end
