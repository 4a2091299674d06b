// TBatchHost: the host side of a batch library: loading it and running one job through it.
#include "appserver/jobhost/BatchHost.h"

#include "contract/SvrControllerEntry.h"
#include "platform/rtl/Exceptions.h"

#include <memory>

TBatchHost::TBatchHost(const std::string& path) {
    if (!library_.Load(LibraryFilePath(path)))
        throw ELibraryError(library_.LastError());
    std::string refusal;
    getSvrController_ = FindSvrController(library_, refusal);
    if (getSvrController_ == nullptr)
        throw ELibraryError(refusal);
}

TBatchRun TBatchHost::Run(const Variant& params) {
    std::unique_ptr<TDLLBaseSvrController> controller(getSvrController_());
    if (!controller)
        throw ELibraryError(std::string(kGetSvrControllerName) + " gave no controller");
    TBatchRun run;
    try {
        controller->Execute(params);
    } catch (...) {
        run.Failure = CurrentExceptionMessage();
    }
    run.ResultCode = controller->GetResultCode();
    run.ResultMessage = controller->GetResultMessage();
    controller->ReleaseModule();
    return run;
}

AnsiString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}
