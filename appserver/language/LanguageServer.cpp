// libVantrelLanguage.so: the interface-text conversion objects, served to the hive.
#include "appserver/language/LanguageObject.h"
#include "platform/com/AutomationServer.h"

#include <memory>

// The server-side ("S") and client-side ("C") registrations are the same object.
extern "C" VANTREL_EXPORT IDispatch* CreateAutomationObject(const char* progId) {
    if (!SameText(progId, "LanguageS.Class1") && !SameText(progId, "LanguageC.Class1"))
        return nullptr;
    return std::make_unique<TLanguageObject>().release(); // the caller takes ownership
}
