// NoCtrlS.DLL: a batch library whose GetSvrController gives no controller.
#include "contract/DLLBaseSvrCtrller.h"

extern "C" TDLLBaseSvrController* GetSvrController() {
    return nullptr;
}
