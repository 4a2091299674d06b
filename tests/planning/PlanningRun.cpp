// Runs of the planning summary Tolvek47S.DLL through the vantrel command on a test installation.
#include "tests/planning/PlanningRun.h"

#include "tests/batch/ProbeRun.h"
#include "tests/support/VantrelCommand.h"

#include <nlohmann/json.hpp>

namespace {

const char kQueue[] = "Q0001";
const char kLogSuffix[] = "_plan";

// A marked range: element 0 is the character with code 4.
nlohmann::json MarkedRange(const std::pair<std::string, std::string>& range) {
    return nlohmann::json::array({"\x04", range.first, range.second});
}

// The job parameter array: the job's elements 1 to 10, then the log switch and a trailing text.
nlohmann::json JobParams(const TPlanningParams& p) {
    return nlohmann::json::array({"", p.PlanNo, p.CategoryKind, nullptr, nullptr,
                                  MarkedRange(p.DateSel), MarkedRange(p.MonthSel), p.BomQtyKind,
                                  p.Step1Layout, nullptr, p.RunMode, "Y", "end"});
}

nlohmann::json BatchParams(const TPlanningParams& p) {
    return nlohmann::json::array({kQueue, "COMP01", "U01", JobParams(p), "COMP01", kLogSuffix});
}

} // namespace

TPlanningRun RunPlanning(const TBatchSite& site, const TPlanningParams& params) {
    TTempDir io;
    WriteFileBytes(io / "params.json", BatchParams(params).dump());
    TCommandResult command = RunVantrel({"run", PLANNING_LIBRARY, io / "params.json"});
    TPlanningRun run{command.ExitCode, command.Out, command.Err, {}};
    std::string logPath =
        IncludeTrailingPathDelimiter(site.Made().LogDirectory) + kQueue + kLogSuffix + ".htm";
    if (FileExists(logPath))
        run.LogLines = ReadLogPage(logPath);
    return run;
}

std::vector<std::string> UnitLines(const std::vector<std::string>& logLines) {
    std::vector<std::string> units;
    for (const std::string& line : logLines)
        if (line == "Commit !!" || line == "RollBack !!" || line.starts_with("QueryA ") ||
            line.starts_with("-----"))
            units.push_back(line);
    return units;
}
