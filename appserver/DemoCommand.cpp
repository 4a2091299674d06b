// vantrel demo: the demo installation with a sample plan, and a run of the planning summary on it.
#include "appserver/DemoCommand.h"

#include "appserver/DemoTables.h"
#include "appserver/ExitCodes.h"
#include "appserver/RunCommand.h"
#include "appserver/server/DemoServerSettings.h"
#include "examples/Installation.h"
#include "planning/Tolvek47Params.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

const char kQueue[] = "DEMO0001";
const char kLogSuffix[] = "_demo";
const char* const kServiceProgIds[] = {"VarManagerS.Class1", "CounterS.Class1",
                                       "TransManager.TxnManager", "ValidatorS.Class1"};

// A library the demo loads: beside the vantrel executable, as an installation keeps them, or
// else where the build tree that made this vantrel puts it.
std::optional<std::string> FindLibrary(const std::string& fileName, const std::string& builtPath) {
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    for (const std::string& candidate : {(executable.parent_path() / fileName).string(), builtPath})
        if (FileExists(candidate))
            return candidate;
    std::cerr << "vantrel: cannot find " << fileName << " beside " << executable.string()
              << " or at " << builtPath << "\n";
    return std::nullopt;
}

// Run mode 3 (both steps), layout 1, over the first sample plan and the first quarter of 2004,
// BomQtyKind "1", no other selection; log on.
Variant PlanningParams() {
    TTolvek47Params params;
    params.Queue = kQueue;
    params.User = "DEMO";
    params.PlanNo = PlanNumber(0);
    params.LogSuffix = kLogSuffix;
    params.RunMode = "3";
    params.TrailingText = "";
    return params.BatchParams();
}

// The installation on SQLite with the sample plan; databases and files of an earlier demo in
// the same directory are replaced.
std::optional<TInstallationSettings> MakeDemoInstallation(const std::string& directory,
                                                          const std::string& servicesLibrary,
                                                          const std::string& languageLibrary,
                                                          TInstallation& made) {
    TInstallationSettings settings;
    settings.Directory = std::filesystem::absolute(directory).lexically_normal().string();
    for (const char* progId : kServiceProgIds)
        settings.ProgIds.emplace_back(progId, servicesLibrary);
    settings.LanguageLibrary = languageLibrary;
    try {
        made = MakeInstallation(settings);
    } catch (const Exception& e) {
        std::cerr << "vantrel: cannot make the demo installation in " << settings.Directory << ": "
                  << AnsiToUtf8(e.Message) << "\n";
        return std::nullopt;
    }
    return settings;
}

// The token and [Server] section of the batch server, and how to start it on the demo.
bool AddServerSettings(const TInstallationSettings& settings, const TInstallation& made,
                       const std::string& planningLibrary) {
    std::string tokenPath;
    try {
        tokenPath =
            WriteDemoServerSettings(settings.Directory, made.IniFileName,
                                    std::filesystem::path(planningLibrary).parent_path().string());
    } catch (const std::exception& e) {
        std::cerr << "vantrel: " << e.what() << "\n";
        return false;
    }
    std::cout << "Batch server token: " << tokenPath << "\n"
              << "Start the batch server: VANTREL_REGISTRY=" << made.HivePath << " vantrel serve\n"
              << "Submit a run: curl -H \"Authorization: Bearer $(cat " << tokenPath
              << ")\" http://127.0.0.1:8470/api/runs" << std::endl;
    return true;
}

int RunDemo(const std::string& directory) {
    std::optional<std::string> planning =
        FindLibrary("Tolvek47S.DLL", VANTREL_BUILT_PLANNING_LIBRARY);
    std::optional<std::string> services =
        FindLibrary("libVantrelServices.so", VANTREL_BUILT_SERVICES_LIBRARY);
    std::optional<std::string> language =
        FindLibrary("libVantrelLanguage.so", VANTREL_BUILT_LANGUAGE_LIBRARY);
    if (!planning || !services || !language)
        return kExitUsage;
    TInstallation made;
    std::optional<TInstallationSettings> settings =
        MakeDemoInstallation(directory, *services, *language, made);
    if (!settings)
        return kExitUsage;
    std::cout << "Demo installation: " << settings->Directory << std::endl;
    if (!AddServerSettings(*settings, made, *planning))
        return kExitUsage;
    // The job, the service objects and the table read-out below all find the installation
    // through the process's hive.
    setenv("VANTREL_REGISTRY", made.HivePath.c_str(), 1);
    int exitCode = RunBatchJob(*planning, PlanningParams());
    if (exitCode == kExitUsage)
        return exitCode;
    std::cout << "Log file: "
              << IncludeTrailingPathDelimiter(made.LogDirectory) + kQueue + kLogSuffix + ".htm"
              << "\n";
    try {
        PrintSummaryTables(*settings, std::cout);
    } catch (const Exception& e) {
        std::cerr << "vantrel: cannot read the summary tables: " << AnsiToUtf8(e.Message) << "\n";
        return kExitJobFailed;
    }
    return exitCode;
}

} // namespace

void AddDemoCommand(CLI::App& app, int& exitCode) {
    CLI::App* demo = app.add_subcommand(
        "demo", "Make the demo installation in DIR and run the planning summary on it");
    auto directory = std::make_shared<std::string>("demo");
    demo->add_option("DIR", *directory, "Directory of the demo installation (default: demo)");
    demo->callback([directory, &exitCode] { exitCode = RunDemo(*directory); });
}
