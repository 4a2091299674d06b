// The lookup request: WM_OPENWIN, sent to the owner form of a control that needs a value.
#pragma once

#include "platform/vcl/Messages.h"

class TComponent;
class TWinControl;

// Asks the form to open its window for choosing a value for the control in LParam (WParam 0).
constexpr UINT WM_OPENWIN = WM_USER + 10;

// Sends WM_OPENWIN synchronously to owner's window, when the owner is a control.
void SendOpenWin(TComponent* owner, TWinControl* control);
