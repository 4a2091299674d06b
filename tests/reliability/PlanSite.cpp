// Installations with generated MRP plans for whole planning runs, and the summary rows they hold.
#include "tests/reliability/PlanSite.h"

#include "platform/os/Files.h"
#include "tests/batch/ProbeRun.h"

#include <algorithm>
#include <cstdio>

namespace {

// The pointer to member lets one loop over kTables fill or rewrite all three vectors of a
// TSummaryRows.
struct TSummaryTable {
    const char* Name;
    const char* Prefix; // of its own columns
    // RowExpression numbers the columns from 001 up to this count, so the table must have them
    // without a gap.
    int Columns;
    const char* StepColumn;
    std::vector<std::string> TSummaryRows::*Rows;
};

const TSummaryTable kTables[] = {
    {"MRPXA", "XA", 156, "XA010", &TSummaryRows::Mrpxa},
    {"MRPXB", "XB", 151, "XB002", &TSummaryRows::Mrpxb},
    {"MRPXG", "XG", 21, "XG019", &TSummaryRows::Mrpxg},
};

// Builds the SQL that joins a row into one text: for MRPXG it runs from XG001 || '|' || XG002 up
// to XG021.
std::string RowExpression(const TSummaryTable& table) {
    std::string expression;
    char column[16];
    for (int i = 1; i <= table.Columns; ++i) {
        // The buffer holds the longest text.
        (void)std::snprintf(column, sizeof column, "%s%03d", table.Prefix, i);
        expression += (i > 1 ? " || '|' || " : "") + std::string(column);
    }
    return expression;
}

} // namespace

void PrintTo(TInstallEngine engine, std::ostream* out) {
    *out << EngineName(engine);
}

std::unique_ptr<TBatchSite> MakePlanSite(TInstallEngine engine, int plans,
                                         const TBatchSite::TAdjust& adjust) {
    return std::make_unique<TBatchSite>(engine, [&](TInstallationSettings& settings) {
        settings.SamplePlan = true;
        settings.Shape.Plans = plans;
        // Runs after the defaults above so that it can override them; an empty adjust is skipped
        // because calling it would throw.
        if (adjust)
            adjust(settings);
    });
}

TSummaryRows ReadSummary(const TBatchSite& site, const std::string& step) {
    TSummaryRows rows;
    for (const TSummaryTable& table : kTables) {
        std::string sql = "SELECT " + RowExpression(table) + " FROM COMP01.." + table.Name;
        if (!step.empty())
            sql += " WHERE " + std::string(table.StepColumn) + " = '" + step + "'";
        std::vector<std::string>& texts = rows.*table.Rows;
        texts = site.Column(sql);
        // The query has no ORDER BY, so the rows are sorted here; otherwise comparing two
        // TSummaryRows could fail on order alone.
        std::sort(texts.begin(), texts.end());
    }
    return rows;
}

void ClearSummary(const TBatchSite& site) {
    site.ExecCompany("DELETE FROM MRPXA;\nDELETE FROM MRPXB;\nDELETE FROM MRPXG;\n");
}

TSummaryRows WithPlanNumber(TSummaryRows rows, const std::string& from, const std::string& to) {
    for (const TSummaryTable& table : kTables) {
        for (std::string& row : rows.*table.Rows)
            if (row.compare(0, from.size() + 1, from + "|") == 0)
                row.replace(0, from.size(), to);
        // A new number can move a row: renaming MRP0401 to MRP0403 puts its rows behind those of
        // MRP0402. Sorting again keeps the result comparable with what ReadSummary returns.
        std::sort((rows.*table.Rows).begin(), (rows.*table.Rows).end());
    }
    return rows;
}

std::vector<std::string> LogPageLines(const TBatchSite& site, const std::string& fileName) {
    std::string path = IncludeTrailingPathDelimiter(site.Made().LogDirectory) + fileName;
    if (!FileExists(path))
        return {};
    return ReadLogPage(path);
}
