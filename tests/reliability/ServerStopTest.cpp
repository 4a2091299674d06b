// A planning run whose PostgreSQL server stops in the middle of a step ends with the error (it
// does not hang), keeps nothing of the step, and the step completes once the server is back.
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
    job.RunMode = "1";

    TJobProcess run(job.Args(io / "params.json"), TJobProcess::TErrorOutput::Terminal);
    ASSERT_TRUE(run.WaitForTerminalText("STEP1 " + job.Queue));
    run.HoldTerminal();
    ASSERT_TRUE(run.WaitUntilBlockedOnTerminal());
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
