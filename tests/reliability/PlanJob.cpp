// TPlanJob: the batch parameters of one planning summary run, and running it through vantrel.
#include "tests/reliability/PlanJob.h"

#include "platform/os/Files.h"

nlohmann::json MarkedRange(const std::string& from, const std::string& to) {
    return nlohmann::json::array({"\x04", from, to});
}

nlohmann::json SelectionList(const std::vector<std::string>& items) {
    nlohmann::json list = nlohmann::json::array({"\x05"});
    for (const std::string& item : items)
        list.push_back(item);
    return list;
}

std::string TPlanJob::Json() const {
    nlohmann::json jobParams =
        nlohmann::json::array({"", PlanNo, CategoryKind, CategorySel, ItemSel, DateSel, MonthSel,
                               BomQtyKind, Step1Layout, Tb025Sel, RunMode, LogSwitch, "end"});
    return nlohmann::json::array({Queue, Company, User, jobParams, DataBase, Suffix}).dump();
}

std::vector<std::string> TPlanJob::Args(const std::string& paramsPath) const {
    WriteFileBytes(paramsPath, Json());
    return {"run", PLANNING_LIBRARY, paramsPath};
}

std::string ResultValue(const TJobExit& exit, const std::string& label) {
    size_t start = exit.Out.find(label + ": ");
    if (start == std::string::npos)
        return {};
    start += label.size() + 2;
    return exit.Out.substr(start, exit.Out.find('\n', start) - start);
}

TJobExit RunPlanJob(const TPlanJob& job) {
    TTempDir io;
    return RunJob(job.Args(io / "params.json"));
}
