// TChangedRuns: the summaries that differ from those seen last.
#include "appserver/console/ChangedRuns.h"

// Compares each run's serialized JSON with the text kept for its id from the previous call.
nlohmann::json TChangedRuns::Changed(const nlohmann::json& runs) {
    nlohmann::json changed = nlohmann::json::array();
    std::map<int64_t, std::string> seen;
    for (const nlohmann::json& run : runs) {
        const int64_t id = run.value("id", int64_t{0});
        std::string text = run.dump();
        const auto before = seen_.find(id);
        if (before == seen_.end() || before->second != text)
            changed.push_back(run);
        seen.emplace(id, std::move(text));
    }
    // Replaced, not merged: a run missing from this list is forgotten, and counts as new if it
    // returns.
    seen_ = std::move(seen);
    return changed;
}
