// TBevel: a sunken or raised box, frame or line.
#pragma once

#include "platform/vcl/GraphicControl.h"

// Declares the bevel control and its two enums, with shape and style held as plain fields that the
// setters change and Paint reads.
enum TBevelStyle { bsLowered, bsRaised };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
const TEnumInfo& EnumTypeInfo(TBevelStyle);
const TEnumInfo& EnumTypeInfo(TBevelShape);

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle style);

protected:
    void Paint() override;

private:
    // Both initial values equal the defaults given in StaticClassInfo, and have to change together
    // with them.
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};
