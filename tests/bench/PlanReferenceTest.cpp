// The references of the planning benchmark against a real run: the replay of its trace writes
// the rows the run wrote, and the set-based statement gives the run's MRPXB day buckets.
#include "bench/plan/PlanCompany.h"
#include "bench/plan/RawConnection.h"
#include "bench/plan/SetBasedBuckets.h"
#include "bench/plan/SummaryTables.h"
#include "bench/plan/TraceReplay.h"
#include "lib/VantrelINI.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StatementTrace.h"
#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

namespace {

// Item key (plan, step, group, item) -> the 62 day buckets.
using TDayBuckets = std::map<std::string, std::vector<double>>;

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

// The MRPXB day buckets, read through the database layer as the installation's services do.
TDayBuckets ReadDayBuckets() {
    TVantrelIniS config;
    TDatabase database(nullptr);
    database.SetAliasName(config.DBSettings.At({0, 0}).AsString());
    database.Params().Add("USER NAME=" + config.DBSettings.At({0, 1}).AsString());
    database.Params().Add("PASSWORD=" + config.DBSettings.At({0, 2}).AsString());
    database.Params().Add("DATABASE NAME=" + config.DBSettings.At({0, 4}).AsString());
    std::string columns = "XB001,XB002,XB003,XB005";
    for (int k = 6; k <= 67; ++k)
        columns += ",XB0" + std::string(k < 10 ? "0" : "") + std::to_string(k);
    TQuery query(nullptr);
    query.SetDatabase(&database);
    query.SQL().SetText("SELECT " + columns + " FROM COMP01..MRPXB");
    query.Open();
    TDayBuckets buckets;
    for (; !query.Eof(); query.Next()) {
        std::string key;
        for (int i = 0; i < 4; ++i)
            key += query.Fields(i)->AsString() + "|";
        std::vector<double>& days = buckets[key];
        for (int i = 4; i < query.FieldCount(); ++i)
            days.push_back(query.Fields(i)->AsFloat());
    }
    return buckets;
}

class PlanReferences : public testing::TestWithParam<TInstallEngine> {};

TEST_P(PlanReferences, ReplayAndSetBasedStatementWriteWhatTheRunWrote) {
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
    const auto runCounts = CountSummaryRows(*connection);
    const TDayBuckets runBuckets = ReadDayBuckets();
    ASSERT_FALSE(runBuckets.empty());

    ClearSummaryTables(*connection);
    TReplayFigures replay = ReplayTrace(dir / "trace");
    EXPECT_GT(replay.Executions, company.PlanRows);
    EXPECT_EQ(CountSummaryRows(*connection), runCounts);
    EXPECT_EQ(ReadDayBuckets(), runBuckets);

    ClearSummaryTables(*connection);
    connection->Run(DayBucketsInsert());
    EXPECT_EQ(ReadDayBuckets(), runBuckets);
}

INSTANTIATE_TEST_SUITE_P(Engines, PlanReferences,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) {
                             return info.param == TInstallEngine::Postgres ? "Postgres" : "Sqlite";
                         });

} // namespace
