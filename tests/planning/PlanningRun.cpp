// Runs of the planning summary Tolvek47S.DLL through the vantrel command on a test installation.
#include "tests/planning/PlanningRun.h"

#include "appserver/jobhost/JsonVariant.h"
#include "platform/os/Files.h"
#include "tests/batch/ProbeRun.h"
#include "tests/support/JobProcess.h"

#include <nlohmann/json.hpp>

TPlanningRun RunPlanning(const TBatchSite& site, const TTolvek47Params& params) {
    // Has to outlive RunJob, since the command reads its parameters from a file in here.
    TTempDir io;
    WriteFileBytes(io / "params.json", VariantToJson(params.BatchParams()).dump());
    TJobExit command = RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, io / "params.json"});
    TPlanningRun run{command.ExitCode, command.Out, command.Err, {}};
    // The default queue and suffix together give Q0001_plan.htm.
    std::string logPath = IncludeTrailingPathDelimiter(site.Made().LogDirectory) + params.Queue +
                          params.LogSuffix + ".htm";
    // Without a page LogLines stays empty, and the caller still gets the exit code and error text.
    if (FileExists(logPath))
        run.LogLines = ReadLogPage(logPath);
    return run;
}

std::vector<std::string> UnitLines(const std::vector<std::string>& logLines) {
    std::vector<std::string> units;
    // Commit and rollback lines must match whole; the dash prefix takes in the begin, end and both
    // step-end lines. Order and repeats are kept, so a case can compare the exact sequence.
    for (const std::string& line : logLines)
        if (line == "Commit !!" || line == "RollBack !!" || line.starts_with("QueryA ") ||
            line.starts_with("-----"))
            units.push_back(line);
    return units;
}
