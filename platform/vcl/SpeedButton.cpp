// TSpeedButton: a button without a window that shows a glyph and a caption.
#include "platform/vcl/SpeedButton.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/WinControl.h"

#include <utility>

// Draws and runs a button that acts as a plain push button or, with a GroupIndex other than 0, as
// one of a set that latches. Two fields carry its condition: down_ is the lasting latch, state_ is
// what Paint shows. MouseDown shows the press; MouseUp ends it, toggles the latch through SetDown
// and then calls Click. SetDown also releases the sibling that was down. Paint works out the whole
// layout anew from glyph, caption and state, so the setters of the look just store a value and
// invalidate.
const TEnumInfo& EnumTypeInfo(TButtonLayout) {
    static const TEnumInfo info("TButtonLayout",
                                {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return info;
}

namespace {

// A glyph without a cell of its own for the disabled state is drawn as the platform draws one:
// its mask (every pixel but the transparent ones) embossed, in the highlight colour one pixel
// right and down, and over that in the shadow colour in place.
void DrawDisabledGlyph(TCanvas& canvas, TPoint at, const TBitmap& glyph, const TRect& cell) {
    // The transparent colour is resolved to RGB first because it is compared with the pixels
    // themselves.
    const TColor transparent = ColorToRGB(glyph.TransparentColor());
    // The order matters: with the glyph at (3, 3), its pixel (0, 0) puts highlight at (4, 4) and
    // shadow at (3, 3). If pixel (1, 1) is also in the mask, its shadow then covers that
    // highlight, which therefore shows only along the lower right edges.
    const std::pair<TColor, int> layers[] = {{clBtnHighlight, 1}, {clBtnShadow, 0}};
    for (const auto& [color, offset] : layers)
        for (int y = 0; y < cell.Height(); ++y)
            for (int x = 0; x < cell.Width(); ++x)
                if (glyph.Pixel(cell.Left + x, cell.Top + y) != transparent)
                    canvas.SetPixels(at.X + x + offset, at.Y + y + offset, color);
}

} // namespace

// The glyph is a picture, which stored forms do not keep.
const TClassInfo& TSpeedButton::StaticClassInfo() {
    // GroupIndex stands before Down because SetDown forces the value to false while the group is
    // 0. The Default values equal the field initialisers in the header, so change both together.
    static const TClassInfo info =
        TPublished<TSpeedButton, TGraphicControl>("TSpeedButton")
            .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
            .Default(false)
            .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
            .Default(0)
            .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown)
            .Default(false)
            .With(PublishCaption)
            .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat)
            .Default(false)
            .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
            .NotStored()
            .Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout)
            .Default(blGlyphLeft)
            .Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin)
            .Default(-1)
            .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
            .Default(1)
            .Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing)
            .Default(4)
            .With(PublishLook)
            .With(PublishMouseEvents);
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>()) {
    ControlStyle = {csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
    // A change that the bitmap itself reports also repaints the button, without a call to
    // SetGlyph.
    glyph_->OnChange = [this](TGraphicsObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

// A glyph whose width is a whole multiple of its height holds that many cells (more than four:
// one).
void TSpeedButton::SetGlyph(const TBitmap* glyph) {
    glyph_->Assign(glyph);
    int height = glyph_->Height();
    // The height test guards the division. A 64 x 16 glyph gives 4 cells and an 80 x 16 one, with
    // 5, gives 1. A 20 x 16 or empty glyph leaves the former count in place.
    if (height > 0 && glyph_->Width() % height == 0) {
        int cells = glyph_->Width() / height;
        numGlyphs_ = cells >= 1 && cells <= 4 ? cells : 1;
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int count) {
    // Paint divides the glyph's width by this count, so 0 must not get in.
    if (count < 1 || count > 4)
        return;
    numGlyphs_ = count;
    Invalidate();
}

void TSpeedButton::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout layout) {
    layout_ = layout;
    Invalidate();
}

void TSpeedButton::SetMargin(int margin) {
    margin_ = margin;
    Invalidate();
}

void TSpeedButton::SetSpacing(int spacing) {
    spacing_ = spacing;
    Invalidate();
}

void TSpeedButton::SetDown(bool down) {
    // A button outside a group cannot latch, whatever the caller asks for.
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    if (!down && !allowAllUp_ && groupIndex_ != 0 && state_ == bsExclusive)
        return; // the last button down of a group stays down
    down_ = down;
    state_ = down ? bsExclusive : bsUp;
    if (down)
        ReleaseOthersInGroup();
    Invalidate();
}

// Groups are formed among the controls of one parent. The fields of the other button are set
// directly because SetDown(false) on it would be refused by the rule that keeps the last button
// down.
void TSpeedButton::ReleaseOthersInGroup() {
    if (Parent() == nullptr)
        return;
    Parent()->ForEachControl([this](TControl* control) {
        auto* other = dynamic_cast<TSpeedButton*>(control);
        if (other == nullptr || other == this || other->groupIndex_ != groupIndex_ || !other->down_)
            return;
        other->down_ = false;
        other->state_ = bsUp;
        other->Invalidate();
    });
}

void TSpeedButton::EnabledChanged() {
    // down_ is kept while the button is disabled, so a latched button returns to bsExclusive when
    // it is enabled again.
    state_ = !Enabled() ? bsDisabled : (down_ ? bsExclusive : bsUp);
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // A latched button keeps bsExclusive during the press; SetDown looks for that state when
    // MouseUp asks it to release the button.
    if (button == mbLeft && Enabled() && !down_) {
        state_ = bsDown;
        Invalidate();
    }
}

// Releasing the left button over the button clicks it.
void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    bool inside = PtInRect(ClientRect(), Point(x, y));
    // The press ends before the position is tested, so dragging off the button and letting go also
    // lifts it, without a click.
    if (state_ == bsDown)
        state_ = down_ ? bsExclusive : bsUp;
    if (!inside)
        return Invalidate();
    if (groupIndex_ != 0)
        SetDown(!down_);
    // Called after SetDown, so code run by the click sees the new value of Down. A latched button
    // that has to stay down still clicks.
    Click();
}

// Face, then glyph and caption side by side (or stacked) as Layout says, centred.
void TSpeedButton::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    bool pressed = state_ == bsDown || state_ == bsExclusive;
    DrawButtonFace(*canvas, rect, pressed, flat_);
    // The division drops a remainder: a glyph 33 wide with 2 cells has cells 16 wide.
    int cellWidth = glyph_->Empty() ? 0 : glyph_->Width() / numGlyphs_;
    int cellHeight = glyph_->Empty() ? 0 : glyph_->Height();
    TSize text = Caption().empty() ? TSize{} : canvas->TextExtent(Caption());
    bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
    // Spacing counts only when there are both a glyph and a caption to separate.
    int gap = cellWidth > 0 && text.cx > 0 ? spacing_ : 0;
    int totalW = horizontal ? cellWidth + gap + text.cx : std::max(cellWidth, text.cx);
    int totalH = horizontal ? std::max(cellHeight, text.cy) : cellHeight + gap + text.cy;
    // For a button of 80 x 22, a 16 x 16 cell, a 30 x 12 caption and spacing 4, the block is 50 x
    // 16 and starts at (15, 3). With blGlyphLeft the glyph goes there and the text to (35, 5);
    // with blGlyphRight the text starts at 15 and the glyph at 49. A pressed button moves both by
    // one pixel.
    int x = (rect.Width() - totalW) / 2 + (pressed ? 1 : 0);
    int y = (rect.Height() - totalH) / 2 + (pressed ? 1 : 0);
    TPoint glyphAt{x, y + (totalH - cellHeight) / 2};
    TPoint textAt{x + cellWidth + gap, y + (totalH - text.cy) / 2};
    if (layout_ == blGlyphRight) {
        glyphAt.X = x + text.cx + gap;
        textAt.X = x;
    } else if (!horizontal) {
        glyphAt = {x + (totalW - cellWidth) / 2, layout_ == blGlyphTop ? y : y + text.cy + gap};
        textAt = {x + (totalW - text.cx) / 2, layout_ == blGlyphTop ? y + cellHeight + gap : y};
    }
    if (cellWidth > 0) {
        // The numeric value of the state serves as cell number, so the order of TButtonState is
        // tied to the order of the cells. The minimum keeps the index inside the bitmap; a single
        // cell gives 0 for each state.
        int cell = std::min(static_cast<int>(state_), numGlyphs_ - 1);
        TRect source = Bounds(cell * cellWidth, 0, cellWidth, cellHeight);
        if (state_ == bsDisabled && numGlyphs_ < 2) {
            DrawDisabledGlyph(*canvas, glyphAt, *glyph_, source);
        } else {
            // BrushCopy replaces the transparent colour by the brush colour, so the brush must
            // have the face colour first.
            canvas->Brush()->SetColor(clBtnFace);
            canvas->BrushCopy(Bounds(glyphAt.X, glyphAt.Y, cellWidth, cellHeight), glyph_.get(),
                              source, glyph_->TransparentColor());
        }
    }
    if (text.cx == 0)
        return;
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect textRect = Bounds(textAt.X, textAt.Y, text.cx, text.cy);
    if (Enabled()) {
        canvas->DrawText(Caption(), textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return;
    }
    // Disabled text is embossed like the glyph: highlight one pixel right and down, then shadow
    // over it in place.
    TRect shifted = textRect;
    OffsetRect(shifted, 1, 1);
    canvas->Font()->SetColor(clBtnHighlight);
    canvas->DrawText(Caption(), shifted, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    canvas->Font()->SetColor(clBtnShadow);
    canvas->DrawText(Caption(), textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
