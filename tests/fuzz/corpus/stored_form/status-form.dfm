object frmStatus: TForm
  Left = 10
  Top = 20
  Caption = 'Batch '#25209#22788#29702 + 'progress'
  ClientHeight = 120
  ClientWidth = 501
  Font.Name = 'SimSun'
  Font.Height = -12
  object Label1: TLabel
    Left = 8
    Caption = 'Step &1'
  end
  object Panel1: TPanel
    Align = alTop
    object Edit1: TEdit
      Text = 'it''s'
    end
  end
  object Items1: TListBox
    Items.Strings = (
      'one'
      'two')
  end
end
