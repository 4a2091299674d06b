// TScreen: the screen's size, its fonts, its forms and the active form.
#include "platform/vcl/Screen.h"

#include "platform/vcl/Form.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TFont> SystemFont() {
    auto font = std::make_unique<TFont>();
    font->SetName(Ansi("宋体"));
    font->SetHeight(-12);
    return font;
}

} // namespace

TScreen::TScreen(TComponent* owner)
    : TComponent(owner), iconFont_(SystemFont()), hintFont_(SystemFont()), menuFont_(SystemFont()) {
}

TScreen::~TScreen() = default;

TWinControl* TScreen::ActiveControl() const {
    return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (activeForm_ == form)
        activeForm_ = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form) {
    if (form == activeForm_)
        return;
    TCustomForm* previous = activeForm_;
    activeForm_ = form;
    if (previous != nullptr && previous->OnDeactivate)
        previous->OnDeactivate(previous);
    if (form != nullptr && form->OnActivate)
        form->OnActivate(form);
}

namespace {

// Owns the screen while the library that carries the toolkit is loaded, so that unloading the
// library frees it. Forms may still be freed during exit, after it: the pointer is cleared first,
// and such a form finds no screen to leave.
struct TScreenHolder {
    std::unique_ptr<TScreen> Owned = std::make_unique<TScreen>(nullptr);
    ~TScreenHolder();
} screenHolder;

} // namespace

TScreen* Screen = screenHolder.Owned.get();

TScreenHolder::~TScreenHolder() {
    Screen = nullptr;
}
