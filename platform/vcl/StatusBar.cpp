// TStatusBar: a bar of text panels, normally along the bottom of a form.
#include "platform/vcl/StatusBar.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Keeps a collection of text panels and paints them side by side as one bar. The bar owns a
// TStatusPanels, which makes its items through NewItem, and each TStatusPanel holds the text,
// width, alignment and bevel that Paint reads. Panel setters report through Changed, while the
// bar's own setters call Invalidate. In simple mode Paint leaves the panels aside and shows one
// text.
const TEnumInfo& EnumTypeInfo(TStatusPanelStyle) {
    static const TEnumInfo info("TStatusPanelStyle", {"psText", "psOwnerDraw"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TStatusPanelBevel) {
    // The names stand in the order of the enumerators, so a new bevel kind needs its name at the
    // matching place.
    static const TEnumInfo info("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
    return info;
}

const TClassInfo& TStatusPanel::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TStatusPanel, TCollectionItem>("TStatusPanel")
            .Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment)
            .Default(taLeftJustify)
            .Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel)
            .Default(pbLowered)
            .Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle)
            .Default(psText)
            .Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText)
            .Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
    return info;
}

// Like the other panel setters, this stores first and reports afterwards, so whoever is told can
// read the new value. Setting an equal value reports as well.
void TStatusPanel::SetText(const AnsiString& text) {
    text_ = text;
    Changed(false);
}

void TStatusPanel::SetWidth(int width) {
    width_ = width;
    Changed(false);
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    bevel_ = bevel;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
    style_ = style;
    Changed(false);
}

const TClassInfo& TStatusPanels::StaticClassInfo() {
    static const TClassInfo info = TPublished<TStatusPanels, TCollection>("TStatusPanels");
    return info;
}

std::unique_ptr<TCollectionItem> TStatusPanels::NewItem() {
    // Add and Items in the header cast to TStatusPanel without a check, so the item made here must
    // be of that class.
    return std::make_unique<TStatusPanel>();
}

const TClassInfo& TStatusBar::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TStatusBar, TWinControl>("TStatusBar")
            .Property("Align", &TStatusBar::Align, &TStatusBar::SetAlign)
            .Default(alBottom)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels)
            .Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel)
            .Default(false)
            .Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
            .Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip)
            .Default(true)
            .With(PublishMouseEvents);
    return info;
}

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
    // csOpaque fits Paint, which begins by filling the whole client area.
    ControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    SetColor(clBtnFace);
    SetBounds(0, 0, 19, 19);
    // Bottom alignment is also the Default of Align in the class information; the two belong
    // together.
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool simple) {
    simplePanel_ = simple;
    Invalidate();
}

void TStatusBar::SetSimpleText(const AnsiString& text) {
    simpleText_ = text;
    Invalidate();
}

void TStatusBar::SetSizeGrip(bool sizeGrip) {
    sizeGrip_ = sizeGrip;
    Invalidate();
}

// Each panel is a sunken (or raised) box with its text; the last one takes the rest of the
// bar.
void TStatusBar::Paint() {
    TCanvas* canvas = Canvas();
    // The fill must come before the brush is cleared, as a clear brush paints nothing. The clear
    // brush then lets the texts stand on the filled background.
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // The rectangle is passed by value, so shrinking it for the text does not alter the caller's.
    auto box = [&](TRect rect, TStatusPanelBevel bevel, const AnsiString& text,
                   TAlignment alignment) {
        if (bevel != pbNone)
            Frame3D(*canvas, rect, bevel == pbLowered ? clBtnShadow : clBtnHighlight,
                    bevel == pbLowered ? clBtnHighlight : clBtnShadow, 1);
        InflateRect(rect, -2, 0);
        // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next
        // letter.
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        flags |= alignment == taCenter ? DT_CENTER : alignment == taRightJustify ? DT_RIGHT : 0;
        canvas->DrawText(text, rect, flags);
    };
    TRect bar = Rect(0, 2, Width(), Height());
    if (simplePanel_)
        return box(bar, pbLowered, simpleText_, taLeftJustify);
    int left = 0;
    for (int i = 0; i < panels_->Count(); ++i) {
        TStatusPanel* panel = panels_->Items(i);
        bool last = i + 1 == panels_->Count();
        // In a bar 200 wide, panels of 50, 60 and 30 get boxes from 0 to 48, 50 to 108 and 110 to
        // 198: two pixels stay free after each box, and the last panel's own width is not used.
        int right = last ? Width() : left + panel->Width();
        box(Rect(left, bar.Top, right - 2, bar.Bottom), panel->Bevel(), panel->Text(),
            panel->Alignment());
        left = right;
    }
}
