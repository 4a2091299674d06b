// TPanel: a container with an outer and an inner bevel and a centred caption.
#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/vcl/Form.h"

// Declares a bevelled container in two layers. TCustomPanel holds the alignment, the two bevel
// kinds, the widths and the border style, with inline getters and out-of-line setters, and
// overrides Paint and TextChanged. TPanel adds no state, just class information of its own. The
// field initialisers describe a centred caption inside a raised outer bevel of width 1, with no
// inner bevel and no border.
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
const TEnumInfo& EnumTypeInfo(TPanelBevel);

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel bevel);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void Paint() override;
    void TextChanged() override;

private:
    TAlignment alignment_ = taCenter;
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    // Without this override a TPanel would report the class information of TCustomPanel, whose
    // ClassInfo is tied to its own StaticClassInfo.
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
