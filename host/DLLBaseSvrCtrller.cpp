// The GetSvrController export and the library's controller class reference.
#include "contract/DLLBaseSvrCtrller.h"

#include "platform/rtl/Exceptions.h"

TDLLSvrControllerClass DLLSvrControllerClass = nullptr;

extern "C" TDLLBaseSvrController* GetSvrController() {
    if (DLLSvrControllerClass == nullptr)
        throw Exception("QVM DLL Internal Error :\rNot Assign \"DLLSvrControllerClass\" varible");
    return DLLSvrControllerClass();
}
