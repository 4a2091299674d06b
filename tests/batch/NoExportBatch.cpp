// NoExpS.DLL: a shared library without the GetSvrController export.
#include "platform/os/DynamicLibrary.h"

extern "C" VANTREL_EXPORT int NotABatchLibrary() {
    return 0;
}
