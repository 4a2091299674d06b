// TF2Button: a glyph button bound to an edit control, beside which it places itself, and which
// asks its form for a lookup window when clicked.
#include "ui/F2Button.h"

#include "platform/classes/ClassBuilder.h"
#include "platform/os/MessageBox.h"
#include "platform/vcl/WinControl.h"
#include "ui/OpenWin.h"

const TClassInfo& TF2Button::StaticClassInfo() {
    using C = TF2Button;
    static const TClassInfo info = TPublished<C, TGSpeedButton>("TF2Button")
                                       .Property("F2Control", &C::F2Control, &C::SetF2Control)
                                       .Property("AutoAlign", &C::AutoAlign, &C::SetAutoAlign)
                                       .Property("Gap", &C::Gap, &C::SetGap);
    return info;
}

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
    SetFlat(true);
    SetGlyphIndex(8);
}

TF2Button::~TF2Button() {
    UnhookControl();
    if (f2Control_ != nullptr)
        f2Control_->RemoveFreeNotification(this);
}

void TF2Button::SetF2Control(TWinControl* control) {
    if (control != nullptr && !CheckUnique(control))
        return;
    UnhookControl();
    if (f2Control_ != nullptr)
        f2Control_->RemoveFreeNotification(this);
    f2Control_ = control;
    if (control == nullptr)
        return;
    control->FreeNotification(this);
    HookControl();
    AlignToControl();
}

void TF2Button::SetAutoAlign(bool autoAlign) {
    autoAlign_ = autoAlign;
    UnhookControl();
    HookControl();
    AlignToControl();
}

void TF2Button::SetGap(uint8_t gap) {
    if (gap == gap_)
        return;
    gap_ = gap;
    AlignToControl();
}

void TF2Button::Click() {
    TGSpeedButton::Click();
    if (f2Control_ == nullptr || !f2Control_->Enabled())
        return;
    if (f2Control_->CanFocus())
        f2Control_->SetFocus();
    if (f2Control_->Focused())
        SendOpenWin(f2Control_->Owner(), f2Control_);
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
    TGSpeedButton::Notification(component, operation);
    if (operation != TOperation::opRemove || component != f2Control_)
        return;
    // The control may be past its own destructors here: its window procedure is not touched.
    previousWndProc_ = nullptr;
    hookWndProc_ = nullptr;
    f2Control_ = nullptr;
}

bool TF2Button::CheckUnique(TWinControl* control) const {
    if (Parent() == nullptr)
        return true;
    bool unique = true;
    for (TComponent* component : Parent()->ComponentList()) {
        auto* button = dynamic_cast<TF2Button*>(component);
        if (button == nullptr || button->f2Control_ != control)
            continue;
        if (button != this)
            ShowMessageBox(Ansi("不能同时有两个 F2Button 指到同一个 Edit."), "Error",
                           MB_OK | MB_ICONERROR);
        unique = false;
    }
    return unique;
}

void TF2Button::AlignToControl() {
    if (f2Control_ == nullptr || !autoAlign_)
        return;
    int size = f2Control_->Height();
    SetBounds(f2Control_->Left() + f2Control_->Width() + gap_, f2Control_->Top(), size, size);
}

void TF2Button::HookControl() {
    if (!HasState(csDesigning) || f2Control_ == nullptr)
        return;
    previousWndProc_ = f2Control_->WindowProc;
    hookWndProc_ = [this](TMessage& message) { HookWndProc(message); };
    f2Control_->WindowProc = hookWndProc_;
}

// Only a hook that is in place is taken out (there is none at run time); the control's own
// procedure then comes back.
void TF2Button::UnhookControl() {
    if (!hookWndProc_)
        return;
    if (f2Control_ != nullptr && previousWndProc_)
        f2Control_->WindowProc = previousWndProc_;
    previousWndProc_ = nullptr;
    hookWndProc_ = nullptr;
}

void TF2Button::HookWndProc(TMessage& message) {
    // A copy: the control's WM_DESTROY takes the hook out while this call still runs.
    TWndMethod previous = previousWndProc_;
    previous(message);
    switch (message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
        return AlignToControl();
    case WM_DESTROY:
        return UnhookControl();
    default:
        return;
    }
}
