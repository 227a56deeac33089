object EmbeddedForm: TEmbeddedForm
  Caption = 'Embedded'
  object Edit1: TTestControl
    Caption = 'Fl'#252'gel'
    OnClick = ButtonClick
  end
end
