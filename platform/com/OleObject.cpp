// CreateOleObject: an automation object created by its ProgID.
#include "platform/com/OleObject.h"

#include "platform/com/AutomationFactories.h"
#include "platform/com/InprocServers.h"
#include "platform/rtl/Exceptions.h"

#include <fmt/format.h>

namespace {

// Both ways a factory can fail, a thrown Exception and a null result, leave here as EOleError
// naming progId; an exception of another type passes through unchanged.
std::unique_ptr<IDispatch> CreateFromFactory(const TAutomationFactory& factory,
                                             std::string_view progId) {
    std::unique_ptr<IDispatch> object;
    try {
        object = factory();
    } catch (const Exception& e) {
        throw EOleError(fmt::format("Cannot create \"{}\": {}", progId, e.Message));
    }
    if (!object)
        throw EOleError(fmt::format("Cannot create \"{}\"", progId));
    return object;
}

} // namespace

Variant CreateOleObject(std::string_view progId) {
    const TAutomationFactory* factory = FindAutomationFactory(progId);
    std::unique_ptr<IDispatch> object =
        factory != nullptr ? CreateFromFactory(*factory, progId) : CreateInprocObject(progId);
    // Null can only come from the hive path: CreateFromFactory throws instead of returning it,
    // while CreateInprocObject returns nullptr for a progId the hive does not register.
    if (!object)
        throw EOleError(fmt::format("Class \"{}\" is not registered", progId));
    return Variant(DispatchPtr(std::move(object)));
}
