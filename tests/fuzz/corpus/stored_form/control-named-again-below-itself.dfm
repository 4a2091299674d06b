object A: TForm
  object B: TPanel
    object C: TPanel
      object B: TPanel
      end
    end
  end
end
