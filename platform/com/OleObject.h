// CreateOleObject: an automation object created by its ProgID.
#pragma once

#include "platform/rtl/Variant.h"

#include <string_view>

// Creates the object registered for progId and returns a variant holding it; the object is
// freed when the last variant holding it goes. A factory registered in code (AutomationFactories.h)
// comes before the hive (InprocServers.h). An unregistered ProgID, a server that cannot be loaded
// and a factory that fails raise EOleError naming the ProgID.
Variant CreateOleObject(std::string_view progId);
