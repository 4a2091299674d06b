// A tiny shared library that the dynamic-library tests load.
#include "platform/os/DynamicLibrary.h"

extern "C" VANTREL_EXPORT int TestLibraryAnswer() {
    return 42;
}
