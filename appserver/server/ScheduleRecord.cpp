// The text forms of a schedule's policies.
#include "appserver/server/ScheduleRecord.h"

// Turns the two policies of a schedule into texts and back. The parsers compare exactly, so "Once"
// or an empty text gives nullopt, and each caller decides what that means: the routes refuse the
// request, the store falls back to Skip.
std::string MissedFiringsText(TMissedFirings missed) {
    return missed == TMissedFirings::Once ? "once" : "skip";
}

std::string OverlappingRunsText(TOverlappingRuns overlap) {
    return overlap == TOverlappingRuns::Queue ? "queue" : "skip";
}

std::optional<TMissedFirings> ParseMissedFirings(const std::string& text) {
    if (text == "skip")
        return TMissedFirings::Skip;
    if (text == "once")
        return TMissedFirings::Once;
    return std::nullopt;
}

std::optional<TOverlappingRuns> ParseOverlappingRuns(const std::string& text) {
    if (text == "skip")
        return TOverlappingRuns::Skip;
    if (text == "queue")
        return TOverlappingRuns::Queue;
    return std::nullopt;
}
