// The installation-writing steps that `vantrel demo` and `vantrel init` share.
#include "appserver/InstallationWriter.h"

#include "appserver/LibraryLocation.h"
#include "appserver/server/DemoServerSettings.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Exceptions.h"

#include <filesystem>
#include <iostream>

namespace {

const char* const kServiceProgIds[] = {"VarManagerS.Class1", "CounterS.Class1",
                                       "TransManager.TxnManager", "ValidatorS.Class1"};

} // namespace

bool RegisterServiceLibraries(TInstallationSettings& settings) {
    std::optional<std::string> services = FindVantrelLibrary(kServicesLibrary);
    std::optional<std::string> language = FindVantrelLibrary(kLanguageLibrary);
    if (!services || !language)
        return false;
    for (const char* progId : kServiceProgIds)
        settings.ProgIds.emplace_back(progId, *services);
    settings.LanguageLibrary = *language;
    return true;
}

std::optional<TWrittenInstallation> WriteInstallation(const TInstallationSettings& settings,
                                                      const std::string& runStore) {
    std::optional<std::string> planning = FindVantrelLibrary(kPlanningLibrary);
    if (!planning)
        return std::nullopt;
    TWrittenInstallation written{settings, {}, {}, *planning};
    try {
        written.Files = MakeInstallation(settings);
        written.TokenPath = WriteDemoServerSettings(
            settings.Directory, written.Files.IniFileName,
            std::filesystem::path(*planning).parent_path().string(), runStore);
    } catch (const Exception& e) {
        std::cerr << "vantrel: cannot make the installation in " << settings.Directory << ": "
                  << AnsiToUtf8(e.Message) << "\n";
        return std::nullopt;
    } catch (const std::exception& e) {
        std::cerr << "vantrel: cannot make the installation in " << settings.Directory << ": "
                  << e.what() << "\n";
        return std::nullopt;
    }
    return written;
}

void PrintServerHints(const TWrittenInstallation& written, std::ostream& out) {
    const std::string vantrel = std::filesystem::read_symlink("/proc/self/exe").string();
    out << "Batch server token: " << written.TokenPath << "\n"
        << "Start the batch server: VANTREL_REGISTRY=" << written.Files.HivePath << " " << vantrel
        << " serve\n"
        << "List its runs: curl -H \"Authorization: Bearer $(cat " << written.TokenPath
        << ")\" http://127.0.0.1:8470/api/runs" << std::endl;
}
