// Runs of the planning summary Tolvek47S.DLL through the vantrel command on a test installation.
#pragma once

#include "tests/batch/BatchSite.h"

#include <string>
#include <utility>
#include <vector>

// The job parameters of a run. The selections on category, item and TB025 are absent; DateSel
// and MonthSel are marked ranges (from, to).
struct TPlanningParams {
    std::string PlanNo = "MRP0401";
    std::string CategoryKind = "0";
    std::pair<std::string, std::string> DateSel = {"20040101", "20040331"};
    std::pair<std::string, std::string> MonthSel = {"200401", "200403"};
    std::string BomQtyKind = "1";
    std::string Step1Layout = "1";
    std::string RunMode = "1";
};

// What a run printed (UTF-8), its exit status and the lines of its log page.
struct TPlanningRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    std::vector<std::string> LogLines;
};

// Runs the job for queue "Q0001", company and database COMP01, user U01, with the log on.
TPlanningRun RunPlanning(const TBatchSite& site, const TPlanningParams& params);

// The log lines that mark the job's progress: "Commit !!", "RollBack !!", the line of a main query
// without rows, and the begin, end and step-end lines.
std::vector<std::string> UnitLines(const std::vector<std::string>& logLines);
