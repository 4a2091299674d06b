// TCustomControl: a windowed control that paints itself on its canvas.
#include "platform/vcl/CustomControl.h"

#include "platform/classes/ClassBuilder.h"

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info = TPublished<TCustomControl, TWinControl>("TCustomControl");
    return info;
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}
