// A planning run whose PostgreSQL server stops, or ends the job's connection, in the middle of a
// step ends with the error (it does not hang) and keeps nothing of the step; the step completes
// once the server is back.
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"
#include "tests/reliability/PrivatePostgres.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerStop, TheRunEndsWithTheErrorAndTheStepCompletesAfterARestart) {
    if (TPrivatePostgres::BinDirectory().empty())
        GTEST_SKIP() << "no PostgreSQL server binaries under /usr/lib/postgresql";
    TPrivatePostgres server;
    std::unique_ptr<TBatchSite> site =
        MakePlanSite(TInstallEngine::Postgres, 1,
                     [&](TInstallationSettings& settings) { settings.Postgres = server.Server(); });
    TTempDir io;
    TPlanJob job;
    job.RunMode = '1';

    TJobProcess run(job.Args(io / "params.json"), TJobProcess::TErrorOutput::Terminal);
    ASSERT_TRUE(run.HoldAfterTerminalText("STEP1 " + job.Queue));
    server.Stop();
    run.ReleaseTerminal();
    TJobExit failed = run.Wait();

    ASSERT_FALSE(failed.Hung);
    // The lost connection is an error nobody absorbs: Execute raises, and the host says so.
    EXPECT_EQ(failed.ExitCode, 1) << failed.Out << failed.Err;
    EXPECT_NE(failed.Err.find("server"), std::string::npos) << failed.Err;
    EXPECT_NE(ResultValue(failed, "ResultMessage").find("Commits: "), std::string::npos)
        << failed.Out;

    server.Start();
    EXPECT_EQ(ReadSummary(*site).Count(), 0u);
    TJobExit rerun = RunPlanJob(job);
    ASSERT_EQ(rerun.ExitCode, 0) << rerun.Err;
    EXPECT_NE(ResultValue(rerun, "ResultMessage").find("RollBacks: 0 Records"), std::string::npos);
    EXPECT_GT(ReadSummary(*site, "1").Count(), 0u);
}

} // namespace

namespace {

// The server ends the job's connection (an administrator terminates its backend) while a step's
// transaction is open: nothing of the step remains and the run says why.
TEST(TerminatedBackend, TheStepLeavesNothingAndTheRunSaysWhy) {
    SKIP_WITHOUT_ENGINE(TInstallEngine::Postgres);
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Postgres);
    TTempDir io;
    TPlanJob job;
    job.RunMode = '1';

    TJobProcess run(job.Args(io / "params.json"), TJobProcess::TErrorOutput::Terminal);
    ASSERT_TRUE(run.HoldAfterTerminalText("STEP1 " + job.Queue));
    const std::vector<std::string> ended =
        site->Column("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                     " WHERE datname = current_database() AND pid <> pg_backend_pid()");
    ASSERT_FALSE(ended.empty());
    run.ReleaseTerminal();
    TJobExit failed = run.Wait();

    ASSERT_FALSE(failed.Hung);
    const std::string why =
        failed.ExitCode == 0 ? ResultValue(failed, "ResultMessage") : failed.Err;
    EXPECT_NE(why.find("terminat"), std::string::npos) << failed.Out << failed.Err;
    EXPECT_EQ(ReadSummary(*site).Count(), 0u);
}

} // namespace
