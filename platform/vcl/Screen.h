// TScreen: the screen's size, its fonts, its forms and the active form.
#pragma once

#include "platform/classes/Component.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <vector>

class TCustomForm;
class TWinControl;

// The one screen of the process (Screen): 1024 x 768 pixels at 96 pixels per inch.
class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    int Width() const { return 1024; }
    int Height() const { return 768; }
    int PixelsPerInch() const { return 96; }

    // The fonts of icon titles, hints and menus.
    TFont* IconFont() const { return iconFont_.get(); }
    TFont* HintFont() const { return hintFont_.get(); }
    TFont* MenuFont() const { return menuFont_.get(); }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    TCustomForm* Forms(int index) const { return forms_.at(static_cast<size_t>(index)); }
    // The form that has the focus, and its active control.
    TCustomForm* ActiveForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);
    void SetActiveForm(TCustomForm* form);

    std::unique_ptr<TFont> iconFont_;
    std::unique_ptr<TFont> hintFont_;
    std::unique_ptr<TFont> menuFont_;
    std::vector<TCustomForm*> forms_;
    TCustomForm* activeForm_ = nullptr;
};

extern TScreen* Screen;
