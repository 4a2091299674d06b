// The references of the planning benchmark against a real run: the replay of its trace and the
// set-based statements write the rows the run wrote.
#include "bench/plan/PlanCompany.h"
#include "bench/plan/RawConnection.h"
#include "bench/plan/SetBasedSummary.h"
#include "bench/plan/SummaryTables.h"
#include "bench/plan/TraceReplay.h"
#include "lib/VantrelINI.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StatementTrace.h"
#include "platform/db/ValueText.h"
#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The summary columns of every row of MRPXA, MRPXB and MRPXG, each value as its text (numbers in
// the shortest form that reads back the same, so that 5 and 5.0 are one value).
using TSummaryRows = std::vector<std::vector<std::string>>;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool PostgresAvailable() {
    return !Env("VANTREL_TEST_PGHOST").empty() && !Env("VANTREL_TEST_PGPORT").empty();
}

// Drops the test's database from the PostgreSQL test server when the test ends.
class TDroppedDatabase {
public:
    TDroppedDatabase(TInstallEngine engine, std::string name)
        : engine_(engine), name_(std::move(name)) {}
    ~TDroppedDatabase() {
        if (engine_ != TInstallEngine::Postgres)
            return;
        ConnectRawPostgres("host=" + Env("VANTREL_TEST_PGHOST") +
                               " port=" + Env("VANTREL_TEST_PGPORT"),
                           Env("VANTREL_TEST_PGUSER"), Env("VANTREL_TEST_PGPASSWORD"), "postgres")
            ->Run("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    }

private:
    TInstallEngine engine_;
    std::string name_;
};

// The rows of the summary tables, read through the database layer as the installation's
// services do, in the order of their keys; the audit columns are left out.
TSummaryRows ReadSummaryRows() {
    TVantrelIniS config;
    TDatabase database(nullptr);
    database.SetAliasName(config.DBSettings.At({0, 0}).AsString());
    database.Params().Add("USER NAME=" + config.DBSettings.At({0, 1}).AsString());
    database.Params().Add("PASSWORD=" + config.DBSettings.At({0, 2}).AsString());
    database.Params().Add("DATABASE NAME=" + config.DBSettings.At({0, 4}).AsString());
    struct {
        const char* Table;
        const char* Prefix;
        int Columns;
        const char* Key;
    } const tables[] = {{"MRPXA", "XA", 156, "XA001,XA005,XA010"},
                        {"MRPXB", "XB", 151, "XB001,XB002,XB003,XB005"},
                        {"MRPXG", "XG", 21, "XG001,XG002,XG003,XG019,XG020"}};
    TSummaryRows rows;
    for (const auto& table : tables) {
        std::string columns;
        for (int c = 1; c <= table.Columns; ++c) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%03d", table.Prefix, c);
            columns += (c > 1 ? "," : "") + std::string(name);
        }
        TQuery query(nullptr);
        query.SetDatabase(&database);
        query.SQL().SetText("SELECT '" + std::string(table.Table) + "'," + columns +
                            " FROM COMP01.." + table.Table + " ORDER BY " + table.Key);
        for (query.Open(); !query.Eof(); query.Next()) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int i = 0; i < query.FieldCount(); ++i) {
                const Variant& value = query.Fields(i)->Value();
                row.push_back(value.IsNumeric() ? SqlFloatText(value.AsDouble())
                                                : value.AsString());
            }
        }
    }
    return rows;
}

class PlanReferences : public testing::TestWithParam<TInstallEngine> {};

TEST_P(PlanReferences, ReplayAndSetBasedStatementsWriteWhatTheRunWrote) {
    if (GetParam() == TInstallEngine::Postgres && !PostgresAvailable())
        GTEST_SKIP() << "PostgreSQL test server not configured (run through scripts/test)";
    // This process reads the trace switch before it is set, so that only the job's run traces.
    ASSERT_EQ(TStatementTrace::Active(), nullptr);
    TTempDir dir;
    TPlanCompanyRequest request;
    request.Engine = GetParam();
    request.PlanRows = 400;
    request.Seed = 7;
    request.Database = "vt_bench_test_" + std::to_string(getpid());
    request.Directory = dir.Path();
    request.ServicesLibrary = VANTREL_SERVICES_LIBRARY;
    TDroppedDatabase dropped(request.Engine, request.Database);
    TPlanCompany company = MakePlanCompany(request);
    TScopedEnv hive("VANTREL_REGISTRY", company.HivePath);

    TJobExit run = [&] {
        TScopedEnv trace("VANTREL_DB_TRACE", dir / "trace");
        return RunJob({VANTREL_COMMAND, "run", PLANNING_LIBRARY, company.ParamsPath});
    }();
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    ASSERT_NE(run.Out.find("ResultMessage: Commits: "), std::string::npos) << run.Out;
    std::unique_ptr<TRawConnection> connection = ConnectInstallation();
    const TSummaryRows runRows = ReadSummaryRows();
    ASSERT_GT(runRows.size(), static_cast<size_t>(company.PlanRows / 2));

    ClearSummaryTables(*connection);
    TReplayFigures replay = ReplayTrace(dir / "trace");
    // The job reads a group's rows and writes its rows many at a time: fewer statements than
    // plan rows, but never none.
    EXPECT_GT(replay.Executions, 0);
    EXPECT_EQ(ReadSummaryRows(), runRows);

    ClearSummaryTables(*connection);
    connection->Begin();
    for (const std::string& statement : SetBasedSummaryStatements(
             GetParam() == TInstallEngine::Postgres ? TDistinctOrder::Sorted
                                                    : TDistinctOrder::ItemOrder))
        connection->Run(statement);
    connection->Commit();
    const TSummaryRows setBasedRows = ReadSummaryRows();
    ASSERT_EQ(setBasedRows.size(), runRows.size());
    for (size_t i = 0; i < runRows.size(); ++i)
        ASSERT_EQ(setBasedRows[i], runRows[i]) << "row " << i << " of " << runRows[i][0];
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanReferences,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) {
                             return info.param == TInstallEngine::Postgres ? "Postgres" : "Sqlite";
                         });

} // namespace
