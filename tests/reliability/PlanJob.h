// TPlanJob: the batch parameters of one planning summary run, and running it through vantrel.
#pragma once

#include "planning/Tolvek47Params.h"
#include "tests/support/JobProcess.h"

#include <string>
#include <vector>

// A planning summary run over the generated plan, both steps (run mode 3) unless changed.
struct TPlanJob : TTolvek47Params {
    TPlanJob() { RunMode = '3'; }

    // Writes the parameter file and gives the command line of `vantrel run` on the planning
    // library.
    std::vector<std::string> Args(const std::string& paramsPath) const;
    // The log page's file name in the log directory.
    std::string LogFileName() const { return Queue + LogSuffix + ".htm"; }
};

// What `vantrel run` printed: the value after "label: " on its line, "" when absent.
std::string ResultValue(const TJobExit& exit, const std::string& label);

// Runs the job to its end (its parameter file in a directory of its own).
TJobExit RunPlanJob(const TPlanJob& job);
