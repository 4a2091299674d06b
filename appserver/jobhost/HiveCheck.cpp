// CheckRegistryHive: what a command says about the process's registry hive before it uses it.
#include "appserver/jobhost/HiveCheck.h"

#include "lib/VantrelKey.h"
#include "platform/os/Registry.h"
#include "platform/rtl/Environment.h"

#include <cstdlib>

namespace {

// Where the path came from, so that the operator knows what to change.
const char* HiveSource() {
    const char* variable = EnvironmentValue("VANTREL_REGISTRY");
    return variable != nullptr && *variable != '\0' ? "from VANTREL_REGISTRY"
                                                    : "the default; set VANTREL_REGISTRY";
}

// What keeps a job from finding its installation through a readable hive: the installation's key
// or its ServerPath, where VantrelS.ini is; "" when both are there. Without them a job reads no
// configuration and meets only the error of a default alias that nobody wrote.
std::string InstallKeyProblem() {
    const std::string key = "HKEY_LOCAL_MACHINE\\" + std::string(kVantrelRegistryKey);
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(kVantrelRegistryKey))
        return "has no key " + key;
    if (Trim(registry.ReadString("ServerPath")).empty())
        return "has no ServerPath under " + key + " (the directory of VantrelS.ini)";
    return {};
}

} // namespace

bool CheckRegistryHive(std::ostream& err) {
    const std::string path = RegistryHivePath();
    const THiveCheck check = CheckHiveFile(path);
    const std::string problem = check.Problem.empty() ? InstallKeyProblem() : check.Problem;
    if (!problem.empty()) {
        err << "vantrel: the registry hive " << path << " (" << HiveSource() << ") " << problem
            << "\n";
        return false;
    }
    for (size_t line : check.SkippedLines)
        err << "vantrel: warning: " << path << ":" << line
            << ": not a key or value line of a hive; skipped\n";
    return true;
}
