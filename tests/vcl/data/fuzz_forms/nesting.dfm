inherited Form1: TTestRoot
  object Control1: TTestControl
    object Inner: TTestControl
      Buddy = Form2.Target
    end
  end
  inline Frame1: TTestControl
    object Hidden1: TTestHidden [0]
      OnClick = nil
    end
  end
  object TTestControl
    Ratio = 1.5E3
  end
end
