// Automation factories registered in code, by ProgID.
#pragma once

#include "platform/rtl/Dispatch.h"

#include <functional>
#include <memory>
#include <string_view>

using TAutomationFactory = std::function<std::unique_ptr<IDispatch>()>;

// Registers the factory for progId (matched without regard to case), replacing an earlier one.
// The registry belongs to the module that holds this code: the executable, or a batch library,
// which carries its own copy of the platform. Single-threaded, like everything it serves.
void RegisterAutomationFactory(std::string_view progId, TAutomationFactory factory);
void UnregisterAutomationFactory(std::string_view progId);
// The factory registered for progId, or nullptr.
const TAutomationFactory* FindAutomationFactory(std::string_view progId);
