// TGauge: a progress indicator between MinValue and MaxValue, with its percentage as text.
#pragma once

#include "platform/vcl/Form.h"
#include "platform/vcl/GraphicControl.h"

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
const TEnumInfo& EnumTypeInfo(TGaugeKind);

class TGauge : public TGraphicControl {
public:
    explicit TGauge(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TGaugeKind Kind() const { return kind_; }
    void SetKind(TGaugeKind kind);
    // A minimum above the maximum (or a maximum below the minimum) raises EInvalidOperation,
    // except while the gauge is being read; Progress stays within the two.
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    int Progress() const { return progress_; }
    void SetProgress(int value);
    void AddProgress(int value) { SetProgress(progress_ + value); }
    // (Progress - MinValue) * 100 div (MaxValue - MinValue); 0 for an empty range.
    int PercentDone() const;
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor color);
    bool ShowText() const { return showText_; }
    void SetShowText(bool show);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void Paint() override;

private:
    TGaugeKind kind_ = gkHorizontalBar;
    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    bool showText_ = true;
    TBorderStyle borderStyle_ = bsSingle;
};
