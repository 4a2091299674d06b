// TGraphicControl: a control without a window that paints itself on its parent.
#pragma once

#include "platform/vcl/Control.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
