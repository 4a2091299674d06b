// The planning library's main block: its batch module is the planning summary job.
#include "host/DLLBTSvrCtrller.h"
#include "planning/Tolvek47SD.h"

namespace {

// Runs when the library is loaded, after the start-up code of the framework's units.
[[maybe_unused]] const bool kBatchClassSet = (dmBatchClass = CreateBatchModule<TdmTolvek47>, true);

} // namespace
