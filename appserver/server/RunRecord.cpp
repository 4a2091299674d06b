// TRunRecord: one run of the batch server as its row of BATCHRUN holds it.
#include "appserver/server/RunRecord.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

namespace {

// An absent value becomes JSON null, so RunToJson gives its objects the same keys whatever the
// run's state.
template <typename T>
nlohmann::json OrNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

} // namespace

// Anything but an array whose first element is a text gives "": ["Q1", 5] gives "Q1", while [5],
// [] and an object give "".
std::string QueueIdOfParams(const nlohmann::json& params) {
    return params.is_array() && !params.empty() && params[0].is_string()
               ? params[0].get<std::string>()
               : "";
}

nlohmann::json RunToJson(const TRunRecord& run) {
    return {
        {"id", run.Id},
        {"library", run.Library},
        {"params", nlohmann::json::parse(run.Params, nullptr, false)},
        {"queueId", run.QueueId},
        {"state", RunStateText(run.State)},
        {"progress",
         {{"caption", run.Progress.Caption},
          {"label", run.Progress.Label},
          {"position", run.Progress.Position},
          {"max", run.Progress.Max}}},
        {"resultCode", OrNull(run.ResultCode)},
        {"resultMessage", OrNull(run.ResultMessage)},
        {"exitStatus", OrNull(run.ExitStatus)},
        {"reason", OrNull(run.Reason)},
        {"logFile", OrNull(run.LogFile)},
        {"submitted", run.Submitted},
        {"started", OrNull(run.Started)},
        {"ended", OrNull(run.Ended)},
        {"worker", OrNull(run.Worker)},
    };
}

std::string UtcNowText() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading, so they belong to the same instant:
    // 1234567 ms after the epoch gives 1970-01-01T00:20:34 and ".567Z".
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    // The length, 19 for a four-digit year, leaves out the terminator, so the milliseconds are
    // written over it. The fixed width lets such texts sort in time order.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // The buffer holds the longest text.
    (void)std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}
