// TCustomForm and TForm: top-level windows with a frame, a caption bar and an active control.
#include "platform/vcl/Form.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"
#include "platform/vcl/Screen.h"

#include <utility>

// Top-level windows: the size of their frame and caption bar, the drawing of both, showing and
// hiding, and the movement of focus among their controls. Border style decides the frame and
// caption sizes, which both the client area and the painting are worked out from. Focus state is
// the pair activeControl_ and enteredControl_, moved together by SetFocusedControl and trimmed by
// DefocusControl and Notification. While a form is being loaded, client sizes, showing and focus
// changes are held back; Loaded then applies the sizes before it shows the form.
const TEnumInfo& EnumTypeInfo(TFormBorderStyle) {
    static const TEnumInfo info("TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog",
                                                     "bsToolWindow", "bsSizeToolWin"});
    return info;
}

// The names stand in the order of the enumerators, because the table carries no values: biMaximize
// is third in both, so it is value 2. A new enumerator needs its name at the same place here.
const TEnumInfo& EnumTypeInfo(TBorderIcon) {
    static const TEnumInfo info("TBorderIcon",
                                {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TPosition) {
    static const TEnumInfo info("TPosition",
                                {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                 "poScreenCenter", "poDesktopCenter"});
    return info;
}

const TClassInfo& TCustomForm::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomForm, TWinControl>("TCustomForm");
    return info;
}

// A form starts hidden with default bounds and joins the screen's list as the last step, when its
// own setup is done.
TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner) {
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetParentShowHint(false);
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    if (Screen != nullptr) // null once the screen has gone, while the library unloads
        Screen->RemoveForm(this);
}

// Pixels of frame on each of the four sides. ClientArea and PaintNonClient both use it, so
// children and caption bar stay in line. bsSingle, bsDialog and bsToolWindow take the default of
// 3.
int TCustomForm::FrameWidth() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}

// Rows between the top frame and the client area. The painted bar is one row shorter than this.
int TCustomForm::CaptionHeight() const {
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsToolWindow:
    case bsSizeToolWin:
        return 16;
    default:
        return 19;
    }
}

// The frame comes off all sides, the caption off the top only. A bsSizeable form of 320 x 240 has
// frame 4 and caption 19, giving Rect(4, 23, 316, 236), a client area of 312 x 213.
TRect TCustomForm::ClientArea() const {
    int frame = FrameWidth();
    return Rect(frame, frame + CaptionHeight(), Width() - frame, Height() - frame);
}

// A description may give ClientWidth before BorderStyle, when the frame to add is not yet settled,
// so the value is parked until Loaded. The base call must stay qualified: this method hides the
// base one of the same name, and a plain call would recurse.
void TCustomForm::SetClientWidth(int value) {
    if (HasState(csReading))
        pendingClientWidth_ = value;
    else
        TWinControl::SetClientWidth(value);
}

void TCustomForm::SetClientHeight(int value) {
    if (HasState(csReading))
        pendingClientHeight_ = value;
    else
        TWinControl::SetClientHeight(value);
}

// The outer bounds stay as they are, so a new frame changes the client area and the children must
// be aligned again. The style is stored first because ClientArea reads it.
void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == borderStyle_)
        return;
    borderStyle_ = style;
    AlignControls();
    Invalidate();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    Invalidate();
}

bool TCustomForm::Active() const {
    return Screen->ActiveForm() == this;
}

// An active form moves the focus with all its messages; an inactive one only remembers the
// control, which ShowWindow later focuses. Null is accepted and means no active control.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_)
        return;
    // During loading the control is stored unchecked, since it may not be able to take the focus
    // before the form is shown. ShowWindow makes the CanFocus test later.
    if (HasState(csLoading)) {
        activeControl_ = control;
        return;
    }
    if (control != nullptr && !control->CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (Active())
        SetFocusedControl(control);
    else
        activeControl_ = control;
}

// The form is activated before the focus moves within it. Passing the form itself means that none
// of its controls has the focus.
void TCustomForm::FocusControl(TWinControl* control) {
    Screen->SetActiveForm(this);
    SetFocusedControl(control == this ? nullptr : control);
}

// Messages go out in a fixed order: WM_KILLFOCUS, CM_EXIT, CM_ENTER, WM_SETFOCUS. Moving from an
// edit in panel A to one in panel B sends kill focus and exit to the first edit, exit to A, enter
// to B, then enter and set focus to the second edit. If both edits share a panel, the panel hears
// nothing.
void TCustomForm::SetFocusedControl(TWinControl* control) {
    TWinControl* previous = activeControl_;
    activeControl_ = control;
    if (previous != nullptr && previous != control)
        previous->Perform(WM_KILLFOCUS);
    // With a null control each entered control up to the form is left in turn.
    while (enteredControl_ != nullptr &&
           (control == nullptr || !enteredControl_->ContainsControl(control))) {
        TWinControl* leaving = enteredControl_;
        // The field moves outwards before CM_EXIT is sent, so a handler already finds the control
        // recorded as left.
        enteredControl_ = leaving->Parent() == this ? nullptr : leaving->Parent();
        leaving->Perform(CM_EXIT);
    }
    while (control != nullptr && enteredControl_ != control) {
        TWinControl* next = control;
        // Climbs from the target to the outermost parent not yet entered, just below the form or
        // below enteredControl_. Each pass of the outer loop thus enters one level further in,
        // until the target itself is reached.
        while (next->Parent() != nullptr && next->Parent() != this &&
               next->Parent() != enteredControl_)
            next = next->Parent();
        enteredControl_ = next;
        next->Perform(CM_ENTER);
    }
    if (control != nullptr && previous != control)
        control->Perform(WM_SETFOCUS);
}

// Does nothing unless the focus or the entered chain lies within the control. The control must
// still have its parent at this point, as the chain is cut back to it.
void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    bool holdsActive = control->ContainsControl(activeControl_);
    bool holdsEntered = control->ContainsControl(enteredControl_);
    if (!holdsActive && !holdsEntered)
        return;
    if (!removing)
        return SetFocusedControl(nullptr);
    if (holdsActive)
        activeControl_ = nullptr;
    // The containers around the removed control stay entered: taking an edit out of a panel leaves
    // the panel as the innermost entered control, and its CM_EXIT follows when the focus leaves
    // it.
    if (holdsEntered)
        enteredControl_ = control->Parent() == this ? nullptr : control->Parent();
}

// Clears both focus pointers when the component they refer to is removed, so that neither is left
// dangling.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == activeControl_)
        activeControl_ = nullptr;
    if (component == enteredControl_)
        enteredControl_ = nullptr;
}

// Showing creates the windows, places a centred form, activates the form and gives the focus
// to its active control (or the first control in tab order).
void TCustomForm::VisibleChanged() {
    TWinControl::VisibleChanged();
    if (!Visible()) {
        if (OnHide)
            OnHide(this);
        // Deactivation follows OnHide, so the handler still runs while the form counts as active.
        if (Active())
            Screen->SetActiveForm(nullptr);
        return;
    }
    if (!HasState(csLoading))
        ShowWindow();
}

// By now the border style has been read, so the parked client sizes can be applied. They come
// before ShowWindow, which centres the form by its final size. The exchange puts back -1, the mark
// for nothing pending, so a size is applied once.
void TCustomForm::Loaded() {
    TWinControl::Loaded();
    if (pendingClientWidth_ >= 0)
        TWinControl::SetClientWidth(std::exchange(pendingClientWidth_, -1));
    if (pendingClientHeight_ >= 0)
        TWinControl::SetClientHeight(std::exchange(pendingClientHeight_, -1));
    if (Visible())
        ShowWindow();
}

// OnShow runs first, so what its handler changes in size, position or active control is still
// taken into account below.
void TCustomForm::ShowWindow() {
    if (OnShow)
        OnShow(this);
    HandleNeeded();
    // Half of the space left over goes on each side: a 320 x 240 form on a 1024 x 768 screen lands
    // at (352, 264). A form larger than the screen gets negative coordinates.
    if (position_ == poScreenCenter || position_ == poDesktopCenter)
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
                  Height());
    Screen->SetActiveForm(this);
    TWinControl* focus = activeControl_;
    if (focus == nullptr)
        focus = FindNextControl(nullptr, true, true, false);
    // Without this reset the remembered control would count as the previous one in
    // SetFocusedControl, and WM_SETFOCUS would be skipped. If the candidate cannot take the focus,
    // the form is left with no active control.
    activeControl_ = nullptr;
    if (focus != nullptr && focus->CanFocus())
        SetFocusedControl(focus);
}

// Owned components that have no parent are handed over first, then whatever the base class lists.
void TCustomForm::GetChildren(const std::function<void(TComponent*)>& proc,
                              TComponent* root) const {
    for (TComponent* component : ComponentList())
        if (!component->HasParent())
            proc(component);
    TWinControl::GetChildren(proc, root);
}

void TCustomForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}

// OnDestroy is raised before the inherited step, while that part of the form is still untouched.
void TCustomForm::DoDestroy() {
    if (OnDestroy)
        OnDestroy(this);
    TWinControl::DoDestroy();
}

void TCustomForm::Paint() {
    Canvas()->FillRect(ClientRect());
}

void TCustomForm::PaintNonClient(TCanvas& canvas) {
    if (borderStyle_ == bsNone)
        return;
    TRect rect = Rect(0, 0, Width(), Height());
    Frame3D(canvas, rect, clBtnFace, cl3DDkShadow, 1);
    Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect(rect);
    int frame = FrameWidth();
    // The bar ends one row above the client area. For a bsSizeable form 320 wide it is Rect(4, 4,
    // 316, 22), and row 22 keeps the face colour.
    TRect bar = Rect(frame, frame, Width() - frame, frame + CaptionHeight() - 1);
    canvas.Brush()->SetColor(Active() ? clActiveCaption : clInactiveCaption);
    canvas.FillRect(bar);
    TRect text = bar;
    text.Left += 2;
    // biSystemMenu brings both the icon box and the close box, and the text gives way to them.
    // With the bar above, the icon spans 6 to 20, the close box 298 to 314, and the text runs from
    // 23 to 296.
    if (borderIcons_.Contains(biSystemMenu)) {
        TRect icon = Bounds(bar.Left + 2, bar.Top + (bar.Height() - 14) / 2, 14, 14);
        DrawButtonFace(canvas, icon, false, false);
        text.Left = icon.Right + 3;
        TRect close = Bounds(bar.Right - 18, bar.Top + (bar.Height() - 14) / 2, 16, 14);
        DrawButtonFace(canvas, close, false, false);
        canvas.Pen()->SetColor(clBtnText);
        // The two strokes of the cross. As in GDI, LineTo leaves out its end point, so the second
        // stroke ends one pixel further out for both to cover the same columns.
        canvas.MoveTo(close.Left + 4, close.Top + 3);
        canvas.LineTo(close.Right - 4, close.Bottom - 3);
        canvas.MoveTo(close.Right - 5, close.Top + 3);
        canvas.LineTo(close.Left + 3, close.Bottom - 3);
        text.Right = close.Left - 2;
    }
    // The caption bar belongs to the system: its text reads in the system's code page,
    // whatever the form's fonts say.
    canvas.Font()->SetName(Ansi("宋体"));
    canvas.Font()->SetHeight(-12);
    canvas.Font()->SetCharset(DEFAULT_CHARSET);
    canvas.Font()->SetStyle(fsBold);
    canvas.Font()->SetColor(clCaptionText);
    // A clear brush keeps the text from painting a background over the bar; the solid style is put
    // back for later drawing on this canvas. DT_NOPREFIX shows an ampersand in the caption as it
    // is.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.DrawText(Caption(), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

// The modifiers after a Property call apply to that property. The defaults of BorderIcons,
// BorderStyle, KeyPreview, Position and Scaled repeat the field initialisers in the class and must
// change along with them. ClientWidth and ClientHeight name the form's own setters, which is how
// values read from a description come to be parked.
const TClassInfo& TForm::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TForm, TCustomForm>("TForm")
            .Property("Width", &TForm::Width, &TForm::SetWidth)
            .NotStored() // the client size is stored instead
            .Property("Height", &TForm::Height, &TForm::SetHeight)
            .NotStored()
            .Property("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
            .Property("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
            .TypeName("TBorderIcons")
            .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
            .Property("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle)
            .Default(bsSizeable)
            .With(PublishCaption)
            .Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Property("Color", &TForm::Color, &TForm::SetColor)
            .TypeName("TColor")
            .Idents(ColorIdents())
            .Property("Enabled", &TForm::Enabled, &TForm::SetEnabled)
            .Default(true)
            .Property("Font", &TForm::Font, &TForm::SetFont)
            .Property("KeyPreview", &TForm::KeyPreview)
            .Default(false)
            .Property("PixelsPerInch", &TForm::PixelsPerInch)
            .Property("PopupMenu", &TForm::PopupMenu, &TForm::SetPopupMenu)
            .Property("Position", &TForm::Position, &TForm::SetPosition)
            .Default(poDesigned)
            .Property("Scaled", &TForm::Scaled)
            .Default(true)
            .Property("ShowHint", &TForm::ShowHint, &TForm::SetShowHint)
            .Default(false)
            .Property("Visible", &TForm::Visible, &TForm::SetVisible)
            .Default(false)
            .Property("OnActivate", &TForm::OnActivate)
            .Property("OnClick", &TForm::OnClick)
            .Property("OnCreate", &TForm::OnCreate)
            .Property("OnDblClick", &TForm::OnDblClick)
            .Property("OnDeactivate", &TForm::OnDeactivate)
            .Property("OnDestroy", &TForm::OnDestroy)
            .Property("OnHide", &TForm::OnHide)
            .Property("OnKeyDown", &TForm::OnKeyDown)
            .Property("OnKeyPress", &TForm::OnKeyPress)
            .Property("OnKeyUp", &TForm::OnKeyUp)
            .Property("OnMouseDown", &TForm::OnMouseDown)
            .Property("OnMouseMove", &TForm::OnMouseMove)
            .Property("OnMouseUp", &TForm::OnMouseUp)
            .Property("OnShow", &TForm::OnShow);
    return info;
}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}
