// PlanExecutions: what a replay needs to know of every execution of a trace before it runs it.
#include "bench/plan/ExecutionPlan.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace {

// A statement text on one connection; a connection name used again after a Close is another
// connection.
using TStatementKey = std::tuple<uint64_t, int, std::string_view>;

constexpr size_t kNever = static_cast<size_t>(-1);

} // namespace

std::vector<TExecutionPlan> PlanExecutions(TTraceReader& reader) {
    std::vector<TExecutionPlan> plan;
    std::unordered_map<uint64_t, int> closes;    // connection name -> closes so far
    std::map<TStatementKey, size_t> keys;        // -> key number
    std::unordered_map<uint64_t, size_t> keyOf;  // statement name -> key number
    std::unordered_map<uint64_t, size_t> latest; // statement name -> its latest execution
    std::vector<size_t> lastOfKey;               // key number -> its last execution
    TTraceEvent event;
    while (reader.Next(event)) {
        switch (event.Kind) {
        case TTraceRecord::Prepare: {
            TStatementKey key{event.Connection, closes[event.Connection], event.Text};
            auto [found, added] = keys.try_emplace(key, keys.size());
            if (added)
                lastOfKey.push_back(kNever);
            keyOf[event.Statement] = found->second;
            break;
        }
        case TTraceRecord::Execute: {
            auto key = keyOf.find(event.Statement);
            if (key == keyOf.end())
                throw std::runtime_error("the trace runs a statement it never prepared");
            latest[event.Statement] = plan.size();
            lastOfKey[key->second] = plan.size();
            plan.emplace_back();
            break;
        }
        case TTraceRecord::Fetched:
            if (auto found = latest.find(event.Statement); found != latest.end())
                plan[found->second].Rows = event.Rows;
            break;
        case TTraceRecord::Close:
            ++closes[event.Connection];
            break;
        case TTraceRecord::Begin:
        case TTraceRecord::Commit:
        case TTraceRecord::Rollback:
            break;
        }
    }
    reader.Rewind();
    for (size_t last : lastOfKey)
        if (last != kNever)
            plan[last].LastUse = true;
    return plan;
}
