// OldS.DLL: a batch library from before the host contract stated a version: it exports
// GetSvrController alone, declared here as such a library declared it.
#include "platform/os/DynamicLibrary.h"

class TDLLBaseSvrController;

extern "C" VANTREL_EXPORT TDLLBaseSvrController* GetSvrController() {
    return nullptr;
}
