// TCustomControl: a windowed control that paints itself on its canvas.
#pragma once

#include "platform/vcl/WinControl.h"

// Descendants override Paint (drawing on Canvas()), Click, KeyPress and the window procedure
// (for CM_DIALOGCHAR, CM_ENABLEDCHANGED, CM_FONTCHANGED, CM_TEXTCHANGED, CM_CTL3DCHANGED,
// CM_SYSCOLORCHANGE, WM_SETFOCUS, WM_KILLFOCUS ...), and set ControlStyle.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
