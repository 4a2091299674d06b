// TPlanJob: the batch parameters of one planning summary run, and running it through vantrel.
#pragma once

#include "tests/reliability/JobProcess.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// A marked range (element 0 the character with code 4) and a list (code 5) of selection values.
nlohmann::json MarkedRange(const std::string& from, const std::string& to);
nlohmann::json SelectionList(const std::vector<std::string>& items);

// The batch parameter array of a run over the generated plan: queue, company, user, the job's
// ten parameters with the log switch, the company database and the log suffix. Texts are UTF-8;
// a selection value left null selects everything.
struct TPlanJob {
    std::string Queue = "Q0001";
    std::string Company = "COMP01";
    std::string User = "U01";
    std::string DataBase = "COMP01";
    std::string Suffix = "_plan";
    nlohmann::json PlanNo = "MRP0401";
    std::string CategoryKind = "0";
    nlohmann::json CategorySel;
    nlohmann::json ItemSel;
    nlohmann::json DateSel = MarkedRange("20040101", "20040331");
    nlohmann::json MonthSel = MarkedRange("200401", "200403");
    std::string BomQtyKind = "1";
    std::string Step1Layout = "1";
    nlohmann::json Tb025Sel;
    std::string RunMode = "3"; // step 1, then step 2
    std::string LogSwitch = "Y";

    std::string Json() const;
    // Writes the parameter file and gives the arguments of `vantrel run` on the planning library.
    std::vector<std::string> Args(const std::string& paramsPath) const;
    // The log page's file name in the log directory.
    std::string LogFileName() const { return Queue + Suffix + ".htm"; }
};

// What `vantrel run` printed: the value after "label: " on its line, "" when absent.
std::string ResultValue(const TJobExit& exit, const std::string& label);

// Runs the job to its end (its parameter file in a directory of its own).
TJobExit RunPlanJob(const TPlanJob& job);
