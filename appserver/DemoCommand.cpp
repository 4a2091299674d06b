// vantrel demo: the demo installation with a sample plan, and a run of the planning summary on it.
#include "appserver/DemoCommand.h"

#include "appserver/DemoTables.h"
#include "appserver/ExitCodes.h"
#include "appserver/InstallationWriter.h"
#include "appserver/RunCommand.h"
#include "planning/Tolvek47Params.h"
#include "platform/os/Files.h"
#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

const char kQueue[] = "DEMO0001";
const char kLogSuffix[] = "_demo";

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

int RunDemo(const std::string& directory) {
    // On SQLite with the sample plan; databases and files of an earlier demo in the same
    // directory are replaced.
    TInstallationSettings settings;
    settings.Directory = std::filesystem::absolute(directory).lexically_normal().string();
    if (!RegisterServiceLibraries(settings))
        return kExitUsage;
    std::optional<TWrittenInstallation> written = WriteInstallation(settings);
    if (!written)
        return kExitUsage;
    const TInstallation& made = written->Files;
    std::cout << "Demo installation: " << settings.Directory << std::endl;
    PrintServerHints(*written, std::cout);
    // The job, the service objects and the table read-out below all find the installation
    // through the process's hive.
    SetEnvironmentValue("VANTREL_REGISTRY", made.HivePath.c_str());
    int exitCode = RunBatchJob(written->PlanningLibrary, PlanningParams());
    if (exitCode == kExitUsage)
        return exitCode;
    std::cout << "Log file: "
              << IncludeTrailingPathDelimiter(made.LogDirectory) + kQueue + kLogSuffix + ".htm"
              << "\n";
    try {
        PrintSummaryTables(settings, std::cout);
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
