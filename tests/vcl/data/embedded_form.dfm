object EmbeddedForm: TTestRoot
  Caption = 'From a resource'
  object Control1: TTestControl
    Left = 4
    Caption = 'Embedded'
  end
end
