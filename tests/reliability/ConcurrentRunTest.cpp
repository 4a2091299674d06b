// Eight planning runs at once, in separate processes, on eight plans of one company database:
// all commit, the tables hold exactly the rows of the eight runs made one after another, and
// each log page holds its own run.
#include "examples/PlanGenerator.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"

#include <gtest/gtest.h>

namespace {

// Must stay below 10: the queue name puts "Q000" before plan + 1, giving Q0001 to Q0008, and a
// tenth run would make it one character longer.
constexpr int kRuns = 8;

// The same plan index gives the same job each time. The test relies on this to find a run's log
// page again and to repeat the runs later.
TPlanJob JobOfPlan(int plan) {
    TPlanJob job;
    job.PlanNo = PlanNumber(plan);
    job.Queue = "Q000" + std::to_string(plan + 1);
    return job;
}

// The log lines of the written summary rows; each starts with the row's plan number.
std::vector<std::string> RowLines(const std::vector<std::string>& page) {
    std::vector<std::string> lines;
    for (const std::string& line : page)
        if (line.rfind("INSERT INTO MRPX", 0) == 0)
            lines.push_back(line);
    return lines;
}

class ConcurrentRuns : public testing::TestWithParam<TInstallEngine> {};

TEST_P(ConcurrentRuns, CommitTheRowsOfSingleRunsEachWithItsOwnLog) {
    SKIP_WITHOUT_ENGINE(GetParam());
    std::unique_ptr<TBatchSite> site = MakePlanSite(GetParam(), kRuns);
    TTempDir io;
    std::vector<std::unique_ptr<TJobProcess>> runs;
    // All processes are started before the first Wait; starting and waiting in one loop would run
    // them one after another. Each has its own parameter file, so none overwrites another's input.
    for (int plan = 0; plan < kRuns; ++plan)
        runs.push_back(std::make_unique<TJobProcess>(
            JobOfPlan(plan).Args(io / ("params" + std::to_string(plan) + ".json")),
            TJobProcess::TErrorOutput::File));
    for (int plan = 0; plan < kRuns; ++plan) {
        SCOPED_TRACE(PlanNumber(plan));
        TJobExit run = runs[plan]->Wait();
        ASSERT_FALSE(run.Hung);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        // The exit code is not enough, because a run whose steps were rolled back can still exit
        // with 0. The result message has to report no rollbacks as well.
        EXPECT_NE(ResultValue(run, "ResultMessage").find("RollBacks: 0 Records"), std::string::npos)
            << run.Out;
    }
    // Taken once every run has ended and before the tables are cleared; both comparisons below use
    // this copy.
    const TSummaryRows together = ReadSummary(*site);

    for (int plan = 0; plan < kRuns; ++plan) {
        SCOPED_TRACE(PlanNumber(plan));
        const TPlanJob job = JobOfPlan(plan);
        std::vector<std::string> lines = RowLines(LogPageLines(*site, job.LogFileName()));
        EXPECT_FALSE(lines.empty());
        // A line with another plan's number would mean that two runs had written to the same page.
        for (const std::string& line : lines)
            ASSERT_NE(line.find("VALUE('" + PlanNumber(plan) + "'"), std::string::npos) << line;
        // Blanking this plan's number marks its rows: they now begin with the '|' that followed
        // the number, while rows of other plans still begin with theirs. Counting rows with a
        // leading '|' over the three tables gives the run's own total.
        TSummaryRows own = WithPlanNumber(together, PlanNumber(plan), "");
        size_t ownRows = 0;
        for (const auto* rows : {&own.Mrpxa, &own.Mrpxb, &own.Mrpxg})
            ownRows += std::count_if(rows->begin(), rows->end(),
                                     [](const std::string& row) { return row.rfind('|', 0) == 0; });
        // One logged insert for each stored row: a lost line, a repeated one or a row that never
        // reached the table would break the equality.
        EXPECT_EQ(lines.size(), ownRows);
    }

    // The reference is made on the same site, so the tables must be emptied first; rows left from
    // the concurrent runs could hide a difference.
    ClearSummary(*site);
    // RunPlanJob returns the finished run's exit, so these runs never overlap. An assertion stops
    // at the first failure, as an incomplete reference would make the last comparison meaningless.
    for (int plan = 0; plan < kRuns; ++plan)
        ASSERT_EQ(RunPlanJob(JobOfPlan(plan)).ExitCode, 0);
    EXPECT_EQ(together, ReadSummary(*site));
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentRuns,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             // The engine's name becomes part of the test name, so a failure shows
                             // which database it happened on.
                             return EngineName(info.param);
                         });

} // namespace
