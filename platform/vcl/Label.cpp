// TLabel: a caption on its parent, sized to its text while AutoSize is on.
#include "platform/vcl/Label.h"

#include "platform/vcl/ControlProperties.h"

// Draws a caption and, while AutoSize is on, fits the control's bounds to it. Changes of text,
// font and several settings lead to AdjustBounds, which measures with DrawText, and Paint later
// draws with the same TextFlags so that both agree. A label takes no focus itself: its accelerator
// passes the focus to a linked control, whose removal is tracked through Notification.
const TEnumInfo& EnumTypeInfo(TTextLayout) {
    static const TEnumInfo info("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
    return info;
}

const TClassInfo& TCustomLabel::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomLabel, TGraphicControl>("TCustomLabel");
    return info;
}

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    // The two styles are added to those of the base class rather than replacing them.
    ControlStyle = ControlStyle + TControlStyle{csOpaque, csReplicatable};
    SetBounds(0, 0, 65, 17);
}

void TCustomLabel::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    // Alignment moves the text inside the bounds without changing its size, so a repaint is
    // enough.
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    // Switching AutoSize off leaves the bounds as they are, because AdjustBounds then returns at
    // once.
    AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    // csOpaque has to follow the setting, since a transparent label does not fill its background
    // in Paint.
    if (transparent)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == wordWrap_)
        return;
    wordWrap_ = wordWrap;
    AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool show) {
    if (show == showAccelChar_)
        return;
    showAccelChar_ = show;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    // The old control is released before the new one is registered, so just the current one
    // reports its removal to this label. nullptr simply ends the link.
    if (focusControl_ != nullptr)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (control != nullptr)
        control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Clearing the pointer here keeps WndProc from using a control that is being removed.
    if (operation == TOperation::opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

unsigned TCustomLabel::TextFlags() const {
    unsigned flags = showAccelChar_ ? 0 : DT_NOPREFIX;
    if (alignment_ == taRightJustify)
        flags |= DT_RIGHT;
    else if (alignment_ == taCenter)
        flags |= DT_CENTER;
    return flags;
}

void TCustomLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::TextChanged() {
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TCustomLabel::Loaded() {
    // AdjustBounds does nothing while csLoading is set, so the size for the loaded properties is
    // worked out here, after the base class has done its part.
    TGraphicControl::Loaded();
    AdjustBounds();
}

// The size of the caption as DrawText measures it; an empty caption keeps one blank's height.
void TCustomLabel::AdjustBounds() {
    if (!autoSize_ || HasState(csLoading))
        return;
    TCanvas* canvas = Canvas();
    // Measuring can happen outside Paint, so the canvas is first given the label's current font.
    canvas->Font()->Assign(*Font());
    TRect rect = Rect(0, 0, wordWrap_ ? Width() : 0, 0);
    AnsiString text = Caption().empty() ? AnsiString(" ") : Caption();
    canvas->DrawText(text, rect, DT_CALCRECT | TextFlags());
    // Right-justified text keeps its right edge when the width changes: with Left 100, Width 65
    // and a new width of 40, left becomes 125 and the edge stays at 165.
    int left = Left();
    if (alignment_ == taRightJustify)
        left += Width() - rect.Right;
    SetBounds(left, Top(), rect.Right, rect.Bottom);
}

void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    if (!transparent_)
        canvas->FillRect(ClientRect());
    // The style changes only after the background is filled, as a bsClear brush fills nothing. It
    // also keeps the second text of a disabled label from wiping out the first.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect rect = ClientRect();
    if (layout_ != tlTop) {
        // Measuring works on a copy because DT_CALCRECT overwrites right and bottom, while rect
        // must keep the full width for alignment.
        TRect measure = rect;
        canvas->DrawText(Caption(), measure, DT_CALCRECT | TextFlags());
        // In a client area 40 high with text 13 high, offset is 27: tlBottom starts the text at
        // 27, tlCenter at 27 / 2 = 13.
        int offset = rect.Height() - measure.Height();
        rect.Top += layout_ == tlBottom ? offset : offset / 2;
    }
    if (Enabled()) {
        canvas->DrawText(Caption(), rect, TextFlags());
        return;
    }
    // Disabled text looks engraved: a highlight copy one pixel right and down, then the shadow
    // copy over it. The colours are set on the canvas's font, so the label's own Font keeps its
    // colour.
    TRect shifted = rect;
    OffsetRect(shifted, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(Caption(), shifted, TextFlags());
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(Caption(), rect, TextFlags());
}

// The accelerator of the caption focuses FocusControl.
void TCustomLabel::WndProc(TMessage& message) {
    if (message.Msg != CM_DIALOGCHAR)
        return TGraphicControl::WndProc(message);
    char key = static_cast<char>(message.WParam);
    // A key that does not apply ends here with Result unchanged; a null focusControl_ is ruled out
    // before CanFocus is called on it.
    if (focusControl_ == nullptr || !Enabled() || !showAccelChar_ || !IsAccel(key, Caption()) ||
        !focusControl_->CanFocus())
        return;
    focusControl_->SetFocus();
    // Result is set to 1 only when the focus was passed on, marking the key as used.
    message.Result = 1;
}

// Publishes the properties whose accessors TCustomLabel implements; each Default applies to the
// property named just before it.
const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TLabel, TCustomLabel>("TLabel")
            .Property("Align", &TLabel::Align, &TLabel::SetAlign)
            .Default(alNone)
            .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment)
            .Default(taLeftJustify)
            .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
            .Default(true)
            .With(PublishCaption)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
            .Property("Layout", &TLabel::Layout, &TLabel::SetLayout)
            .Default(tlTop)
            .Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
            .Default(true)
            .Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
            .Default(false)
            .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
            .Default(false)
            .With(PublishMouseEvents);
    return info;
}

TLabel::TLabel(TComponent* owner) : TCustomLabel(owner) {}
