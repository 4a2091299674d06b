// NoCtrlS.DLL: a batch library whose GetSvrController gives no controller.
#include "host/DLLBaseSvrCtrller.h"

extern "C" TDLLBaseSvrController* GetSvrController() {
    return nullptr;
}
