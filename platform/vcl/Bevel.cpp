// TBevel: a sunken or raised box, frame or line.
#include "platform/vcl/Bevel.h"

#include "platform/vcl/ControlProperties.h"
#include "platform/vcl/Frame3D.h"

// Draws a two-colour line, box or frame and registers the control's properties by name. The
// setters store a new shape or style and invalidate only when the value differs. Paint then turns
// the style into a first and a second colour, and the shape decides where each goes, so swapping
// the two colours is all that separates raised from lowered. The enum names are listed in the
// order in which the header declares the values.
const TEnumInfo& EnumTypeInfo(TBevelStyle) {
    static const TEnumInfo info("TBevelStyle", {"bsLowered", "bsRaised"});
    return info;
}

const TEnumInfo& EnumTypeInfo(TBevelShape) {
    static const TEnumInfo info("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine",
                                                "bsLeftLine", "bsRightLine", "bsSpacer"});
    return info;
}

const TClassInfo& TBevel::StaticClassInfo() {
    static const TClassInfo info =
        TPublished<TBevel, TGraphicControl>("TBevel")
            .Property("Align", &TBevel::Align, &TBevel::SetAlign)
            .Default(alNone)
            .Property("ParentShowHint", &TBevel::ParentShowHint, &TBevel::SetParentShowHint)
            .Default(true)
            .Property("Shape", &TBevel::Shape, &TBevel::SetShape)
            .Default(bsBox)
            .Property("ShowHint", &TBevel::ShowHint, &TBevel::SetShowHint)
            .StoredWhen(&TBevel::IsShowHintStored)
            .Property("Style", &TBevel::Style, &TBevel::SetStyle)
            .Default(bsLowered)
            .Property("Visible", &TBevel::Visible, &TBevel::SetVisible)
            .Default(true);
    return info;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    ControlStyle = ControlStyle + TControlStyle{csReplicatable};
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape shape) {
    if (shape == shape_)
        return;
    shape_ = shape;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
    if (style == style_)
        return;
    style_ = style;
    Invalidate();
}

// Lowered: the shadow line above or left of the highlight line; raised: the other way round.
void TBevel::Paint() {
    TCanvas* canvas = Canvas();
    TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    int w = Width();
    int h = Height();
    // LineTo leaves out its end point, so callers pass w or h as the end: a line from 0 to w
    // colours the pixels 0 to w - 1.
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        canvas->Pen()->SetColor(color);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    switch (shape_) {
    case bsBox: {
        TRect rect = ClientRect();
        return Frame3D(*canvas, rect, first, second, 1);
    }
    case bsFrame: {
        // The two frames are one pixel apart: at 50 by 50, outer spans 0 to 49 and inner 1 to 50.
        // Outer is drawn last, so its colour wins where they cross.
        TRect outer = Rect(0, 0, w - 1, h - 1);
        TRect inner = Rect(1, 1, w, h);
        Frame3D(*canvas, inner, second, second, 1);
        return Frame3D(*canvas, outer, first, first, 1);
    }
    case bsTopLine:
        line(first, 0, 0, w, 0);
        return line(second, 0, 1, w, 1);
    case bsBottomLine:
        // The pair fills the last two rows: with h = 50 these are rows 48 and 49.
        line(first, 0, h - 2, w, h - 2);
        return line(second, 0, h - 1, w, h - 1);
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        return line(second, 1, 0, 1, h);
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        return line(second, w - 1, 0, w - 1, h);
    case bsSpacer:
        return;
    }
}
