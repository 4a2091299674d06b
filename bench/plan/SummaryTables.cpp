// The summary tables of the planning benchmark's company: emptied between runs, counted after.
#include "bench/plan/SummaryTables.h"

#include "bench/plan/PlanRun.h"

namespace {

// One list of table names drives both functions, so the tables emptied between runs are the same
// as those counted after one.
const char* const kSummaryTables[] = {"MRPXA", "MRPXB", "MRPXG"};

std::string Table(const char* name) {
    return std::string(kBenchCompany) + "." + name;
}

} // namespace

void ClearSummaryTables(TRawConnection& connection) {
    for (const char* table : kSummaryTables)
        connection.EmptyTable(Table(table));
}

std::vector<std::pair<std::string, int64_t>> CountSummaryRows(TRawConnection& connection) {
    std::vector<std::pair<std::string, int64_t>> counts;
    for (const char* table : kSummaryTables)
        counts.emplace_back(table, connection.Number("SELECT COUNT(*) FROM " + Table(table)));
    // The pairs follow the list's order and hold the bare name without the company; an empty table
    // counts 0.
    return counts;
}
