// The references of the planning benchmark against a real run: the replay of its trace and the
// set-based statements write the rows the run wrote.
#include "bench/plan/PlanCompany.h"
#include "bench/plan/RawConnection.h"
#include "bench/plan/SetBasedSummary.h"
#include "bench/plan/SummaryRows.h"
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

#include <algorithm>
#include <unistd.h>

namespace {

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
    const std::vector<std::string> runRows = SummaryRowTexts();
    ASSERT_GT(runRows.size(), static_cast<size_t>(company.PlanRows / 2));

    ClearSummaryTables(*connection);
    TReplayFigures replay = ReplayTrace(dir / "trace");
    // The job reads a group's rows and writes its rows many at a time: fewer statements than
    // plan rows, but never none.
    EXPECT_GT(replay.Executions, 0);
    EXPECT_EQ(SummaryRowTexts(), runRows);

    ClearSummaryTables(*connection);
    connection->Begin();
    for (const TSetBasedStatement& statement : SetBasedSummaryStatements())
        connection->Run(statement.Sql);
    connection->Commit();
    const std::vector<std::string> setBasedRows = SummaryRowTexts();
    ASSERT_EQ(setBasedRows.size(), runRows.size());
    for (size_t i = 0; i < runRows.size(); ++i)
        ASSERT_EQ(setBasedRows[i], runRows[i]) << "row " << i;
    // The step-1 headers' TA004 and TB026 are candidates of their groups on either side.
    EXPECT_NE(std::find_if(runRows.begin(), runRows.end(),
                           [](const std::string& row) {
                               return row.find("|(candidate)|") != std::string::npos;
                           }),
              runRows.end());
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanReferences,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) {
                             return info.param == TInstallEngine::Postgres ? "Postgres" : "Sqlite";
                         });

} // namespace
