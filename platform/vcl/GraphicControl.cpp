// TGraphicControl: a control without a window that paints itself on its parent.
#include "platform/vcl/GraphicControl.h"

#include "platform/classes/ClassBuilder.h"

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info = TPublished<TGraphicControl, TControl>("TGraphicControl");
    return info;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}
