// TF2Button: a glyph button bound to an edit control, beside which it places itself, and which
// asks its form for a lookup window when clicked.
#pragma once

#include "platform/vcl/Control.h"
#include "ui/GSpdBtn.h"

#include <cstdint>

class TWinControl;

// A new button is flat and shows glyph 8. Two buttons on one parent may not serve the same
// control: the second binding is refused with a message box. While the form is designed, the button
// follows the moves and size changes of its control through a hook on the control's window
// procedure; at run time it places itself only when F2Control, AutoAlign or Gap is set.
class TF2Button : public TGSpeedButton {
public:
    explicit TF2Button(TComponent* owner);
    ~TF2Button() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TWinControl* F2Control() const { return f2Control_; }
    void SetF2Control(TWinControl* control);
    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool autoAlign);
    // Pixels between the control's right edge and the button.
    uint8_t Gap() const { return gap_; }
    void SetGap(uint8_t gap);

    // OnClick; then, for an enabled control, focuses it and sends WM_OPENWIN for it to the form
    // that owns it.
    void Click() override;

protected:
    // The bound control is forgotten when it is freed.
    void Notification(TComponent* component, TOperation operation) override;

private:
    // False, with a message box for every other button that serves control, when a button on
    // the same parent already serves it.
    bool CheckUnique(TWinControl* control) const;
    // Square, as high as the control, Gap pixels to its right.
    void AlignToControl();
    void HookControl();
    void UnhookControl();
    void HookWndProc(TMessage& message);

    TWinControl* f2Control_ = nullptr;
    bool autoAlign_ = true;
    uint8_t gap_ = 2;
    // While the design-time hook is in place: the control's previous window procedure and the
    // one put in its place.
    TWndMethod previousWndProc_;
    TWndMethod hookWndProc_;
};
