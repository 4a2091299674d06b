// TAutomationObject: an automation object whose methods are looked up by name in a table.
#pragma once

#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Variant.h"

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

// A derived class adds its methods in its constructor with AddMethod. Invoke matches the name
// without regard to case and checks the number of arguments. A method reads an argument with
// the variant conversions (they see through by-reference arguments) and writes a by-reference
// argument through Deref(). Any failure of a method reaches the caller as EOleError with the
// method's message, the way a late-bound call reports a failing server. An object without
// methods (a service that is only created and held) is a plain TAutomationObject.
class TAutomationObject : public IDispatch {
public:
    using TMethod = std::function<Variant(std::span<Variant> args)>;

    Variant Invoke(std::string_view method, std::span<Variant> args) override;

protected:
    void AddMethod(std::string_view name, size_t argCount, TMethod body);

private:
    struct TMethodEntry {
        std::string Name;
        size_t ArgCount = 0;
        TMethod Body;
    };
    std::map<std::string, TMethodEntry> methods_; // keyed by the upper-cased name
};
