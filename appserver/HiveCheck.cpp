// CheckRegistryHive: what a command says about the process's registry hive before it uses it.
#include "appserver/HiveCheck.h"

#include "platform/os/Registry.h"

#include <cstdlib>

namespace {

// Where the path came from, so that the operator knows what to change.
const char* HiveSource() {
    const char* variable = std::getenv("VANTREL_REGISTRY");
    return variable != nullptr && *variable != '\0' ? "from VANTREL_REGISTRY"
                                                    : "the default; set VANTREL_REGISTRY";
}

} // namespace

bool CheckRegistryHive(std::ostream& err) {
    const std::string path = RegistryHivePath();
    const THiveCheck check = CheckHiveFile(path);
    if (!check.Problem.empty()) {
        err << "vantrel: the registry hive " << path << " (" << HiveSource() << ") "
            << check.Problem << "\n";
        return false;
    }
    for (size_t line : check.SkippedLines)
        err << "vantrel: warning: " << path << ":" << line
            << ": not a key or value line of a hive; skipped\n";
    return true;
}
