// TBatchHost: the host side of a batch library: loading it and running one job through it.
#pragma once

#include "contract/DLLBaseSvrCtrller.h"
#include "platform/os/DynamicLibrary.h"

#include <optional>
#include <string>

// What one job gave back: the controller's result texts, and the message of the exception that
// Execute raised, if it raised.
struct TBatchRun {
    WideString ResultCode;
    WideString ResultMessage;
    std::optional<AnsiString> Failure;
};

class TBatchHost {
public:
    // Loads the library and finds its GetSvrController export. A file that cannot be loaded,
    // lacks the export or was built against another contract version raises ELibraryError.
    explicit TBatchHost(const std::string& path);

    // One job, in the host's order: GetSvrController, Execute(params), GetResultCode,
    // GetResultMessage, ReleaseModule, destroy. The result texts are read also when Execute
    // raised, since the controller keeps what the job recorded. A controller that cannot be made,
    // and failures of the other operations, raise. The library stays loaded while this object
    // lives, so an exception that it raised can be handled before the host goes.
    TBatchRun Run(const Variant& params);

private:
    TDynamicLibrary library_;
    TGetSvrController getSvrController_ = nullptr;
};

// The message of the exception being handled; called inside a catch block.
AnsiString CurrentExceptionMessage();
