// TPanel: a container with an outer and an inner bevel and a centred caption.
#include "platform/vcl/Panel.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Draws a container as nested rings around a caption. The setters store a value and ask for a
// repaint, and Paint reads those values to work from the outside in, each ring narrowing the
// rectangle left for the next. What remains is filled with the panel's colour and holds the
// caption.
const TEnumInfo& EnumTypeInfo(TPanelBevel) {
    static const TEnumInfo info("TPanelBevel", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
    return info;
}

const TClassInfo& TCustomPanel::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomPanel, TCustomControl>("TCustomPanel");
    return info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // The assignment replaces whatever style set the base constructor left. csOpaque fits a panel
    // that paints its whole area itself.
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                    csOpaque,          csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel bevel) {
    bevelInner_ = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel bevel) {
    bevelOuter_ = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
    bevelWidth_ = width;
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int width) {
    borderWidth_ = width;
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

void TCustomPanel::TextChanged() {
    // The caption is drawn by Paint, so a new one shows only after a repaint.
    Invalidate();
}

void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (borderStyle_ == bsSingle)
        DrawEditFrame(*canvas, rect, Ctl3D());
    // rect is captured by reference, so each call works on what the earlier rings left. On a panel
    // of 185 by 41 with no border style, bevel width 1, border width 3 and both bevels drawn, 5
    // pixels go on each side and 175 by 31 remain.
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvNone)
            return;
        // A space bevel takes the same room as a drawn one but paints no edges.
        if (kind == bvSpace)
            return InflateRect(rect, -bevelWidth_, -bevelWidth_);
        // Light above and shadow below make the panel look raised; a lowered bevel swaps the two.
        TColor top = kind == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = kind == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(*canvas, rect, top, bottom, bevelWidth_);
    };
    bevel(bevelOuter_);
    // Both edges use the panel's own colour, so the border shows as a plain gap between the
    // bevels.
    Frame3D(*canvas, rect, Color(), Color(), borderWidth_);
    bevel(bevelInner_);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(rect);
    // A clear brush lets the caption sit on the fill without a background box.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX is left out, so an ampersand
    // in the caption underlines the character after it.
    unsigned flags = DT_SINGLELINE | DT_VCENTER;
    if (alignment_ == taCenter)
        flags |= DT_CENTER;
    else if (alignment_ == taRightJustify)
        flags |= DT_RIGHT;
    canvas->DrawText(Caption(), rect, flags);
}

const TClassInfo& TPanel::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TPanel, TCustomPanel>("TPanel")
            .Property("Align", &TPanel::Align, &TPanel::SetAlign)
            .Default(alNone)
            .Property("Alignment", &TPanel::Alignment, &TPanel::SetAlignment)
            .Default(taCenter)
            .Property("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner)
            .Default(bvNone)
            .Property("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter)
            .Default(bvRaised)
            .Property("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth)
            .Default(1)
            .Property("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsNone)
            .Property("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth)
            .Default(0)
            .With(PublishCaption)
            .With(PublishLook)
            .With(PublishDrag)
            .With(PublishWindowed)
            .With(PublishMouseEvents);
    return info;
}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}
