// A shared library serving "ComTest.Counter", loaded by the tests through the hive.
#include "platform/com/AutomationServer.h"
#include "platform/rtl/AnsiString.h"
#include "tests/platform/com/ComTestCounter.h"

#include <memory>

extern "C" VANTREL_EXPORT IDispatch* CreateAutomationObject(const char* progId) {
    if (!SameText(progId, "ComTest.Counter"))
        return nullptr;
    return std::make_unique<TComTestCounter>().release(); // the caller takes ownership
}
