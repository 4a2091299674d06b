// TEdit: a one-line text editor.
#include "platform/vcl/Edit.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Keeps a line of text with a caret and a selection, edits it key by key and paints it. A key goes
// through KeyPress to TypeChar, which builds the new text and hands it to SetText; TextChanged
// then fits the selection to the text and runs Change for OnChange. selStart_ and selLength_ are
// byte offsets, not character counts, and the setters keep them inside the text. Descendants can
// replace TypeChar and DisplayText to change what is accepted and what is shown.
const TEnumInfo& EnumTypeInfo(TEditCharCase) {
    static const TEnumInfo info("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
    return info;
}

namespace {

// Whether the text ends in a lead byte that still waits for its trail byte: a double-byte
// character arrives as two keys, and its trail byte may be a letter that no case rule touches.
bool EndsInLoneLeadByte(std::string_view text) {
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
        last = i;
    // Only a last character of one byte passes last + 1 == size; a complete pair starts two bytes
    // before the end. For empty text last is still npos and npos + 1 wraps to 0, which equals the
    // size, so the empty test has to come before text[last].
    return !text.empty() && last + 1 == text.size() &&
           IsLeadByte(static_cast<unsigned char>(text[last]), GetACP());
}

} // namespace

const TClassInfo& TCustomEdit::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomEdit, TWinControl>("TCustomEdit");
    return info;
}

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    ControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

// Text already present is converted at once. Going back to ecNormal leaves it as it is, since the
// original case is not kept.
void TCustomEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    if (charCase == ecUpperCase)
        SetText(UpperCase(Text()));
    else if (charCase == ecLowerCase)
        SetText(LowerCase(Text()));
}

void TCustomEdit::SetPasswordChar(char c) {
    passwordChar_ = c;
    Invalidate();
}

// Moving the caret drops the selection, so callers set SelStart first and SelLength after it.
void TCustomEdit::SetSelStart(int start) {
    selStart_ = std::clamp(start, 0, static_cast<int>(Text().size()));
    selLength_ = 0;
}

void TCustomEdit::SetSelLength(int length) {
    // With 10 bytes of text and the caret at 7, a length of 5 becomes 3. The upper bound must not
    // be negative, which holds while selStart_ lies within the text.
    selLength_ = std::clamp(length, 0, static_cast<int>(Text().size()) - selStart_);
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = static_cast<int>(Text().size());
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::TextChanged() {
    TWinControl::TextChanged();
    int size = static_cast<int>(Text().size());
    // The start is limited first because the limit for the length depends on it. Both are done
    // before Change, so an OnChange handler finds a selection that fits the text.
    selStart_ = std::min(selStart_, size);
    selLength_ = std::min(selLength_, size - selStart_);
    Change();
}

void TCustomEdit::DoEnter() {
    if (autoSelect_)
        SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::KeyPress(char& key) {
    // The inherited call comes first and may set the key to '\0', which stops it from being typed.
    // A key that TypeChar refuses is passed on unchanged.
    TWinControl::KeyPress(key);
    if (key != '\0' && !readOnly_ && TypeChar(key))
        key = '\0';
}

// The selection is replaced by the character; backspace deletes the selection or the character
// before the caret (both bytes of a double-byte character).
bool TCustomEdit::TypeChar(char key) {
    AnsiString text = Text();
    auto start = static_cast<size_t>(selStart_);
    auto length = static_cast<size_t>(selLength_);
    if (key == static_cast<char>(VK_BACK)) {
        // Characters are walked from the beginning because a trail byte cannot be told from a
        // single byte by looking backwards. For a one-byte letter and a double-byte character with
        // the caret at 3, previous ends at 1, so two bytes go.
        if (length == 0 && start > 0) {
            size_t previous = 0;
            for (size_t i = 0; i < start; i += CharLengthAt(text, i))
                previous = i;
            length = start - previous;
            start = previous;
        }
        text.erase(start, length);
    } else {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // would be refused as control characters.
        if (static_cast<unsigned char>(key) < ' ' || key == 0x7F)
            return false;
        // Selected bytes count as free because they are replaced: with a limit of 5, a full text
        // with 2 bytes selected still takes a key. A limit of 0 means none.
        if (maxLength_ > 0 && static_cast<int>(text.size() - length) >= maxLength_)
            return false;
        AnsiString typed(1, key);
        bool trailByte = EndsInLoneLeadByte(std::string_view(text).substr(0, start));
        if (charCase_ == ecUpperCase && !trailByte)
            typed = UpperCase(typed);
        else if (charCase_ == ecLowerCase && !trailByte)
            typed = LowerCase(typed);
        text.replace(start, length, typed);
        ++start;
    }
    SetText(text);
    selStart_ = static_cast<int>(start);
    selLength_ = 0;
    return true;
}

AnsiString TCustomEdit::DisplayText() const {
    // One password character stands for each byte, so selStart_ also fits the shown text when
    // Paint measures the caret position.
    if (passwordChar_ != '\0')
        return AnsiString(Text().size(), passwordChar_);
    return Text();
}

void TCustomEdit::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (borderStyle_ == bsSingle)
        DrawEditFrame(*canvas, rect, Ctl3D());
    canvas->FillRect(rect);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    InflateRect(rect, -1, 0);
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    AnsiString shown = DisplayText();
    canvas->DrawText(shown, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (!Focused())
        return;
    int caretX = rect.Left + canvas->TextWidth(shown.substr(0, static_cast<size_t>(selStart_)));
    canvas->Pen()->SetColor(clWindowText);
    canvas->MoveTo(caretX, rect.Top + 2);
    canvas->LineTo(caretX, rect.Bottom - 2);
}

const TClassInfo& TEdit::StaticClassInfo() {
    // The defaults repeat the initial field values in TCustomEdit; declaring one does not set the
    // field, so both must be changed together.
    static const TClassInfo info =
        TPublished<TEdit, TCustomEdit>("TEdit")
            .Property("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect)
            .Default(true)
            .Property("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .Property("CharCase", &TEdit::CharCase, &TEdit::SetCharCase)
            .Default(ecNormal)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength)
            .Default(0)
            .Property("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly)
            .Default(false)
            .Property("Text", &TEdit::Text, &TEdit::SetText)
            .TypeName("TCaption")
            .With(PublishWindowed)
            .Property("OnChange", &TEdit::OnChange)
            .With(PublishMouseEvents);
    return info;
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}
