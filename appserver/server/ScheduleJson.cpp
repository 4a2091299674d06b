// ScheduleToJson: a schedule as the API shows it.
#include "appserver/server/ScheduleJson.h"

#include "appserver/server/FiringTimes.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using std::chrono::sys_seconds;

// Builds the JSON of a schedule from its record, the runs the caller has read and the caller's
// `now`, with no query or clock of its own. The next firings are worked out anew on each call from
// the cron expression and the zone. Firing times are written in the schedule's own zone, while
// UtcSecondsText writes UTC.
json NextFirings(const TSchedule& schedule, bool withSeconds, sys_seconds now) {
    if (!schedule.Settings.Enabled)
        return json::array();
    // The search starts at the later moment: with now at 1000 and Since at 1600, no firing up to
    // 1600 is shown.
    const sys_seconds after = std::max(now, sys_seconds(std::chrono::seconds(schedule.Since)));
    return NextFiringTexts(TCronExpression(schedule.Settings.Cron, withSeconds),
                           FindTimeZone(schedule.Settings.TimeZone), after, kShownFirings);
}

std::string LocalText(int64_t seconds, const date::time_zone& zone) {
    return FiringTimeText(sys_seconds(std::chrono::seconds(seconds)), zone);
}

json LastRuns(const std::vector<TScheduleStore::TFiredRun>& runs, const date::time_zone& zone) {
    json shown = json::array();
    for (const TScheduleStore::TFiredRun& run : runs)
        shown.push_back({{"id", run.RunId},
                         {"state", RunStateText(run.State)},
                         {"firingTime", LocalText(run.FiringTime, zone)}});
    return shown;
}

} // namespace

std::string UtcSecondsText(int64_t seconds) {
    return date::format("%Y-%m-%dT%H:%M:%SZ", sys_seconds(std::chrono::seconds(seconds)));
}

json ScheduleToJson(const TSchedule& schedule,
                    const std::vector<TScheduleStore::TFiredRun>& lastRuns, bool withSeconds,
                    sys_seconds now) {
    const TScheduleSettings& settings = schedule.Settings;
    const date::time_zone& zone = FindTimeZone(settings.TimeZone);
    // Params is held as JSON text and parsed here, so that it appears as an array and not as a
    // quoted string. A schedule that has not fired yet shows null as "lastFiring".
    return {
        {"id", schedule.Id},
        {"name", settings.Name},
        {"library", settings.Library},
        {"params", json::parse(settings.Params, nullptr, false)},
        {"cron", settings.Cron},
        {"timeZone", settings.TimeZone},
        {"enabled", settings.Enabled},
        {"missed", MissedFiringsText(settings.Missed)},
        {"overlap", OverlappingRunsText(settings.Overlap)},
        {"nextFirings", NextFirings(schedule, withSeconds, now)},
        {"lastFiring", schedule.LastFiring ? json(LocalText(*schedule.LastFiring, zone)) : json()},
        {"lastRuns", LastRuns(lastRuns, zone)},
    };
}
