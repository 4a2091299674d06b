// Automation factories registered in code, by ProgID.
#include "platform/com/AutomationFactories.h"

#include "platform/rtl/AnsiString.h"

#include <map>
#include <string>

namespace {

// Keeps a map of factories whose keys are upper-cased on every access, so ProgIDs match in any
// case; the map is built on first use, so registration may run during static initialisation.
std::map<std::string, TAutomationFactory>& Factories() {
    static std::map<std::string, TAutomationFactory> factories; // keyed by upper-cased ProgID
    return factories;
}

} // namespace

void RegisterAutomationFactory(std::string_view progId, TAutomationFactory factory) {
    Factories()[UpperCase(progId)] = std::move(factory);
}

void UnregisterAutomationFactory(std::string_view progId) {
    Factories().erase(UpperCase(progId));
}

const TAutomationFactory* FindAutomationFactory(std::string_view progId) {
    auto it = Factories().find(UpperCase(progId));
    // Points into the map, so it must not be used after that ProgID is unregistered.
    return it == Factories().end() ? nullptr : &it->second;
}
