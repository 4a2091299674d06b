// TWinControl: a control with a window: children, focus, keyboard, tab order, Ctl3D.
#include "platform/vcl/WinControl.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

#include <algorithm>
#include <climits>

namespace {

// Keeps a control's children in two z-order lists, non-windowed and windowed, plus a separate tab
// order for the windowed ones, and drives the window, layout, focus and key handling that depend
// on them. Messages enter through WndProc, which hands keys to the form first when that applies
// and turns the change messages into virtual calls that pass on to the children. The window is
// only the flag handleAllocated_: parents get theirs before their children, and size and move
// messages are sent only while it is set. InsertControl and RemoveControl keep parent_, the lists
// and the tab order in step.
template <class T>
void EraseFrom(std::vector<T*>& list, const void* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Alt is bit 29 of a key message's LParam.
TShiftState ShiftStateOfKey(LPARAM keyData) {
    return (keyData & (LPARAM(1) << 29)) != 0 ? TShiftState{ssAlt} : TShiftState{};
}

// The windowed descendants of control in tab order, each followed by its own.
void CollectTabOrder(const TWinControl* control, std::vector<TWinControl*>& list) {
    for (TWinControl* child : control->TabList()) {
        // Pre-order: with children A and B, and A holding A1 and A2, the list becomes A, A1, A2,
        // B.
        list.push_back(child);
        CollectTabOrder(child, list);
    }
}

} // namespace

// The bits are tested independently, so MK_SHIFT | MK_LBUTTON (4 + 1 = 5) gives both ssShift and
// ssLeft. A mouse message's WParam has no bit for Alt, so ssAlt is not set here.
TShiftState ShiftStateOfMouse(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift.Include(ssShift);
    if (keys & MK_CONTROL)
        shift.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        shift.Include(ssMiddle);
    return shift;
}

const TClassInfo& TWinControl::StaticClassInfo() {
    static const TClassInfo info = TPublished<TWinControl, TControl>("TWinControl");
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Leaves the parent here: past this destructor the control no longer is a TWinControl.
    if (Parent() != nullptr)
        Parent()->RemoveControl(this);
    if (TCustomForm* form = ParentForm(); form != nullptr && form != this)
        form->DefocusControl(this, true);
    // A control without a parent still has its window here; for one that RemoveControl just took
    // out, this does nothing. The derived parts are already destroyed, so their WndProc overrides
    // do not see this WM_DESTROY.
    DestroyHandle();
    DestroyChildren();
}

// Clears handleAllocated_, so the DestroyHandle call in the destructor then sends no second
// WM_DESTROY.
void TWinControl::DoDestroy() {
    TControl::DoDestroy();
    DestroyHandle();
}

// Children are freed with their parent (their owners hear of it), last first.
void TWinControl::DestroyChildren() {
    while (ControlCount() > 0) {
        TControl* child = ChildAt(ControlCount() - 1);
        // Taking the child out first makes the loop end and leaves the child without a parent, so
        // its destructor does not call back into this list.
        RemoveControl(child);
        TComponentDeleter()(child);
    }
}

// Insertion, removal and reordering all choose the list here, by the control's dynamic type.
// ChildAt relies on that split.
std::vector<TControl*>& TWinControl::ListOf(const TControl* control) {
    return dynamic_cast<const TWinControl*>(control) != nullptr ? winControls_ : controls_;
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount())
        throw EListError("Control index out of bounds (" + IntToStr(index) + ")");
    return ChildAt(index);
}

// Indexes run through controls_ and then on into winControls_: with two non-windowed and three
// windowed children, index 3 is winControls_[3 - 2], the second windowed one. There is no bounds
// check; Controls does that for callers from outside.
TControl* TWinControl::ChildAt(int index) const noexcept {
    size_t i = static_cast<size_t>(index);
    return i < controls_.size() ? controls_[i] : winControls_[i - controls_.size()];
}

// Walks up from control, so a control contains itself, and null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (; control != nullptr; control = control->Parent())
        if (control == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    // Must come before the messages below: their handlers read the parent's settings through
    // Parent(), and ParentCtl3DChanged does nothing without one.
    control->parent_ = this;
    ListOf(control).push_back(control);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed != nullptr)
        tabList_.push_back(windowed);
    control->Perform(CM_PARENTCOLORCHANGED);
    control->Perform(CM_PARENTFONTCHANGED);
    control->Perform(CM_PARENTSHOWHINTCHANGED);
    if (windowed != nullptr) {
        windowed->Perform(CM_PARENTCTL3DCHANGED);
        // A child added to a control that has a window gets its own at once, except while it is
        // being loaded.
        if (handleAllocated_ && !windowed->HasState(csLoading))
            windowed->HandleNeeded();
    }
    if (control->Align() != alNone)
        AlignControls();
    Invalidate();
}

// Does nothing for a control that is not a child of this one. The focus is given up and the window
// destroyed while parent_ is still set, since the form is found through the parents; the lists and
// parent_ change only afterwards.
void TWinControl::RemoveControl(TControl* control) {
    if (control->parent_ != this)
        return;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (TCustomForm* form = ParentForm())
            form->DefocusControl(windowed, true);
        windowed->DestroyHandle();
        EraseFrom(tabList_, windowed);
    }
    EraseFrom(ListOf(control), control);
    control->parent_ = nullptr;
    if (control->Align() != alNone)
        AlignControls();
    Invalidate();
}

// Front is the end of the list, as children are kept back to front. A control moves only within
// its own group, so a non-windowed one stays below the windowed ones; the tab order is unaffected.
void TWinControl::MoveInList(TControl* control, bool toFront) {
    std::vector<TControl*>& list = ListOf(control);
    EraseFrom(list, control);
    if (toFront)
        list.push_back(control);
    else
        list.insert(list.begin(), control);
    Invalidate();
}

// Walks the live lists by index, so proc must not free the child, which is still used after the
// call, and a removal makes the walk skip a control. NotifyChildren collects the children first
// for such cases.
void TWinControl::ForEachControl(const std::function<void(TControl*)>& proc, bool recursive) const {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = ChildAt(i);
        proc(child);
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (recursive && windowed != nullptr)
            windowed->ForEachControl(proc, true);
    }
}

void TWinControl::HandleNeeded() {
    if (handleAllocated_)
        return;
    // The parent creates the windows of all its windowed children, this one included, so the call
    // ends here instead of going on.
    if (Parent() != nullptr && !Parent()->handleAllocated_)
        return Parent()->HandleNeeded();
    // Set before the messages, so a handler that calls HandleNeeded again returns at once.
    handleAllocated_ = true;
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    Perform(WM_MOVE, 0, MakeLParam(Left(), Top()));
    // A copy, because the handlers run by HandleNeeded may change the child list.
    std::vector<TControl*> children = winControls_;
    for (TControl* child : children)
        static_cast<TWinControl*>(child)->HandleNeeded();
}

void TWinControl::DestroyHandle() {
    if (!handleAllocated_)
        return;
    // Sent while handleAllocated_ is still true, so handlers still find the window; the children's
    // windows go after the parent's.
    Perform(WM_DESTROY);
    handleAllocated_ = false;
    for (TControl* child : winControls_)
        static_cast<TWinControl*>(child)->DestroyHandle();
}

bool TWinControl::Showing() const {
    if (!Visible() || !handleAllocated_)
        return false;
    return Parent() == nullptr || Parent()->Showing();
}

// The children are laid out even without a window; only the messages need one. When both changed,
// WM_MOVE goes before WM_SIZE, the reverse of HandleNeeded.
void TWinControl::BoundsChanged(bool moved, bool resized) {
    if (resized)
        AlignControls();
    if (!handleAllocated_)
        return;
    if (moved)
        Perform(WM_MOVE, 0, MakeLParam(Left(), Top()));
    if (resized)
        Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
}

void TWinControl::AlignControls() {
    // Placing children can lead back here, for instance through a handler that resizes this
    // control; the nested call returns and leaves the layout to the outer one.
    if (aligning_)
        return;
    aligning_ = true;
    TRect rest = ClientRect();
    // Each placed child takes its strip off rest. With rest (0, 0, 100, 80), an alTop child 20
    // high gets the full width and leaves (0, 20, 100, 80); an alLeft child 30 wide is then 60
    // high, and alClient gets (30, 20, 100, 80).
    auto place = [&](TAlign align) {
        ForEachControl([&](TControl* child) {
            if (child->Align() != align || !child->Visible())
                return;
            switch (align) {
            case alTop:
                child->SetBounds(rest.Left, rest.Top, rest.Width(), child->Height());
                // Reads the height after SetBounds, so rest shrinks by what the child really took.
                rest.Top += child->Height();
                break;
            case alBottom:
                child->SetBounds(rest.Left, rest.Bottom - child->Height(), rest.Width(),
                                 child->Height());
                rest.Bottom -= child->Height();
                break;
            case alLeft:
                child->SetBounds(rest.Left, rest.Top, child->Width(), rest.Height());
                rest.Left += child->Width();
                break;
            case alRight:
                child->SetBounds(rest.Right - child->Width(), rest.Top, child->Width(),
                                 rest.Height());
                rest.Right -= child->Width();
                break;
            case alClient:
                child->SetBoundsRect(rest);
                break;
            case alNone:
                break;
            }
        });
    };
    // This order gives the top and bottom strips the full width and the sides only the height
    // between them. alClient comes last to take what is left and does not reduce rest, so several
    // such children overlap.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
        place(align);
    aligning_ = false;
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return false;
    // Stops before the form, whose own Visible and Enabled are not tested here. The walk relies on
    // the form being this control or one of its parents.
    for (const TControl* control = this; control != form; control = control->Parent())
        if (!control->Visible() || !control->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->FocusControl(this);
}

bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(this);
    return form != nullptr && Screen->ActiveForm() == form && form->ActiveControl() == this;
}

// With a parent, the actual position in its tab list counts; tabOrder_ is only the number last
// asked for.
int TWinControl::TabOrder() const {
    if (Parent() == nullptr)
        return tabOrder_;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// While the form is read, the order is remembered and applied once all children exist.
void TWinControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (Parent() == nullptr || HasState(csLoading))
        return;
    auto& list = Parent()->tabList_;
    // Taken out first, so order is the final position: moving A to 1 in A, B, C leaves B, C and
    // gives B, A, C. A negative order, or one past the end, puts the control last.
    EraseFrom(list, this);
    size_t position =
        std::clamp<size_t>(order < 0 ? list.size() : static_cast<size_t>(order), 0, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), this);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Negative orders sort last, and the stable sort keeps equal ones in the order of insertion:
    // orders 2, -1, 0 become 0, 2, -1.
    std::stable_sort(tabList_.begin(), tabList_.end(), [](TWinControl* a, TWinControl* b) {
        int orderA = a->tabOrder_ < 0 ? INT_MAX : a->tabOrder_;
        int orderB = b->tabOrder_ < 0 ? INT_MAX : b->tabOrder_;
        return orderA < orderB;
    });
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    CollectTabOrder(this, list);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), current);
    int count = static_cast<int>(list.size());
    // When current is not in the list, the start is chosen so that the first step lands on the
    // first control going forward or on the last one going back.
    int start =
        it == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index positive, as % of a negative number is negative in C++: one
        // step back from 0 in a list of 4 is -1 + 4 = 3.
        int index = ((start + (goForward ? step : -step)) % count + count) % count;
        TWinControl* next = list[static_cast<size_t>(index)];
        if (next == current)
            continue;
        if ((!checkTabStop || next->TabStop()) && (!checkParent || next->Parent() == this) &&
            next->CanFocus())
            return next;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // Without the tab stop check the search is limited to direct children; with it, controls at
    // any depth qualify.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SetCtl3D(bool ctl3D) {
    if (ctl3D == ctl3D_)
        return;
    ctl3D_ = ctl3D;
    // A value set directly ends following the parent; ParentCtl3DChanged turns the flag on again
    // after its own call.
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool parentCtl3D) {
    if (parentCtl3D == parentCtl3D_)
        return;
    parentCtl3D_ = parentCtl3D;
    if (parentCtl3D && Parent() != nullptr)
        Perform(CM_PARENTCTL3DCHANGED);
}

// Each child that follows its parent takes the new value and, if its own changes, tells its
// children in turn, so the change runs down the tree and stops at controls with their own setting.
void TWinControl::Ctl3DChanged() {
    Invalidate();
    NotifyChildren(CM_PARENTCTL3DCHANGED);
}

void TWinControl::ParentCtl3DChanged() {
    if (!parentCtl3D_ || Parent() == nullptr)
        return;
    SetCtl3D(Parent()->Ctl3D());
    parentCtl3D_ = true;
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    NotifyChildren(CM_PARENTFONTCHANGED);
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    NotifyChildren(CM_PARENTCOLORCHANGED);
}

void TWinControl::EnabledChanged() {
    TControl::EnabledChanged();
    TCustomForm* form = ParentForm();
    if (!Enabled() && form != nullptr && form != this)
        form->DefocusControl(this, false);
}

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
    TCustomForm* form = ParentForm();
    if (!Visible() && form != nullptr && form != this)
        form->DefocusControl(this, false);
}

void TWinControl::NotifyChildren(UINT msg) {
    std::vector<TControl*> children;
    // Collected first, so handlers that add or reorder children do not disturb the walk.
    ForEachControl([&](TControl* child) { children.push_back(child); });
    for (TControl* child : children)
        child->Perform(msg);
}

// All children get the same message object, so the first one to set a non-zero Result ends the
// round and its answer reaches the sender. Windowed children pass CM_DIALOGCHAR and
// CM_SYSCOLORCHANGE on to their own children from WndProc.
void TWinControl::Broadcast(TMessage& message) {
    for (int i = 0; i < ControlCount(); ++i) {
        ChildAt(i)->WindowProc(message);
        if (message.Result != 0)
            return;
    }
}

void TWinControl::DockDrop(TDragDockObject* source, int x, int y) {
    if (OnDockDrop)
        OnDockDrop(this, source, x, y);
}

void TWinControl::DoDockOver(TDragDockObject* source, int x, int y, TDragState state,
                             bool& accept) {
    if (OnDockOver)
        OnDockOver(this, source, x, y, state, accept);
}

void TWinControl::DoGetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos,
                                bool& canDock) {
    if (OnGetSiteInfo)
        OnGetSiteInfo(this, client, influenceRect, mousePos, canDock);
}

bool TWinControl::DoUnDock(TWinControl* newTarget, TControl* client) {
    // Without a handler, undocking is allowed.
    bool allow = true;
    if (OnUnDock)
        OnUnDock(this, client, newTarget, allow);
    return allow;
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc,
                              TComponent* root) const {
    ForEachControl([&](TControl* child) {
        if (child->Owner() == root)
            proc(child);
    });
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

// The form sees the key first when its KeyPreview is on; a handler that sets the key to 0 has
// taken it.
bool TWinControl::DoKeyDownMessage(TMessage& message) {
    TCustomForm* form = ParentForm();
    if (form != nullptr && form != this && form->KeyPreview &&
        static_cast<TWinControl*>(form)->DoKeyDownMessage(message))
        return true;
    // Read only after the form's turn, so a key that the form's handler replaced is the one this
    // control sees.
    auto key = static_cast<uint16_t>(message.WParam);
    KeyDown(key, ShiftStateOfKey(message.LParam));
    message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPressMessage(TMessage& message) {
    TCustomForm* form = ParentForm();
    if (form != nullptr && form != this && form->KeyPreview &&
        static_cast<TWinControl*>(form)->DoKeyPressMessage(message))
        return true;
    char key = static_cast<char>(message.WParam);
    KeyPress(key);
    // Through unsigned char, so that where char is signed a byte such as 0xE9 stays 233 instead of
    // becoming a huge WParam.
    message.WParam = static_cast<unsigned char>(key);
    return key == '\0';
}

bool TWinControl::DoKeyUpMessage(TMessage& message) {
    TCustomForm* form = ParentForm();
    if (form != nullptr && form != this && form->KeyPreview &&
        static_cast<TWinControl*>(form)->DoKeyUpMessage(message))
        return true;
    auto key = static_cast<uint16_t>(message.WParam);
    KeyUp(key, ShiftStateOfKey(message.LParam));
    message.WParam = key;
    return key == 0;
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!Enabled() || DoKeyDownMessage(message))
            return;
        // WParam holds the key as the handlers left it, so one that sets it to 0 or to another key
        // stops the move to the next control.
        if (message.WParam == VK_TAB)
            if (TCustomForm* form = ParentForm())
                form->SelectNext(this, !ShiftStateOfKey(message.LParam).Contains(ssShift), true);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (Enabled())
            DoKeyUpMessage(message);
        return;
    case WM_CHAR: {
        if (!Enabled())
            return;
        TCustomForm* form = ParentForm();
        // When a control on the form accepts the character as its accelerator, Result becomes 1
        // and OnKeyPress does not run. Controls whose WantsChars is true skip the question.
        if (!WantsChars() && form != nullptr &&
            form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) {
            message.Result = 1;
            return;
        }
        DoKeyPressMessage(message);
        return;
    }
    case WM_SYSCHAR:
        if (TCustomForm* form = ParentForm())
            message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
        return;
    case CM_DIALOGCHAR:
    case CM_SYSCOLORCHANGE:
        Broadcast(message);
        if (message.Msg == CM_SYSCOLORCHANGE)
            Invalidate();
        return;
    case CM_ENTER:
        return DoEnter();
    case CM_EXIT:
        return DoExit();
    case CM_CTL3DCHANGED:
        return Ctl3DChanged();
    case CM_PARENTCTL3DCHANGED:
        return ParentCtl3DChanged();
    case CM_SHOWHINTCHANGED:
        return NotifyChildren(CM_PARENTSHOWHINTCHANGED);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return Invalidate();
    default:
        TControl::WndProc(message);
    }
}
