// TGroupBox: a frame with a caption around a group of controls.
#pragma once

#include "platform/vcl/CustomControl.h"

// The custom class does the painting and the accelerator handling, while TGroupBox adds just its
// own class description; ClassInfo is virtual, so a call through a base reference yields the
// description of the actual class.
class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
};

class TGroupBox : public TCustomGroupBox {
public:
    explicit TGroupBox(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
