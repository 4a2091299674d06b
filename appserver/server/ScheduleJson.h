// ScheduleToJson: the API's form of a schedule, with its next firings and its last runs.
#pragma once

#include "appserver/server/ScheduleStore.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <vector>

// How many next firing times a schedule shows, and how many of its last runs.
inline constexpr int kShownFirings = 5;
inline constexpr int kShownRuns = 5;

// {"id", "name", "library", "params", "cron", "timeZone", "enabled", "missed", "overlap",
// "nextFirings", "lastFiring", "lastRuns"}: the firing times in ISO 8601 with the zone's offset,
// the runs as {"id", "state", "firingTime"}. A disabled schedule has no next firings.
nlohmann::json ScheduleToJson(const TSchedule& schedule,
                              const std::vector<TScheduleStore::TFiredRun>& lastRuns,
                              bool withSeconds, std::chrono::sys_seconds now);

// A moment of the repository (seconds since 1970) in UTC, as runs show their times:
// "2027-03-14T07:00:00Z".
std::string UtcSecondsText(int64_t seconds);
