// The lookup request: WM_OPENWIN, sent to the owner form of a control that needs a value.
#include "ui/OpenWin.h"

#include "platform/vcl/WinControl.h"

void SendOpenWin(TComponent* owner, TWinControl* control) {
    if (auto* window = dynamic_cast<TControl*>(owner))
        window->Perform(WM_OPENWIN, 0, ControlToLParam(control));
}
