// TControl: the base of every visual control, with bounds, parent, look, hints, events, messages.
#include "platform/vcl/Control.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/WinControl.h"

// Holds the behaviour shared by visual controls: it stores their state, turns messages into
// handler calls and events, and draws a control tree on a bitmap. Setters such as SetText and
// SetEnabled return early when nothing changes; otherwise they store the value and then send a
// message through Perform, WindowProc and WndProc to a virtual handler. Font, colour and hint
// setting each have a flag saying whether they follow the parent, and the parent-change handlers
// copy the parent's value without losing that flag. Layout and the list of children are left to
// the parent, which is called after changes that affect them. Painting goes down from PaintTo
// through PaintTree, narrowing the clip at each level.
const TEnumInfo& EnumTypeInfo(TAlign) {
    static const TEnumInfo info("TAlign",
                                {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TAlignment) {
    // The names stand in the order of the enumerators, since position is the only link between a
    // name and its value.
    static const TEnumInfo info("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TDragMode) {
    static const TEnumInfo info("TDragMode", {"dmManual", "dmAutomatic"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TDragKind) {
    static const TEnumInfo info("TDragKind", {"dkDrag", "dkDock"});
    return info;
}

const TIdentMap& CursorIdents() {
    static const TIdentMap idents(
        {{crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
         {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
         {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
         {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
         {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
         {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
         {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}});
    return idents;
}

const TClassInfo& TControl::StaticClassInfo() {
    static const TClassInfo info = TPublished<TControl, TComponent>("TControl")
                                       .Property("Left", &TControl::Left, &TControl::SetLeft)
                                       .Property("Top", &TControl::Top, &TControl::SetTop)
                                       .Property("Width", &TControl::Width, &TControl::SetWidth)
                                       .Property("Height", &TControl::Height, &TControl::SetHeight)
                                       .Property("Cursor", &TControl::Cursor, &TControl::SetCursor)
                                       .TypeName("TCursor")
                                       .Idents(CursorIdents())
                                       .Default(crDefault)
                                       .Property("Hint", &TControl::Hint, &TControl::SetHint);
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // WndProc is virtual, so this one binding also reaches the override of a derived class. The
    // lambda holds this, so it is valid only as long as the control lives.
    WindowProc = [this](TMessage& message) { WndProc(message); };
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A change made directly on the font object makes the font the control's own. AssignParentFont
    // raises changingParentFont_ so that a copy from the parent leaves parentFont_ set.
    // CM_FONTCHANGED goes out in both cases.
    font_->OnChange = [this](TGraphicsObject*) {
        if (!changingParentFont_)
            parentFont_ = false;
        Perform(CM_FONTCHANGED);
    };
}

TControl::~TControl() {
    // The parent lists its controls by pointer, so the control has to leave that list before it is
    // gone.
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Result starts at 0, so the caller gets 0 unless a handler writes something else.
    TMessage message{msg, wParam, lParam, 0};
    WindowProc(message);
    return message.Result;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    bool moved = left != left_ || top != top_;
    bool resized = width != width_ || height != height_;
    if (!moved && !resized)
        return;
    // All four values are stored before BoundsChanged runs, so an override already reads the new
    // bounds.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(moved, resized);
    // Only an aligned control makes the parent lay out its controls again; moving an alNone
    // control leaves its siblings alone.
    if (parent_ != nullptr && align_ != alNone)
        parent_->AlignControls();
    Invalidate();
}

void TControl::BoundsChanged(bool, bool) {}

void TControl::SetBoundsRect(const TRect& rect) {
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TControl::SetAlign(TAlign align) {
    if (align == align_)
        return;
    align_ = align;
    // Unlike SetBounds, this also runs when the new value is alNone, because the siblings may then
    // take the space the control held.
    if (parent_ != nullptr)
        parent_->AlignControls();
}

TRect TControl::ClientRect() const {
    return Rect(0, 0, ClientWidth(), ClientHeight());
}

void TControl::SetClientWidth(int value) {
    // The difference between width_ and ClientWidth() is what the frame takes. With a width of 208
    // and a client width of 200, asking for 300 sets 300 + 208 - 200 = 308.
    SetWidth(value + width_ - ClientWidth());
}

void TControl::SetClientHeight(int value) {
    SetHeight(value + height_ - ClientHeight());
}

TPoint TControl::ClientOrigin() const {
    // Recurses up to the topmost parent, adding at each level the control's position and the
    // offset of its client area. A child at Left 10 in a parentless form at Left 100 whose client
    // area starts at 4 gets 100 + 4 + 10 = 114.
    TPoint origin = parent_ != nullptr ? parent_->ClientOrigin() : TPoint{};
    TRect client = ClientArea();
    return {origin.X + left_ + client.Left, origin.Y + top_ + client.Top};
}

TPoint TControl::ClientToScreen(TPoint point) const {
    TPoint origin = ClientOrigin();
    return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
    TPoint origin = ClientOrigin();
    return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    // A parent inside the control would close a loop that every walk up the parents follows
    // for ever (a stored form can describe one by naming a control again below itself).
    for (const TWinControl* above = parent; above != nullptr; above = above->Parent())
        if (above == this)
            throw EInvalidOperation("A control cannot have itself as its parent");
    // The loop check above comes first, so a refused parent leaves the control where it was.
    // parent_ is not assigned here: TWinControl, a friend, maintains it together with its list.
    if (parent_ != nullptr)
        parent_->RemoveControl(this);
    if (parent != nullptr)
        parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return parent_;
}

void TControl::SetParentComponent(TComponent* parent) {
    // A component that is not a windowed control, or nullptr, leaves the present parent in place.
    if (auto* windowed = dynamic_cast<TWinControl*>(parent))
        SetParent(windowed);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    if (parent_ != nullptr && align_ != alNone)
        parent_->AlignControls();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const AnsiString& text) {
    if (text == text_)
        return;
    text_ = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == parentColor_)
        return;
    parentColor_ = parentColor;
    // With a parent, the colour is taken over at once. Without one, only the flag is kept.
    // Switching the flag off keeps the current colour.
    if (parentColor && parent_ != nullptr)
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetFont(const TFont* font) {
    // Copies into the existing font object, so pointers handed out by Font() stay valid. The
    // follow-up work is done by the OnChange handler set in the constructor.
    if (font != nullptr)
        font_->Assign(*font);
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == parentFont_)
        return;
    parentFont_ = parentFont;
    if (parentFont && parent_ != nullptr)
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::AssignParentFont(const TFont& font) {
    changingParentFont_ = true;
    font_->Assign(font);
    changingParentFont_ = false;
}

void TControl::SetShowHint(bool showHint) {
    if (showHint == showHint_)
        return;
    showHint_ = showHint;
    parentShowHint_ = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool parentShowHint) {
    if (parentShowHint == parentShowHint_)
        return;
    parentShowHint_ = parentShowHint;
    if (parentShowHint && parent_ != nullptr)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor cursor) {
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    // The menu belongs to someone else, so the control registers to hear of its destruction. The
    // old registration goes first, which also makes setting the same menu twice harmless.
    if (popupMenu_ != nullptr)
        popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu != nullptr)
        menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Drops the pointer when the menu goes away; otherwise the next right click would use a
    // destroyed menu.
    if (operation == TOperation::opRemove && component == popupMenu_)
        popupMenu_ = nullptr;
}

void TControl::BringToFront() {
    if (parent_ != nullptr)
        parent_->MoveInList(this, true);
}

void TControl::SendToBack() {
    if (parent_ != nullptr)
        parent_->MoveInList(this, false);
}

void TControl::Click() {
    // An unassigned event is skipped. The event is fired from this virtual method, so an override
    // that does not call the base version suppresses OnClick.
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop)
        OnDragDrop(this, source, x, y);
}

void TControl::DoDragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    if (OnDragOver)
        OnDragOver(this, source, x, y, state, accept);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    if (OnStartDrag)
        OnStartDrag(this, dragObject);
}

void TControl::DoEndDock(TObject* target, int x, int y) {
    if (OnEndDock)
        OnEndDock(this, target, x, y);
}

void TControl::DoStartDock(TDragDockObject*& dragObject) {
    if (OnStartDock)
        OnStartDock(this, dragObject);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::EnabledChanged() {
    Invalidate();
}
void TControl::FontChanged() {
    Invalidate();
}
void TControl::ColorChanged() {
    Invalidate();
}
void TControl::TextChanged() {
    Invalidate();
}
void TControl::VisibleChanged() {}

void TControl::ParentFontChanged() {
    if (parentFont_ && parent_ != nullptr)
        AssignParentFont(*parent_->Font());
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || parent_ == nullptr)
        return;
    // SetColor treats the colour as the control's own and clears parentColor_, so the flag is set
    // again afterwards. If the colour is already equal, no CM_COLORCHANGED is sent.
    SetColor(parent_->Color());
    parentColor_ = true;
}

void TControl::ParentShowHintChanged() {
    if (!parentShowHint_ || parent_ == nullptr)
        return;
    // As with the colour, SetShowHint clears the flag for following the parent, and it has to be
    // restored.
    SetShowHint(parent_->ShowHint());
    parentShowHint_ = true;
}

TCustomForm* TControl::ParentForm() const {
    return GetParentForm(this);
}

void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        // A disabled control receives no input.
        if (enabled_)
            MouseMessage(message);
        return;
    case CM_ENABLEDCHANGED:
        return EnabledChanged();
    case CM_FONTCHANGED:
        return FontChanged();
    case CM_COLORCHANGED:
        return ColorChanged();
    case CM_TEXTCHANGED:
        return TextChanged();
    case CM_VISIBLECHANGED:
        return VisibleChanged();
    case CM_PARENTFONTCHANGED:
        return ParentFontChanged();
    case CM_PARENTCOLORCHANGED:
        return ParentColorChanged();
    case CM_PARENTSHOWHINTCHANGED:
        return ParentShowHintChanged();
    case CM_SYSCOLORCHANGE:
        return Invalidate();
    default:
        return;
    }
}

void TControl::MouseMessage(TMessage& message) {
    // The coordinates are signed, because the pointer can be left of or above the control while
    // the mouse is captured: a low word of 0xFFFB means -5, not 65531.
    int x = LoWordSigned(message.LParam);
    int y = HiWordSigned(message.LParam);
    TShiftState shift = ShiftStateOfMouse(message.WParam);
    UINT msg = message.Msg;
    // Without csDoubleClicks the second press counts as an ordinary one, so two quick clicks give
    // two Click calls.
    if (msg == WM_LBUTTONDBLCLK && !ControlStyle.Contains(csDoubleClicks))
        msg = WM_LBUTTONDOWN;
    switch (msg) {
    case WM_MOUSEMOVE:
        return MouseMove(shift, x, y);
    case WM_LBUTTONDOWN:
        if (ControlStyle.Contains(csClickEvents))
            ControlState.Include(csClicked);
        ControlState.Include(csLButtonDown);
        return MouseDown(mbLeft, shift, x, y);
    case WM_LBUTTONDBLCLK:
        // csClicked is not set here, so the release that follows makes no further click. A double
        // click therefore runs press, release, Click, then DblClick, press with ssDouble, release.
        if (ControlStyle.Contains(csClickEvents))
            DblClick();
        return MouseDown(mbLeft, shift + TShiftState{ssDouble}, x, y);
    case WM_LBUTTONUP: {
        // The flag is read before it is cleared, and cleared before MouseUp, so handlers see the
        // button as released. Click needs both a press that began here and a release inside the
        // client area: on a 75 by 25 control, a release at (80, 10) gives MouseUp only.
        bool clicked = ControlState.Contains(csClicked);
        ControlState.Exclude(csClicked).Exclude(csLButtonDown);
        MouseUp(mbLeft, shift, x, y);
        if (clicked && PtInRect(ClientRect(), Point(x, y)))
            Click();
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return MouseDown(mbRight, shift, x, y);
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        if (popupMenu_ != nullptr && popupMenu_->AutoPopup()) {
            // Mouse positions are relative to the client area, while the menu is placed in screen
            // coordinates.
            TPoint at = ClientToScreen(Point(x, y));
            popupMenu_->Popup(at.X, at.Y);
        }
        return;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return MouseDown(mbMiddle, shift, x, y);
    case WM_MBUTTONUP:
        return MouseUp(mbMiddle, shift, x, y);
    default:
        return;
    }
}

TCanvas* TControl::Canvas() {
    // Created on first use, so a control that is never painted or measured carries no canvas.
    if (canvas_ == nullptr)
        canvas_ = std::make_unique<TCanvas>();
    return canvas_.get();
}

void TControl::PaintTo(TBitmap& picture, int x, int y) {
    PaintTree(picture, x, y, Rect(0, 0, picture.Width(), picture.Height()));
}

// Paints the control's frame and client area, clipped to clip (picture coordinates), then the
// visible children of a windowed control, the non-windowed ones first.
void TControl::PaintTree(TBitmap& picture, int x, int y, const TRect& clip) {
    TRect visible;
    // A control wholly outside the clip ends the walk here, together with its children.
    if (!IntersectRect(visible, clip, Bounds(x, y, width_, height_)))
        return;
    TCanvas* canvas = Canvas();
    canvas->SetTarget(&picture);
    canvas->SetOrigin(Point(x, y));
    TRect local = visible;
    // The clip is given relative to the canvas origin. For a control at x = -10 on the picture, a
    // visible left edge of 0 becomes 10.
    OffsetRect(local, -x, -y);
    canvas->SetClipRect(local);
    PaintNonClient(*canvas);

    TRect area = ClientArea();
    // Must be computed before area is shifted below, or x and y would be counted twice.
    TPoint origin{x + area.Left, y + area.Top};
    TRect clientClip;
    OffsetRect(area, x, y);
    bool clientVisible = IntersectRect(clientClip, visible, area);
    if (clientVisible) {
        // Moves canvas (0, 0) from the corner of the bounds to the corner of the client area, so
        // Paint can draw in client coordinates whatever the frame's size.
        canvas->SetOrigin(origin);
        local = clientClip;
        OffsetRect(local, -origin.X, -origin.Y);
        canvas->SetClipRect(local);
        // The canvas is kept between paintings and Paint may change its tools, so font, brush and
        // pen are set afresh each time.
        canvas->Font()->Assign(*font_);
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas->Brush()->SetColor(color_);
        canvas->Pen()->SetColor(clBlack);
        Paint();
    }
    // The canvas outlives the picture, so it must not keep pointing at it.
    canvas->SetTarget(nullptr);
    auto* windowed = dynamic_cast<TWinControl*>(this);
    if (windowed == nullptr || !clientVisible)
        return;
    // Later controls in the list are drawn over earlier ones. The parent's visible client area is
    // their clip, so a child cannot paint over the frame, and a hidden child hides everything
    // below it.
    for (int i = 0; i < windowed->ControlCount(); ++i) {
        TControl* child = windowed->Controls(i);
        if (child->visible_)
            child->PaintTree(picture, origin.X + child->left_, origin.Y + child->top_, clientClip);
    }
}

TCustomForm* GetParentForm(const TControl* control) {
    if (control == nullptr)
        return nullptr;
    // Only the topmost control is tested, so a form placed inside another control is passed over.
    // A parentless form gives itself.
    while (control->Parent() != nullptr)
        control = control->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

bool IsAccel(char key, const AnsiString& caption) {
    // Steps by whole characters, so a trailing byte of a multi-byte character is not mistaken for
    // "&". In "A&&B&C" the pair at 1 and 2 is skipped, and the "&" at 4 makes C the accelerator.
    // An "&" at the very end marks nothing.
    for (size_t i = 0; i < caption.size(); i += CharLengthAt(caption, i)) {
        if (caption[i] != '&' || i + 1 >= caption.size())
            continue;
        ++i; // the character after "&"; "&&" is a literal "&"
        if (caption[i] == '&')
            continue;
        // The first marked character decides, and later marks are not looked at. A multi-byte
        // character never matches, since key is a single byte.
        return CharLengthAt(caption, i) == 1 &&
               UpperCase(AnsiString(1, caption[i])) == UpperCase(AnsiString(1, key));
    }
    return false;
}
