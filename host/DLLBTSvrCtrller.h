// TDLLBTSvrCtrller: the batch controller, which runs the library's batch module for the host.
#pragma once

#include "batch/BaseBatchSD.h"
#include "contract/DLLBaseSvrCtrller.h"
#include "platform/classes/Component.h"

// Creates the module of class dmBatchClass on the first Execute and keeps it until
// ReleaseModule; the result texts are the module's, or "-1" and "Com Does not Execute!" while
// no module is held.
class TDLLBTSvrCtrller : public TDLLBaseSvrController {
public:
    TDLLBTSvrCtrller() = default;
    TDLLBTSvrCtrller(const TDLLBTSvrCtrller&) = delete;
    TDLLBTSvrCtrller& operator=(const TDLLBTSvrCtrller&) = delete;
    // Releases the module first.
    ~TDLLBTSvrCtrller() override;

    void Reserved() override {}
    WideString GetResultCode() override;
    WideString GetResultMessage() override;
    void Execute(const Variant& params) override;
    // Destroys the module, unless it is already being destroyed, and forgets it (also when
    // destroying it raises).
    void ReleaseModule() override;

    // Owned by the controller; none until the first Execute.
    TComponentPtr<TdmBatch> BatchModule;
};

// The batch module class that the controller creates; set by the library's main start-up code,
// unset until then. Each batch library has its own.
extern TdmBatchClass dmBatchClass;
