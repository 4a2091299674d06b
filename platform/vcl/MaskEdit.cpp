// TMaskEdit: a one-line editor whose text follows an edit mask.
#include "platform/vcl/MaskEdit.h"

#include "platform/vcl/ControlProperties.h"

// Keeps two texts for a masked editor: the edit text, which holds one character for each mask
// position and is what the user sees, and Text, which is derived from it through the mask. Typing
// and SetEditText change the edit text first and then store the derived Text; a text set from
// outside goes the other way through TextChanged. A flag tells the two directions apart. With an
// empty mask the work falls back to the plain editor.
const TClassInfo& TCustomMaskEdit::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomMaskEdit, TCustomEdit>("TCustomMaskEdit");
    return info;
}

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

void TCustomMaskEdit::SetEditMask(const AnsiString& mask) {
    AnsiString text = Text();
    editMask_ = mask;
    mask_ = TEditMask(mask);
    if (!IsMasked())
        return Invalidate();
    // The text read before the mask was replaced is fitted to the new mask.
    editText_ = mask_.EditTextOf(text);
    formatting_ = true;
    SetText(mask_.TextOf(editText_));
    formatting_ = false;
    Invalidate();
}

AnsiString TCustomMaskEdit::EditText() const {
    return IsMasked() ? editText_ : Text();
}

void TCustomMaskEdit::SetEditText(const AnsiString& editText) {
    if (!IsMasked())
        return SetText(editText);
    // A text of exactly the mask's length is taken as already laid out and kept unchanged; any
    // other length is fitted. With a mask of 8 positions, 8 characters are stored as given and 5
    // go through EditTextOf.
    bool shaped = editText.size() == static_cast<size_t>(mask_.Length());
    editText_ = shaped ? editText : mask_.EditTextOf(editText);
    // While the flag is set, TextChanged leaves editText_ alone instead of rebuilding it from the
    // derived Text.
    formatting_ = true;
    SetText(mask_.TextOf(editText_));
    formatting_ = false;
    Invalidate();
}

AnsiString TCustomMaskEdit::MaskedText() const {
    return mask_.TextOf(editText_);
}

// A text given while masked is fitted to the mask, and Text reads back as the mask gives it.
void TCustomMaskEdit::TextChanged() {
    if (IsMasked() && !formatting_) {
        editText_ = mask_.EditTextOf(Text());
        StoreText(mask_.TextOf(editText_));
    }
    TCustomEdit::TextChanged();
}

AnsiString TCustomMaskEdit::DisplayText() const {
    return IsMasked() ? editText_ : TCustomEdit::DisplayText();
}

// A typed character goes into the next input position that takes it; backspace blanks the
// input position before the caret.
bool TCustomMaskEdit::TypeChar(char key) {
    if (!IsMasked())
        return TCustomEdit::TypeChar(key);
    AnsiString editText = editText_;
    // The caret counts positions in the edit text, literals included, not in Text.
    int caret = SelStart();
    if (key == static_cast<char>(VK_BACK)) {
        int position = caret - 1;
        // NextInput returns its argument only for an input position, so this steps left over
        // literals. With the caret at 4, a literal at 3 and an input at 2, position 2 is blanked
        // and the caret lands there.
        while (position >= 0 && mask_.NextInput(position) != position)
            --position;
        if (position < 0)
            return true;
        editText[static_cast<size_t>(position)] = mask_.BlankChar();
        SetEditText(editText);
        SetSelStart(position);
        return true;
    }
    int position = mask_.NextInput(caret);
    char stored = key;
    if (!mask_.Accepts(position, key, stored))
        return false;
    // One character is replaced and the length stays the same, so SetEditText keeps the result as
    // it is.
    editText[static_cast<size_t>(position)] = stored;
    SetEditText(editText);
    // The caret skips literals to the next input, or goes to the end when none is left.
    int next = mask_.NextInput(position + 1);
    SetSelStart(next < 0 ? mask_.Length() : next);
    return true;
}

const TClassInfo& TMaskEdit::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TMaskEdit, TCustomMaskEdit>("TMaskEdit")
            .Property("AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect)
            .Default(true)
            .Property("BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .Property("CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase)
            .Default(ecNormal)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask)
            .TypeName("TEditMask")
            .Property("MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength)
            .Default(0)
            .Property("ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly)
            .Default(false)
            .Property("Text", &TMaskEdit::Text, &TMaskEdit::SetText)
            .TypeName("TMaskedText")
            .With(PublishWindowed)
            .Property("OnChange", &TMaskEdit::OnChange)
            .With(PublishMouseEvents);
    return info;
}

TMaskEdit::TMaskEdit(TComponent* owner) : TCustomMaskEdit(owner) {}
