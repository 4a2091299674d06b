// ProbeS.DLL: the library main of the tests' probe library, which runs TdmProbe.
#include "host/DLLBTSvrCtrller.h"
#include "tests/batch/ProbeBatchSD.h"

namespace {

// The library's main start-up block: its batch module class.
[[maybe_unused]] const bool kModuleClassSet = (dmBatchClass = &CreateBatchModule<TdmProbe>, true);

} // namespace
