// FindSvrController: a loaded batch library's controller export, once its contract is checked.
#pragma once

#include "contract/DLLBaseSvrCtrller.h"
#include "platform/os/DynamicLibrary.h"

#include <string>

// The library's GetSvrController, when it exports one and was built against this host's
// contract version; else nullptr, with refusal saying why, the versions of the library and the
// host included. Nothing of the library is called but GetSvrContractVersion.
TGetSvrController FindSvrController(const TDynamicLibrary& library, std::string& refusal);
