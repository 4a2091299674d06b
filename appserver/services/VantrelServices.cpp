// libVantrelServices.so: the application server's back-end service objects, served to the hive.
#include "appserver/services/CounterS.h"
#include "appserver/services/VarManagerS.h"
#include "platform/com/AutomationServer.h"

#include <memory>

namespace {

template <class TObject>
std::unique_ptr<IDispatch> Make() {
    return std::make_unique<TObject>();
}

struct TServedClass {
    const char* ProgId;
    std::unique_ptr<IDispatch> (*Create)();
};

// The transaction manager and the validator are only created and held by the batch jobs.
const TServedClass kServedClasses[] = {
    {"VarManagerS.Class1", &Make<TVarManagerS>},
    {"CounterS.Class1", &Make<TCounterS>},
    {"TransManager.TxnManager", &Make<TAutomationObject>},
    {"ValidatorS.Class1", &Make<TAutomationObject>},
};

} // namespace

extern "C" VANTREL_EXPORT IDispatch* CreateAutomationObject(const char* progId) {
    for (const TServedClass& served : kServedClasses)
        if (SameText(progId, served.ProgId))
            return served.Create().release(); // the caller takes ownership
    return nullptr;
}
