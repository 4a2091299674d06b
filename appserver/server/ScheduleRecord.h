// TSchedule: one schedule of the batch server as its row of BATCHSCHEDULE holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a firing that no server made in time becomes: nothing, or one run when a server is back.
enum class TMissedFirings { Skip, Once };
// What a firing does while the schedule's previous run has not ended: nothing, or queue a run.
enum class TOverlappingRuns { Skip, Queue };

std::string MissedFiringsText(TMissedFirings missed);
std::string OverlappingRunsText(TOverlappingRuns overlap);
// nullopt for a text that names no policy.
std::optional<TMissedFirings> ParseMissedFirings(const std::string& text);
std::optional<TOverlappingRuns> ParseOverlappingRuns(const std::string& text);

// What an operator sets of a schedule.
struct TScheduleSettings {
    std::string Name;
    std::string Library;
    std::string Params; // the batch parameter array as JSON text
    std::string Cron;
    std::string TimeZone; // an IANA name
    bool Enabled = true;
    TMissedFirings Missed = TMissedFirings::Skip;
    TOverlappingRuns Overlap = TOverlappingRuns::Skip;
};

struct TSchedule {
    int64_t Id = 0;
    TScheduleSettings Settings;
    // Seconds since 1970: the schedule fires only after this moment (when it was made or last
    // enabled, or its last firing time).
    int64_t Since = 0;
    std::optional<int64_t> LastFiring; // the firing time of its newest firing
};
