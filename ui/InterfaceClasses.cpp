// Registration of the interface component classes, so that stored forms can create them.
#include "ui/InterfaceClasses.h"

#include "platform/classes/ClassRegistry.h"
#include "ui/SelectPnl.h"

void RegisterInterfaceClasses() {
    RegisterClasses({&TBitCheckBox::StaticClassInfo(), &TGSpeedButton::StaticClassInfo(),
                     &TF2Button::StaticClassInfo(), &TSelectPanel::StaticClassInfo(),
                     &TKivMaskEdit::StaticClassInfo(), &TKivListView::StaticClassInfo(),
                     &TKivCheckBox::StaticClassInfo()});
}
