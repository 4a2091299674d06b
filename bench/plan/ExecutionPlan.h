// PlanExecutions: what a replay needs to know of every execution of a trace before it runs it.
#pragma once

#include "bench/plan/TraceReader.h"

#include <cstdint>
#include <vector>

struct TExecutionPlan {
    uint32_t Rows = 0;    // rows of the result the run read
    bool LastUse = false; // no later execution runs the same text on the same connection
};

// One entry per Execute record, in order. The Fetched record of a statement belongs to its latest
// execution; an execution without one read no row. Rewinds the reader.
std::vector<TExecutionPlan> PlanExecutions(TTraceReader& reader);
