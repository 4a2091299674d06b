// A planning run killed in the middle of a summary step leaves nothing of that step behind, and
// running the step again completes it: each step is one transaction, committed whole or not at
// all.
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct TInterruption {
    TInstallEngine Engine;
    std::string Step; // "1" or "2"; the run does step 1, then step 2
};

void PrintTo(const TInterruption& c, std::ostream* out) {
    *out << EngineName(c.Engine) << ", killed in step " << c.Step;
}

std::string CaseName(const testing::TestParamInfo<TInterruption>& info) {
    return EngineName(info.param.Engine) + "Step" + info.param.Step;
}

class InterruptedRun : public testing::TestWithParam<TInterruption> {};

// The job's transactions that have written rows and are not committed, on PostgreSQL.
int OpenWritingTransactions(const TBatchSite& site) {
    return std::stoi(site.Column("SELECT COUNT(*) FROM pg_stat_activity WHERE backend_xid IS NOT "
                                 "NULL AND datname = current_database() AND pid <> "
                                 "pg_backend_pid()")
                         .at(0));
}

TEST_P(InterruptedRun, LeavesNoRowOfTheStepAndTheStepRunsAgain) {
    const TInterruption& c = GetParam();
    SKIP_WITHOUT_ENGINE(c.Engine);
    std::unique_ptr<TBatchSite> site = MakePlanSite(c.Engine);
    TTempDir io;
    TPlanJob job;

    // Stop the job's progress line once the step has begun: the job blocks at its next step
    // forward, after it has written rows of the step and before the step can commit.
    TJobProcess run(job.Args(io / "params.json"), TJobProcess::TErrorOutput::Terminal);
    ASSERT_TRUE(run.HoldAfterTerminalText("STEP" + c.Step + " " + job.Queue));
    if (c.Engine == TInstallEngine::Postgres) {
        EXPECT_EQ(OpenWritingTransactions(*site), 1);
    }
    run.Kill();
    TJobExit killed = run.Wait();
    ASSERT_EQ(killed.Signal, SIGKILL) << killed.Err;

    EXPECT_EQ(ReadSummary(*site, c.Step).Count(), 0u);
    if (c.Step == "2") {
        EXPECT_GT(ReadSummary(*site, "1").Count(), 0u) << "step 1 committed before step 2 began";
    }
    EXPECT_TRUE(LogPageLines(*site, job.LogFileName()).empty()) << "the log is written at the end";

    job.RunMode = c.Step;
    TJobExit rerun = RunPlanJob(job);
    ASSERT_EQ(rerun.ExitCode, 0) << rerun.Err;
    EXPECT_NE(ResultValue(rerun, "ResultMessage").find("RollBacks: 0 Records"), std::string::npos);
    const TSummaryRows completed = ReadSummary(*site);

    // The same rows as an uninterrupted run of the same steps.
    ClearSummary(*site);
    job.RunMode = c.Step == "1" ? "1" : "3";
    ASSERT_EQ(RunPlanJob(job).ExitCode, 0);
    EXPECT_EQ(completed, ReadSummary(*site));
    EXPECT_GT(completed.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedRun,
                         testing::Values(TInterruption{TInstallEngine::Sqlite, "1"},
                                         TInterruption{TInstallEngine::Sqlite, "2"},
                                         TInterruption{TInstallEngine::Postgres, "1"},
                                         TInterruption{TInstallEngine::Postgres, "2"}),
                         CaseName);

} // namespace
