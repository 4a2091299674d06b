// TDLLBTSvrCtrller: the batch controller, which runs the library's batch module for the host.
#include "host/DLLBTSvrCtrller.h"

#include "lib/AlertLog.h"
#include "platform/rtl/Exceptions.h"

TdmBatchClass dmBatchClass = nullptr;

namespace {

// The unit's start-up code: this library's controllers are batch controllers.
[[maybe_unused]] const bool kControllerClassSet =
    (DLLSvrControllerClass = &NewSvrController<TDLLBTSvrCtrller>, true);

} // namespace

TDLLBTSvrCtrller::~TDLLBTSvrCtrller() {
    try {
        ReleaseModule();
    } catch (const Exception& e) {
        // A destructor cannot pass the error on to the host; the alert log keeps it.
        ReportException(&e, "TDLLBTSvrCtrller.Destroy", "ReleaseModule failed");
    }
}

WideString TDLLBTSvrCtrller::GetResultCode() {
    if (!BatchModule)
        return u"-1";
    return AnsiToWide(BatchModule->ResultCode);
}

WideString TDLLBTSvrCtrller::GetResultMessage() {
    if (!BatchModule)
        return u"Com Does not Execute!";
    return AnsiToWide(BatchModule->ResultMessage);
}

void TDLLBTSvrCtrller::Execute(const Variant& params) {
    if (!BatchModule) {
        if (dmBatchClass == nullptr)
            throw Exception("QVM DLL Internal Error :\rNot Assign \"dmBatchClass\" varible");
        BatchModule.reset(dmBatchClass(nullptr));
    }
    BatchModule->ExecuteBatch(params);
}

void TDLLBTSvrCtrller::ReleaseModule() {
    // Forgotten first, so that the controller holds no module even when destroying it raises.
    TdmBatch* module = BatchModule.release();
    if (module == nullptr || module->HasState(csDestroying))
        return;
    TComponentDeleter()(module);
}
