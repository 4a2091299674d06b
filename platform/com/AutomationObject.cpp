// TAutomationObject: an automation object whose methods are looked up by name in a table.
#include "platform/com/AutomationObject.h"

#include "platform/rtl/Exceptions.h"

// Stores methods under upper-cased names and dispatches calls to them; adding a name again
// replaces its entry.
void TAutomationObject::AddMethod(std::string_view name, size_t argCount, TMethod body) {
    methods_[UpperCase(name)] = TMethodEntry{std::string(name), argCount, std::move(body)};
}

Variant TAutomationObject::Invoke(std::string_view method, std::span<Variant> args) {
    auto it = methods_.find(UpperCase(method));
    if (it == methods_.end())
        throw EOleError("Unknown method \"" + std::string(method) + "\"");
    const TMethodEntry& entry = it->second;
    // Checked before the call, so a body may index args up to its declared count.
    if (args.size() != entry.ArgCount)
        throw EOleError("Method \"" + entry.Name + "\" takes " + IntToStr(entry.ArgCount) +
                        " arguments, not " + IntToStr(args.size()));
    try {
        return entry.Body(args);
    } catch (const EOleError&) {
        // Caught first so that an EOleError passes on unchanged instead of being rebuilt from its
        // message.
        throw;
    } catch (const Exception& e) {
        throw EOleError(e.Message);
    } catch (const std::exception& e) {
        // Standard library failures are converted too, so callers need to handle only EOleError
        // for them.
        throw EOleError(e.what());
    }
}
