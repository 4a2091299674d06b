// TPlanJob: the batch parameters of one planning summary run, and running it through vantrel.
#include "tests/reliability/PlanJob.h"

#include "appserver/jobhost/JsonVariant.h"
#include "platform/os/Files.h"

#include <nlohmann/json.hpp>

// The file must still exist when the returned command runs, since only its path is passed on.
std::vector<std::string> TPlanJob::Args(const std::string& paramsPath) const {
    WriteFileBytes(paramsPath, VariantToJson(BatchParams()).dump());
    return {VANTREL_COMMAND, "run", PLANNING_LIBRARY, paramsPath};
}

std::string ResultValue(const TJobExit& exit, const std::string& label) {
    size_t start = exit.Out.find(label + ": ");
    if (start == std::string::npos)
        return {};
    // The 2 skips ": ". If no newline follows, the length computed below exceeds what is left and
    // substr stops at the end of the output.
    start += label.size() + 2;
    return exit.Out.substr(start, exit.Out.find('\n', start) - start);
}

TJobExit RunPlanJob(const TPlanJob& job) {
    TTempDir io;
    return RunJob(job.Args(io / "params.json"));
}
