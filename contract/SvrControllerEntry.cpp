// FindSvrController: a loaded batch library's controller export, once its contract is checked.
#include "contract/SvrControllerEntry.h"

TGetSvrController FindSvrController(const TDynamicLibrary& library, std::string& refusal) {
    auto getSvrController =
        reinterpret_cast<TGetSvrController>(library.Symbol(kGetSvrControllerName));
    if (getSvrController == nullptr) {
        refusal = std::string("The library does not export ") + kGetSvrControllerName;
        return nullptr;
    }
    const std::string hostVersion = std::to_string(kSvrContractVersion);
    auto getVersion =
        reinterpret_cast<TGetSvrContractVersion>(library.Symbol(kGetSvrContractVersionName));
    if (getVersion == nullptr) {
        refusal = std::string("The library states no host contract version (it lacks ") +
                  kGetSvrContractVersionName + "); this host's contract version is " + hostVersion;
        return nullptr;
    }
    const uint32_t libraryVersion = getVersion();
    if (libraryVersion != kSvrContractVersion) {
        refusal = "The library was built against host contract version " +
                  std::to_string(libraryVersion) + "; this host's contract version is " +
                  hostVersion;
        return nullptr;
    }
    return getSvrController;
}
