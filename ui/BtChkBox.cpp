// TBitCheckBox: a three-state check box drawn from a bitmap per state and its caption.
#include "ui/BtChkBox.h"

#include "platform/vcl/ControlProperties.h"
#include "ui/BtChkBoxResources.h"

#include <algorithm>

namespace {

// Holds one of three states and draws the box from the bitmap that belongs to it. A click, the
// space bar and the caption's accelerator all end in Toggle, which goes through SetState and so
// asks for a repaint. Paint then lays out the caption beside the current glyph cell and draws the
// text, the focus frame and the glyph, in that order. Glyphs, cell counts and the names below are
// all indexed by the state's value, so their order must follow TCheckBoxState.
const char* const kBuiltInGlyphNames[] = {"UNCHECKED", "CHECKED", "GRAYED"};

} // namespace

const TEnumInfo& EnumTypeInfo(TCheckBoxState) {
    static const TEnumInfo info("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return info;
}

const TClassInfo& TBitCheckBox::StaticClassInfo() {
    using C = TBitCheckBox;
    // Each Default must agree with what a new box really holds, such as TabStop, which the
    // constructor sets to true: a stored form leaves out values equal to the default, and reading
    // it back relies on the constructor for them.
    static const TClassInfo info =
        TPublished<C, TCustomControl>("TBitCheckBox")
            .Property("Alignment", &C::Alignment, &C::SetAlignment)
            .TypeName("TLeftRight")
            .Default(taRightJustify)
            .Property("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed)
            .Default(false)
            .Property("Checked", &C::Checked, &C::SetChecked)
            .Default(false)
            .Property("State", &C::State, &C::SetState)
            .Default(cbUnchecked)
            .Property("CheckedGlyph", &C::CheckedGlyph, &C::SetCheckedGlyph)
            .NotStored()
            .Property("GrayedGlyph", &C::GrayedGlyph, &C::SetGrayedGlyph)
            .NotStored()
            .Property("UncheckedGlyph", &C::UncheckedGlyph, &C::SetUncheckedGlyph)
            .NotStored()
            .Property("CheckedNumGlyphs", &C::CheckedNumGlyphs, &C::SetCheckedNumGlyphs)
            .Default(1)
            .Property("GrayedNumGlyphs", &C::GrayedNumGlyphs, &C::SetGrayedNumGlyphs)
            .Default(1)
            .Property("UncheckedNumGlyphs", &C::UncheckedNumGlyphs, &C::SetUncheckedNumGlyphs)
            .Default(1)
            .With(PublishCaption)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("Ctl3D", &C::Ctl3D, &C::SetCtl3D)
            .StoredWhen(&C::IsCtl3DStored)
            .Property("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D)
            .Default(true)
            .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
            .Default(-1)
            .Property("TabStop", &C::TabStop, &C::SetTabStop)
            .Default(true)
            .Property("OnClick", &C::OnClick)
            .Property("OnDragDrop", &C::OnDragDrop)
            .Property("OnDragOver", &C::OnDragOver)
            .Property("OnEndDrag", &C::OnEndDrag)
            .Property("OnEnter", &C::OnEnter)
            .Property("OnExit", &C::OnExit)
            .Property("OnKeyDown", &C::OnKeyDown)
            .Property("OnKeyPress", &C::OnKeyPress)
            .Property("OnKeyUp", &C::OnKeyUp)
            .Property("OnMouseDown", &C::OnMouseDown)
            .Property("OnMouseMove", &C::OnMouseMove)
            .Property("OnMouseUp", &C::OnMouseUp)
            .Property("OnStartDrag", &C::OnStartDrag);
    return info;
}

TBitCheckBox::TBitCheckBox(TComponent* owner) : TCustomControl(owner) {
    // The pictures must be registered before the loop below can load them by name.
    RegisterCheckBoxResources();
    for (TCheckBoxState state : {cbUnchecked, cbChecked, cbGrayed}) {
        glyphs_[state].Bitmap = std::make_unique<TBitmap>();
        glyphs_[state].Bitmap->LoadFromResourceName(kBuiltInGlyphNames[state]);
    }
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    // This assigns the whole set rather than adding to it, so style flags set by the base
    // constructors do not survive unless they are named here.
    ControlStyle = {csClickEvents, csSetCaption};
}

TBitCheckBox::~TBitCheckBox() = default;

void TBitCheckBox::SetState(TCheckBoxState state) {
    // Setting the current state again causes no repaint.
    if (state == state_)
        return;
    state_ = state;
    Invalidate();
}

void TBitCheckBox::SetAlignment(TLeftRight alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    Invalidate();
}

// The bitmap object made in the constructor is refilled, not replaced, so pointers handed out by
// the glyph getters stay good. The height is tested before the remainder is taken, which keeps a
// height of 0 out of the division. A 46 x 23 picture gives 2 cells; 69 x 23 gives 3, which
// SetNumGlyphs brings down to 2.
void TBitCheckBox::SetGlyph(TCheckBoxState state, const TBitmap* glyph) {
    TBitmap& bitmap = *glyphs_[state].Bitmap;
    if (glyph != nullptr)
        bitmap.Assign(glyph);
    else
        bitmap.LoadFromResourceName(kBuiltInGlyphNames[state]);
    // A bitmap without height, or one that is no row of square cells, keeps the cell count.
    if (bitmap.Height() > 0 && bitmap.Width() % bitmap.Height() == 0)
        SetNumGlyphs(state, bitmap.Width() / bitmap.Height());
    Invalidate();
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState state, int count) {
    // The lower bound matters beyond the look: Paint and DrawGlyph divide the bitmap width by this
    // count.
    glyphs_[state].NumGlyphs = std::clamp(count, 1, 2);
    Invalidate();
}

void TBitCheckBox::Toggle() {
    switch (state_) {
    case cbUnchecked:
        // With AllowGrayed the full round is unchecked, grayed, checked, unchecked. Without it a
        // box can still be grayed through SetState, and the next toggle takes it to checked.
        return SetState(allowGrayed_ ? cbGrayed : cbChecked);
    case cbChecked:
        return SetState(cbUnchecked);
    case cbGrayed:
        return SetState(cbChecked);
    }
}

// The box takes the focus after a click only while its window exists, so that a box clicked
// in code before its form is shown leaves the focus alone.
void TBitCheckBox::Click() {
    // The state changes before the inherited Click, so an OnClick handler already reads the new
    // one.
    Toggle();
    TCustomControl::Click();
    if (CanFocus() && HandleAllocated())
        SetFocus();
}

void TBitCheckBox::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key == ' ')
        Click();
}

void TBitCheckBox::WndProc(TMessage& message) {
    // Everything but an accelerator meant for this box goes to the base class, including the box's
    // own accelerator while it is disabled or cannot take the focus.
    if (message.Msg != CM_DIALOGCHAR || !IsAccel(static_cast<char>(message.WParam), Caption()) ||
        !Enabled() || !CanFocus())
        return TCustomControl::WndProc(message);
    SetFocus();
    // The focus may not have arrived, for instance when a handler moved it elsewhere; the state
    // then stays as it was. The key counts as handled either way.
    if (Focused())
        Toggle();
    message.Result = 1;
}

void TBitCheckBox::FontChanged() {
    // The canvas has a font of its own, with which CaptionRect measures and DrawCaption draws, so
    // it has to follow the control's font.
    Canvas()->Font()->Assign(*Font());
    TCustomControl::FontChanged();
}

void TBitCheckBox::Ctl3DChanged() {
    TCustomControl::Ctl3DChanged();
    AlignControls();
}

// In a box 17 high with text 13 high and 40 wide and a 19 pixel cell at the left, Left is 19 + 4 =
// 23, Right 63, Top (17 - 13) / 2 - 2 = 0 and Bottom 16. The width of an ampersand is taken off
// because the accelerator mark is measured but not drawn. Clipping to the client area cuts long
// captions and raises a negative Top to 0.
TRect TBitCheckBox::CaptionRect(int cellWidth) {
    TCanvas* canvas = Canvas();
    const AnsiString& caption = Caption();
    int textHeight = canvas->TextHeight(caption);
    TRect rect;
    rect.Left = alignment_ == taRightJustify ? cellWidth + 4 : 1;
    rect.Right = rect.Left + canvas->TextWidth(caption);
    if (caption.find('&') != AnsiString::npos)
        rect.Right -= canvas->TextWidth("&");
    rect.Top = (ClientHeight() - textHeight) / 2 - 2;
    rect.Bottom = rect.Top + textHeight + 3;
    TRect clipped;
    IntersectRect(clipped, rect, ClientRect());
    return clipped;
}

void TBitCheckBox::DrawCaption(TCanvas& canvas, TRect rect) {
    constexpr unsigned kFormat = DT_SINGLELINE | DT_VCENTER;
    // Without a clear brush the grey text of a disabled box would paint its background over the
    // highlight copy drawn just before it.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    TColor fontColor = canvas.Font()->Color();
    if (Enabled())
        canvas.DrawText(Caption(), rect, kFormat);
    else {
        if (Ctl3D()) {
            // The highlight copy lies one pixel right and down, under the grey text, which makes
            // the caption look engraved.
            TRect shifted = rect;
            OffsetRect(shifted, 1, 1);
            canvas.Font()->SetColor(clBtnHighlight);
            canvas.DrawText(Caption(), shifted, kFormat);
        }
        canvas.Font()->SetColor(clGrayText);
        canvas.DrawText(Caption(), rect, kFormat);
    }
    // The canvas keeps its font between paints, so a colour left at grey would show up in the next
    // enabled caption.
    canvas.Font()->SetColor(fontColor);
    // DrawGlyph needs this brush: BrushCopy puts its colour in place of the bitmap's transparent
    // pixels.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(Color());
}

void TBitCheckBox::DrawGlyph(TCanvas& canvas) {
    const TStateGlyph& glyph = glyphs_[state_];
    const TBitmap& bitmap = *glyph.Bitmap;
    int cellWidth = bitmap.Width() / glyph.NumGlyphs;
    // With a built-in picture of 19 x 14 in a new box of 97 x 17, x is 0 or, for a glyph at the
    // right, 97 - 19 = 78, and y is (17 - 14) / 2 = 1.
    int x = alignment_ == taRightJustify ? 0 : ClientWidth() - cellWidth;
    int y = (ClientHeight() - bitmap.Height()) / 2;
    // A disabled box with a single cell shows the same picture as an enabled one.
    int sourceLeft = !Enabled() && glyph.NumGlyphs == 2 ? cellWidth : 0;
    canvas.BrushCopy(Bounds(x, y, cellWidth, bitmap.Height()), &bitmap,
                     Bounds(sourceLeft, 0, cellWidth, bitmap.Height()), bitmap.TransparentColor());
}

void TBitCheckBox::Paint() {
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    const TStateGlyph& glyph = glyphs_[state_];
    // The cell width is worked out as in DrawGlyph; the two must agree, or the caption would not
    // start beside the glyph.
    TRect text = CaptionRect(glyph.Bitmap->Width() / glyph.NumGlyphs);
    DrawCaption(canvas, text);
    if (Focused()) {
        // The frame grows by one pixel on each side, but not past the left, top or bottom edge: a
        // caption at (23, 0, 63, 16) in a box 17 high gets (22, 0, 64, 17).
        TRect focus = text;
        if (focus.Left > 0)
            --focus.Left;
        if (focus.Top > 0)
            --focus.Top;
        if (focus.Bottom < Height())
            ++focus.Bottom;
        ++focus.Right;
        canvas.DrawFocusRect(focus);
    }
    // The glyph comes last, so that it covers the end of a long caption that runs under it when
    // the glyph is at the right.
    DrawGlyph(canvas);
}
