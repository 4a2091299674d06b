// TScreen: the screen's size, its fonts, its forms and the active form.
#include "platform/vcl/Screen.h"

#include "platform/vcl/Form.h"

#include <algorithm>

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

// The screen lives as long as the process: forms may still be freed during exit, so it is
// never destroyed.
TScreen* Screen = new TScreen(nullptr);
