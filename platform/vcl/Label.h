// TLabel: a caption on its parent, sized to its text while AutoSize is on.
#pragma once

#include "platform/vcl/GraphicControl.h"

class TWinControl;

enum TTextLayout { tlTop, tlCenter, tlBottom };
const TEnumInfo& EnumTypeInfo(TTextLayout);

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // While on, the label takes the size of its caption in its font (keeping its right edge
    // for taRightJustify), whenever caption, font or AutoSize change.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool show);
    // The control that its accelerator focuses.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;
    void FontChanged() override;
    void TextChanged() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    // The draw flags of the caption.
    unsigned TextFlags() const;

private:
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TTextLayout layout_ = tlTop;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};
