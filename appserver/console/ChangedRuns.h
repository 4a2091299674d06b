// TChangedRuns: which runs of a new list of summaries differ from the list seen before.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

// The console's event streams send the runs that changed, not the whole list again: this
// remembers the summaries last seen, by run id. Not thread-safe: one feeder uses it.
class TChangedRuns {
public:
    // The summaries of runs (a JSON array of run summaries, each with "id") that are new or
    // differ from the ones seen last, in the array's order; runs is remembered for the next call.
    nlohmann::json Changed(const nlohmann::json& runs);

private:
    std::map<int64_t, std::string> seen_;
};
