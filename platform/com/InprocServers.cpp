// Automation objects served by shared libraries that the hive registers for their ProgIDs.
#include "platform/com/InprocServers.h"

#include "platform/com/AutomationServer.h"
#include "platform/os/DynamicLibrary.h"
#include "platform/os/Files.h"
#include "platform/os/Registry.h"
#include "platform/rtl/Exceptions.h"

#include <fmt/format.h>

#include <map>

namespace {

// The libraries loaded so far, by path. They are resident: objects of a library may be held in
// static storage of any module until the process ends, after this module's static destructors
// (or its unloading) have freed the list, and their code has to stay mapped until then.
std::map<std::string, std::unique_ptr<TDynamicLibrary>>& LoadedServers() {
    static std::map<std::string, std::unique_ptr<TDynamicLibrary>> servers;
    return servers;
}

const TDynamicLibrary& LoadServer(const std::string& path, std::string_view progId) {
    std::unique_ptr<TDynamicLibrary>& library = LoadedServers()[path];
    if (library)
        return *library;
    auto loading = std::make_unique<TDynamicLibrary>();
    if (!loading->Load(LibraryFilePath(path), TLibraryLifetime::Resident))
        throw EOleError(
            fmt::format("Cannot load the server of \"{}\": {}", progId, loading->LastError()));
    library = std::move(loading);
    return *library;
}

} // namespace

std::string FindInprocServer(std::string_view progId) {
    if (progId.empty() || progId.find('\\') != std::string_view::npos)
        return {};
    TRegistry registry(TRootKey::ClassesRoot);
    if (!registry.OpenKeyReadOnly(progId))
        return {};
    std::string path = ToNativePath(registry.ReadString("InprocServer32"));
    if (path.empty() || path.front() == kPathDelim)
        return path;
    return ExtractFilePath(RegistryHivePath()) + path;
}

std::unique_ptr<IDispatch> CreateInprocObject(std::string_view progId) {
    std::string path = FindInprocServer(progId);
    if (path.empty())
        return nullptr;
    const TDynamicLibrary& library = LoadServer(path, progId);
    auto entry =
        reinterpret_cast<TCreateAutomationObject>(library.Symbol(kCreateAutomationObjectName));
    if (entry == nullptr)
        throw EOleError(fmt::format("The server \"{}\" of \"{}\" does not export {}", path, progId,
                                    kCreateAutomationObjectName));
    std::unique_ptr<IDispatch> object(entry(std::string(progId).c_str()));
    if (!object)
        throw EOleError(fmt::format("The server \"{}\" does not serve \"{}\"", path, progId));
    return object;
}
