object Form1: TForm1
  Left = 192
  Top = 107
  Width = 783
  Height = 540
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 32
    Top = 12
    Width = 3
    Height = 13
  end
  object Label4: TLabel
    Left = 16
    Top = 84
    Width = 54
    Height = 13
    Caption = 'Resultado :'
  end
  object Edit1: TEdit
    Left = 72
    Top = 8
    Width = 121
    Height = 21
    TabOrder = 0
    Text = '0'
  end
  object Edit2: TEdit
    Left = 72
    Top = 32
    Width = 121
    Height = 21
    TabOrder = 1
    Text = '0'
  end
  object Edit3: TEdit
    Left = 72
    Top = 56
    Width = 121
    Height = 21
    TabOrder = 2
    Text = '0'
  end
  object Edit4: TEdit
    Left = 72
    Top = 80
    Width = 121
    Height = 21
    TabOrder = 3
    Text = '0'
  end
  object RadioGroup1: TRadioGroup
    Left = 216
    Top = 8
    Width = 89
    Height = 97
    Caption = 'Operaci'#243'n '
    ItemIndex = 0
    Items.Strings = (
      'SUM'
      'AVG'
      'MUL')
    TabOrder = 4
    OnClick = RadioGroup1Click
  end
  object Tallywatch1: TTallywatch
    OnCatchEvent = Tallywatch1CatchEvent
    Controls = <
      item
        Control = Edit1
      end
      item
        Control = Edit2
      end
      item
        Control = Edit3
      end>
    Left = 8
    Top = 8
  end
end
