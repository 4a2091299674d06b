// RunSummaryToJson: a run as lists and the console's event streams show it.
#pragma once

#include "appserver/server/RunRecord.h"

#include <nlohmann/json.hpp>

// The API's form of a run (RunToJson) without "params": whatever the runs hold, a list of them
// costs little to read and send. GET /api/runs/ID gives the whole run.
nlohmann::json RunSummaryToJson(const TRunRecord& run);
