// TMemo: a multi-line text editor whose text is also its list of lines.
#include "platform/vcl/Memo.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

namespace {

// The lines joined by line breaks, without one after the last line.
AnsiString JoinLines(const TStrings& lines) {
    // The list's Text has a break after each line, the last one too. Lines "a" and "b" give a,
    // break, b, break, and the final break is cut. Only one is cut, so lines "a" and "" still give
    // "a" and a break.
    AnsiString text = lines.Text();
    // The size is tested first because the subtraction is unsigned: for an empty list it would
    // wrap round and substr would throw.
    if (text.size() >= kLineBreak.size() &&
        std::string_view(text).substr(text.size() - kLineBreak.size()) == kLineBreak)
        text.resize(text.size() - kLineBreak.size());
    return text;
}

} // namespace

const TEnumInfo& EnumTypeInfo(TScrollStyle) {
    static const TEnumInfo info("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return info;
}

const TClassInfo& TCustomMemo::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomMemo, TCustomEdit>("TCustomMemo");
    return info;
}

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), lines_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 185, 89);
    SetAutoSelect(false);
    // An edit of the list rewrites Text. The flag stops TextChanged from loading the same lines
    // back into the list while it is still reporting its change.
    lines_->OnChange = [this](TStringList&) {
        if (syncing_)
            return;
        syncing_ = true;
        SetText(JoinLines(*lines_));
        syncing_ = false;
    };
}

TCustomMemo::~TCustomMemo() {
    // The handler holds a pointer to this memo, so it is detached before the members and the base
    // class are torn down.
    lines_->OnChange = nullptr;
}

void TCustomMemo::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

void TCustomMemo::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Invalidate();
}

void TCustomMemo::TextChanged() {
    // A new Text refills the list, and the flag makes the list's own notification return at once.
    // Text therefore stays exactly as it was set: "a" with a break after it gives one line, and
    // the break is not trimmed from Text.
    if (!syncing_) {
        syncing_ = true;
        lines_->SetText(Text());
        syncing_ = false;
    }
    TCustomEdit::TextChanged();
}

bool TCustomMemo::TypeChar(char key) {
    if (key != '\r')
        return TCustomEdit::TypeChar(key);
    if (!wantReturns_)
        return false;
    AnsiString text = Text();
    auto start = static_cast<size_t>(SelStart());
    // The break replaces the selection, or is just inserted when nothing is selected. In "abcd"
    // with start 1 and length 2 the result is "a", break, "d", with the caret after the break.
    text.replace(start, static_cast<size_t>(SelLength()), kLineBreak);
    // Setting the text also rebuilds the lines, through TextChanged.
    SetText(text);
    SetSelStart(static_cast<int>(start + kLineBreak.size()));
    return true;
}

void TCustomMemo::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (BorderStyle() == bsSingle)
        DrawEditFrame(*canvas, rect, Ctl3D());
    canvas->FillRect(rect);
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    // The background is already filled, so the text is drawn without a box of its own.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    InflateRect(rect, -1, -1);
    // Without DT_NOPREFIX an ampersand in the text would be drawn as an underline mark. Left
    // alignment needs no flag, as it is what DrawText does by default.
    unsigned flags = DT_NOPREFIX;
    if (alignment_ == taCenter)
        flags |= DT_CENTER;
    else if (alignment_ == taRightJustify)
        flags |= DT_RIGHT;
    canvas->DrawText(Text(), rect, flags);
}

const TClassInfo& TMemo::StaticClassInfo() {
    // The defaults of Alignment, ScrollBars, WantReturns and WordWrap repeat the initial values of
    // the fields in the header, so a change to one needs the same change in the other.
    static const TClassInfo info =
        TPublished<TMemo, TCustomMemo>("TMemo")
            .Property("Align", &TMemo::Align, &TMemo::SetAlign)
            .Default(alNone)
            .Property("Alignment", &TMemo::Alignment, &TMemo::SetAlignment)
            .Default(taLeftJustify)
            .Property("BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("Lines", &TMemo::Lines, &TMemo::SetLines)
            .Property("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength)
            .Default(0)
            .Property("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly)
            .Default(false)
            .Property("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars)
            .Default(ssNone)
            .Property("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns)
            .Default(true)
            .Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap)
            .Default(true)
            .With(PublishWindowed)
            .Property("OnChange", &TMemo::OnChange)
            .With(PublishMouseEvents);
    return info;
}

TMemo::TMemo(TComponent* owner) : TCustomMemo(owner) {}
