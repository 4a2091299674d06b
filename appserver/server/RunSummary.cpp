// RunSummaryToJson: a run as lists and the console's event streams show it.
#include "appserver/server/RunSummary.h"

nlohmann::json RunSummaryToJson(const TRunRecord& run) {
    nlohmann::json summary = RunToJson(run);
    summary.erase("params");
    return summary;
}
