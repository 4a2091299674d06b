// FindVantrelLibrary: where the vantrel command finds the libraries it loads and registers.
#include "appserver/LibraryLocation.h"

#include "platform/os/Files.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

struct TBuiltLibrary {
    std::string_view FileName;
    const char* BuiltPath;
};

constexpr TBuiltLibrary kBuiltLibraries[] = {
    {kPlanningLibrary, VANTREL_BUILT_PLANNING_LIBRARY},
    {kServicesLibrary, VANTREL_BUILT_SERVICES_LIBRARY},
    {kLanguageLibrary, VANTREL_BUILT_LANGUAGE_LIBRARY},
};

std::string BuiltPath(std::string_view fileName) {
    for (const TBuiltLibrary& library : kBuiltLibraries)
        if (library.FileName == fileName)
            return library.BuiltPath;
    return {};
}

} // namespace

std::optional<std::string> FindVantrelLibrary(const std::string& fileName) {
    const std::filesystem::path executableDir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path installedDir =
        (executableDir / ".." / VANTREL_INSTALL_LIBDIR).lexically_normal();
    const std::string candidates[] = {(executableDir / fileName).string(),
                                      (installedDir / fileName).string(), BuiltPath(fileName)};
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && FileExists(candidate))
            return candidate;
    std::cerr << "vantrel: cannot find " << fileName << " beside " << executableDir.string()
              << "/vantrel, in " << installedDir.string() << " or at " << BuiltPath(fileName)
              << "\n";
    return std::nullopt;
}
