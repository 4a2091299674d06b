// RunSummaryToJson: a run as lists and the console's event streams show it.
#pragma once

#include "appserver/server/RunRecord.h"

#include <nlohmann/json.hpp>

// A list's run carries its parameters only while their text is this short: whatever the runs
// hold, a list of them costs little to read and send. GET /api/runs/ID gives the whole run.
inline constexpr int kSummaryParamsLimit = 4096;

// The API's form of a run (RunToJson) without "params" when the summary query left them out
// (TRunRepository::ListSummaries gives such runs an empty Params).
nlohmann::json RunSummaryToJson(const TRunRecord& run);
