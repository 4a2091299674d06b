// Automation objects served by shared libraries that the hive registers for their ProgIDs.
#pragma once

#include "platform/rtl/Dispatch.h"

#include <memory>
#include <string>
#include <string_view>

// The library registered for progId: value "InprocServer32" of HKEY_CLASSES_ROOT\<progId>.
// A relative path is taken from the directory of the hive file. "" when progId is not
// registered (a ProgID holding "\" names no key of its own and is never registered).
std::string FindInprocServer(std::string_view progId);

// Creates the object of progId with the library's CreateAutomationObject entry; nullptr when the
// hive does not register progId. A library that cannot be loaded, lacks the entry or does not
// serve progId raises EOleError. A loaded library stays loaded for the life of the process.
std::unique_ptr<IDispatch> CreateInprocObject(std::string_view progId);
