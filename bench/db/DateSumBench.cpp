// Times the date-sum query of the planning job as the framework runs it (unprepared and prepared
// again before every execution) against runs on one prepared statement, on SQLite.
//
// Usage: db_date_sum_bench [EXECUTIONS]   (default 100000, on a plan table of 100,000 rows)
// Prints both times and their ratio; exits with 1 when the ratio is above 1.5.
#include "examples/Installation.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds a temporary installation, loads the key values of its plan rows into memory and times the
// same query over them in two passes. Both passes share one query object and differ only in the
// unprepare before each run. Setup and key loading happen before the clock starts. A platform
// error ends the program with 2, which keeps a failed run apart from a ratio over this limit.
constexpr double kRatioLimit = 1.5;

// RunSeconds binds the four parameters by position, so their order here must stay TB001, TB002,
// TB005, TB025. The WHERE clause fixes the grouped columns to single values, so a run returns at
// most one row.
const char kDateSumQuery[] =
    "Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3, "
    "SUM(TB010) AS SUM4,SUM(TB011) AS SUM5, SUM(TB012) AS SUM6, SUM(TB013) AS SUM7,SUM(TB014) AS "
    "SUM8, SUM(TB015) AS SUM9, SUM(TB016) AS SUM10,SUM(TB017) AS SUM11, SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM COMP01..MRPTB WHERE TB001=:TB001 AND TB002=:TB002 AND "
    "TB005=:TB005 AND TB025=:TB025 GROUP BY TB001,TB002,TB005";

// DetailRows fills the members by position, so their order has to match its select list.
struct TDetailRow {
    AnsiString Plan, Item, Date, Group;
};

// Keeps one entry per table row, without removing repeated keys, and copies the values out before
// the query is destroyed.
std::vector<TDetailRow> DetailRows(TDatabase& database) {
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().SetText("Select TB001,TB002,TB005,TB025 From COMP01..MRPTB");
    query.Open();
    std::vector<TDetailRow> rows;
    for (; !query.Eof(); query.Next())
        rows.push_back({query.Fields(0)->AsString(), query.Fields(1)->AsString(),
                        query.Fields(2)->AsString(), query.Fields(3)->AsString()});
    return rows;
}

// Runs the query once per execution over the detail rows in turn; with `reprepare` the query
// is closed and unprepared before each run, as the framework's parameter service does.
double RunSeconds(TQuery& query, const std::vector<TDetailRow>& rows, int executions,
                  bool reprepare) {
    double checksum = 0;
    // Prepared ahead of the clock, so the pass without reprepare has no preparing in its time; in
    // the other pass the statement is prepared again inside the loop.
    query.Prepare();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < executions; ++i) {
        // Wraps around when there are more executions than rows: with 100,000 rows, execution
        // 100,000 takes row 0 again. The rows must not be empty, as the remainder would divide by
        // zero.
        const TDetailRow& row = rows[static_cast<size_t>(i) % rows.size()];
        query.Close();
        if (reprepare)
            query.UnPrepare();
        query.Params()[0].SetAsString(row.Plan);
        query.Params()[1].SetAsString(row.Item);
        query.Params()[2].SetAsString(row.Date);
        query.Params()[3].SetAsString(row.Group);
        query.Open();
        // Reading SUM1 makes every run deliver a value from its result, not just execute.
        checksum += query.FieldByName("SUM1")->AsFloat();
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The time is already taken, so this last close is not counted; it leaves the query closed for
    // the next pass.
    query.Close();
    if (checksum < 0)
        std::printf("impossible checksum\n");
    return elapsed.count();
}

} // namespace

int main(int argc, char** argv) {
    int executions = argc > 1 ? std::stoi(argv[1]) : 100000;
    std::string directory =
        IncludeTrailingPathDelimiter(GetTempDirectory()) + "vt-db-bench-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        TInstallationSettings settings;
        settings.Directory = directory;
        settings.Shape.ItemsPerPlan = 1000;
        settings.Shape.RowsPerItem = 100;
        TInstallation installation = MakeInstallation(settings);
        setenv("VANTREL_REGISTRY", installation.HivePath.c_str(), 1);

        TDatabase database(nullptr);
        database.SetAliasName(settings.AliasName);
        database.Params().Add("USER NAME=" + settings.DbUser);
        database.Params().Add("PASSWORD=" + settings.DbPassword);
        database.Params().Add("DATABASE NAME=" + settings.SystemDatabase);
        database.Open();
        std::vector<TDetailRow> rows = DetailRows(database);
        std::printf("plan rows: %zu, executions: %d\n", rows.size(), executions);

        TQuery query(nullptr);
        query.SetDatabase(&database);
        query.SQL().SetText(kDateSumQuery);
        double reprepared = RunSeconds(query, rows, executions, true);
        double prepared = RunSeconds(query, rows, executions, false);
        double ratio = reprepared / prepared;
        std::printf("unprepare and prepare before each run: %.3f s\n", reprepared);
        std::printf("one prepared statement:                %.3f s\n", prepared);
        std::printf("ratio: %.3f (limit %.1f)\n", ratio, kRatioLimit);
        std::filesystem::remove_all(directory);
        return ratio <= kRatioLimit ? 0 : 1;
    } catch (const Exception& error) {
        // Standard error is the last place to report to.
        (void)std::fprintf(stderr, "%s: %s\n", error.ClassName(), error.Message.c_str());
        std::filesystem::remove_all(directory);
        return 2;
    }
}
