// Runs of the planning summary Tolvek47S.DLL through the vantrel command on a test installation.
#pragma once

#include "planning/Tolvek47Params.h"
#include "tests/batch/BatchSite.h"

#include <string>
#include <vector>

// What a run printed (UTF-8), its exit status and the lines of its log page.
struct TPlanningRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    std::vector<std::string> LogLines;
};

// Runs the job with those parameters (queue, user and log suffix as their defaults, the log on).
TPlanningRun RunPlanning(const TBatchSite& site, const TTolvek47Params& params);

// The log lines that mark the job's progress: "Commit !!", "RollBack !!", the line of a main query
// without rows, and the begin, end and step-end lines.
std::vector<std::string> UnitLines(const std::vector<std::string>& logLines);
