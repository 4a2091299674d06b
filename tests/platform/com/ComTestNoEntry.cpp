// A shared library without the automation entry, for the tests of the hive look-up.
#include "platform/os/DynamicLibrary.h"

extern "C" VANTREL_EXPORT int ComTestNoEntry() {
    return 0;
}
