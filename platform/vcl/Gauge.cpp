// TGauge: a progress indicator between MinValue and MaxValue, with its percentage as text.
#include "platform/vcl/Gauge.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Keeps a range, a position in it and a few look settings, and paints them as a filled bar with a
// percentage. The setters store a value and invalidate the control; Paint later derives everything
// from the stored fields through PercentDone, so nothing computed is cached. The range setters
// also pull the position along to keep it inside. Their order checks are relaxed during loading,
// when the limits arrive one by one. The published property table connects the same getters and
// setters to form descriptions.
const TEnumInfo& EnumTypeInfo(TGaugeKind) {
    static const TEnumInfo info(
        "TGaugeKind", {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});
    return info;
}

const TClassInfo& TGauge::StaticClassInfo() {
    // Each Default has to match the initial value of its field in the header: the form writer
    // leaves out a value equal to Default, so a mismatch would lose that value on the next read.
    // Progress has no Default and is written even at 0.
    static const TClassInfo info =
        TPublished<TGauge, TGraphicControl>("TGauge")
            .Property("Align", &TGauge::Align, &TGauge::SetAlign)
            .Default(alNone)
            .Property("BackColor", &TGauge::BackColor, &TGauge::SetBackColor)
            .TypeName("TColor")
            .Idents(ColorIdents())
            .Default(clWhite)
            .Property("BorderStyle", &TGauge::BorderStyle, &TGauge::SetBorderStyle)
            .TypeName("TBorderStyle")
            .Default(bsSingle)
            .With(PublishLook)
            .With(PublishDrag)
            .Property("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor)
            .TypeName("TColor")
            .Idents(ColorIdents())
            .Default(clBlack)
            .Property("Kind", &TGauge::Kind, &TGauge::SetKind)
            .Default(gkHorizontalBar)
            .Property("MinValue", &TGauge::MinValue, &TGauge::SetMinValue)
            .Default(0)
            .Property("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue)
            .Default(100)
            .Property("Progress", &TGauge::Progress, &TGauge::SetProgress)
            .Property("ShowText", &TGauge::ShowText, &TGauge::SetShowText)
            .Default(true)
            .With(PublishMouseEvents);
    return info;
}

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) {
    // csOpaque fits because Paint covers the whole client area, so nothing behind the gauge needs
    // to show through.
    ControlStyle.Include(csFramed).Include(csOpaque);
    SetBounds(0, 0, 100, 100);
}

void TGauge::SetKind(TGaugeKind kind) {
    kind_ = kind;
    Invalidate();
}

void TGauge::SetMinValue(int value) {
    if (value == minValue_)
        return;
    // During loading the limits may cross for a while: MinValue 200 can be read while MaxValue is
    // still 100, before a MaxValue of 300 follows.
    if (value > maxValue_ && !HasState(csLoading))
        throw EInvalidOperation("Value must be between " + IntToStr(INT32_MIN) + " and " +
                                IntToStr(static_cast<int64_t>(maxValue_) - 1));
    minValue_ = value;
    // Raising the minimum above the position drags the position up with it; lowering the minimum
    // leaves it alone.
    progress_ = std::max(progress_, value);
    Invalidate();
}

void TGauge::SetMaxValue(int value) {
    if (value == maxValue_)
        return;
    if (value < minValue_ && !HasState(csLoading))
        throw EInvalidOperation("Value must be between " +
                                IntToStr(static_cast<int64_t>(minValue_) + 1) + " and " +
                                IntToStr(INT32_MAX));
    maxValue_ = value;
    // Mirrors SetMinValue: a maximum below the position pulls the position down to it, for example
    // from 80 to 50 when the maximum becomes 50.
    progress_ = std::min(progress_, value);
    Invalidate();
}

void TGauge::SetProgress(int value) {
    // std::clamp needs a lower bound no greater than the upper one. The inner max guarantees that
    // even while loading has the limits crossed; with 200 and 100, every value becomes 200.
    value = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    if (value == progress_)
        return;
    progress_ = value;
    Invalidate();
}

int TGauge::PercentDone() const {
    // Worked out in 64 bits, because both the span of two int limits and the product with 100 can
    // exceed an int. From 50 to 250, a position of 100 gives 50 * 100 / 200 = 25. The division
    // truncates, so 2 out of 3 gives 66.
    int64_t range = static_cast<int64_t>(maxValue_) - minValue_;
    if (range == 0)
        return 0;
    return static_cast<int>((static_cast<int64_t>(progress_) - minValue_) * 100 / range);
}

void TGauge::SetForeColor(TColor color) {
    foreColor_ = color;
    Invalidate();
}

void TGauge::SetBackColor(TColor color) {
    backColor_ = color;
    Invalidate();
}

void TGauge::SetShowText(bool show) {
    showText_ = show;
    Invalidate();
}

void TGauge::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

// Background, the bar for the part done, and the percentage centred on top: in the font colour
// outside the bar and in the background colour over it.
void TGauge::Paint() {
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (borderStyle_ == bsSingle)
        Frame3D(*canvas, rect, clBlack, clBlack, 1);
    canvas->Brush()->SetColor(backColor_);
    canvas->FillRect(rect);
    // The horizontal bar grows from the left edge and the vertical one up from the bottom. Inside
    // the frame of a 100-pixel gauge, 98 pixels remain, so 25 percent fills 98 * 25 / 100 = 24.
    // For gkText the bar has no width.
    TRect bar = rect;
    if (kind_ == gkHorizontalBar)
        bar.Right = rect.Left + rect.Width() * PercentDone() / 100;
    else if (kind_ == gkVerticalBar)
        bar.Top = rect.Bottom - rect.Height() * PercentDone() / 100;
    else
        bar = Rect(rect.Left, rect.Top, rect.Left, rect.Bottom);
    canvas->Brush()->SetColor(foreColor_);
    canvas->FillRect(bar);
    if (!showText_)
        return;
    AnsiString text = IntToStr(PercentDone()) + "%";
    // A clear brush keeps the text from painting a background box over the bar.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect textRect = rect;
    canvas->DrawText(text, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    // The second pass draws the same text in the same place, clipped to the bar, so a digit
    // crossing the bar's edge changes colour partway through. The clip is also cut to the existing
    // one to avoid drawing outside it, and an empty result means there is nothing to recolour.
    TRect clip;
    if (!IntersectRect(clip, bar, canvas->ClipRect()))
        return;
    TRect saved = canvas->ClipRect();
    canvas->SetClipRect(clip);
    canvas->Font()->SetColor(backColor_);
    textRect = rect;
    canvas->DrawText(text, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    // The caller's clip has to come back, or later drawing on this canvas would stay confined to
    // the bar.
    canvas->SetClipRect(saved);
}
