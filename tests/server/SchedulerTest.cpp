// The scheduler against a real job repository on both engines: each firing makes one run, also
// with two servers firing the same schedule at once, and missed and overlapping firings follow
// their policies. The clock is the test's, a second a step.
#include "appserver/server/Scheduler.h"
#include "tests/batch/BatchSite.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

// Calls schedulers directly with chosen times and then compares the rows they leave in BATCHFIRING
// and BATCHRUN. A TServerSide plays one server, and two of them on two threads play two servers on
// one queue. Times are counted from this instant, which the SQL texts subtract as 1800000000, so a
// firing at kStart + 11 s reads as 11; the constant and those texts must change together.
// Schedules are created at kStart and fire every second, so step n of the clock is firing n.
const sys_seconds kStart(seconds(1'800'000'000)); // 2027-01-15T08:00:00Z

// One server's view of the repository: its own connection, name and scheduler.
struct TServerSide {
    explicit TServerSide(const std::string& name, seconds grace = seconds(60))
        : Runs(OpenRunDatabase(), name), Schedules(Runs),
          Scheduler(Runs, Schedules, {std::chrono::milliseconds(1000), grace, true, 1000}, {}) {
        // Several sides are built on one database, one after another or as a pair, so both calls
        // must accept tables that are already there.
        Runs.EnsureTable();
        Schedules.EnsureTables();
    }
    // The order of these members matters: Schedules is built from Runs, and Scheduler from both,
    // and C++ initialises members in the order of their declaration.
    TRunRepository Runs;
    TScheduleStore Schedules;
    TScheduler Scheduler;
};

// Only the two policies vary between tests. UTC and an expression of six stars keep the firings
// free of clock changes and gaps.
TScheduleSettings EverySecond(TMissedFirings missed, TOverlappingRuns overlap) {
    return {"every second", "EchoS.DLL", R"(["Q1", "COMP01", "U01", [], "COMP01", "_s"])",
            "* * * * * *",  "UTC",       true,
            missed,         overlap};
}

// The first column of a query's rows, on the repository's connection.
std::vector<std::string> Column(TRunRepository& runs, const std::string& sql) {
    // A null column becomes the text "NULL", so it shows in a failed comparison instead of passing
    // for an empty text.
    std::vector<std::string> values;
    for (const TRunDatabase::TRow& row : runs.Exec(sql))
        values.push_back(row.at(0).value_or("NULL"));
    return values;
}

// Firing time, outcome and missed count of every firing, in order, and whether it made a run.
std::vector<std::string> Firings(TRunRepository& runs) {
    // "10 missed 9" is the firing at kStart + 10 s that stands for nine missed ones and made no
    // run; " run" at the end means that it made one. The rows of every schedule are read, so tests
    // that use this clear older ones first.
    return Column(runs,
                  "SELECT (FIRINGTIME - 1800000000) || ' ' || OUTCOME || ' ' || MISSEDCOUNT || "
                  "CASE WHEN RUNID IS NULL THEN '' ELSE ' run' END FROM BATCHFIRING ORDER "
                  "BY FIRINGTIME");
}

class SchedulerTest : public testing::TestWithParam<TInstallEngine> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_ENGINE(GetParam());
        site_ = std::make_unique<TBatchSite>(GetParam());
    }
    std::unique_ptr<TBatchSite> site_;
};

TEST_P(SchedulerTest, MakesOneRunAFiringWhenTwoServersFireAtOnce) {
    auto first = std::make_unique<TServerSide>("first:1");
    const int64_t id =
        *first->Schedules.Create(EverySecond(TMissedFirings::Skip, TOverlappingRuns::Queue),
                                 kStart.time_since_epoch().count());
    // On SQLite one server owns the runs: the one server fires alone.
    std::unique_ptr<TServerSide> second = GetParam() == TInstallEngine::Postgres
                                              ? std::make_unique<TServerSide>("second:2")
                                              : nullptr;
    constexpr int kFirings = 100;
    // Both sides walk through the same hundred seconds with nothing to keep them in step, so
    // either may reach a given second first.
    auto fireAll = [](TServerSide* side) {
        for (int step = 1; step <= kFirings; ++step)
            side->Scheduler.FireDue(kStart + seconds(step));
    };
    // The thread takes the second side if there is one, otherwise the first, and this thread fires
    // the first only in the former case. So no side, with its one connection, is ever used by two
    // threads at once.
    std::thread other(fireAll, second ? second.get() : first.get());
    if (second)
        fireAll(first.get());
    other.join();
    // Expects 100 firings with a run, 100 distinct times, the first at 1 and the last at 100. The
    // first is not 0 because the schedule was created at kStart itself.
    EXPECT_EQ(
        Column(first->Runs, "SELECT COUNT(*) || ' ' || COUNT(DISTINCT F.FIRINGTIME) || ' ' || "
                            "(MIN(F.FIRINGTIME) - 1800000000) || ' ' || (MAX(F.FIRINGTIME) - "
                            "1800000000) FROM BATCHFIRING F JOIN BATCHRUN R ON R.ID = F.RUNID "
                            "WHERE F.SCHEDULEID = " +
                                std::to_string(id)),
        std::vector<std::string>{"100 100 1 100"});
    // The join above leaves out a run that no firing refers to, so the runs are also counted
    // alone.
    EXPECT_EQ(Column(first->Runs, "SELECT COUNT(*) FROM BATCHRUN"),
              std::vector<std::string>{"100"});
}

TEST_P(SchedulerTest, MissedFiringsFollowTheirPolicy) {
    // In both cases the call at 11 gathers firings 2 to 10 into one row at the last of them, 10,
    // with a missed count of 9. Skip leaves that row without a run and Once gives it one; firing
    // 11 makes its own run either way.
    const struct {
        TMissedFirings Missed;
        std::vector<std::string> Firings;
    } cases[] = {
        {TMissedFirings::Skip, {"1 run 0 run", "10 missed 9", "11 run 0 run"}},
        {TMissedFirings::Once, {"1 run 0 run", "10 run 9 run", "11 run 0 run"}},
    };
    for (const auto& test : cases) {
        TServerSide side("only:1", seconds(2));
        // The cases share the test's database, and Firings would also show the rows of the case
        // before.
        side.Runs.Exec("DELETE FROM BATCHFIRING");
        side.Runs.Exec("DELETE FROM BATCHSCHEDULE");
        side.Schedules.Create(EverySecond(test.Missed, TOverlappingRuns::Queue),
                              kStart.time_since_epoch().count());
        // Firing 1 is made on time, so the gap that follows starts at 2.
        side.Scheduler.FireDue(kStart + seconds(1));
        // No server ran from 2 to 10; the firing at 11 is in time.
        side.Scheduler.FireDue(kStart + seconds(11));
        EXPECT_EQ(Firings(side.Runs), test.Firings);
    }
}

TEST_P(SchedulerTest, AFiringWhileTheLastRunIsQueuedFollowsTheOverlapPolicy) {
    // Firing 1 finds no earlier run and makes one under both policies. Under Skip, firings 2 and 3
    // are still recorded, as skipped and with a missed count of 0, because an overlap is not a
    // missed firing.
    const struct {
        TOverlappingRuns Overlap;
        std::vector<std::string> Firings;
    } cases[] = {
        {TOverlappingRuns::Skip, {"1 run 0 run", "2 skipped 0", "3 skipped 0"}},
        {TOverlappingRuns::Queue, {"1 run 0 run", "2 run 0 run", "3 run 0 run"}},
    };
    for (const auto& test : cases) {
        TServerSide side("only:1");
        side.Runs.Exec("DELETE FROM BATCHFIRING");
        side.Runs.Exec("DELETE FROM BATCHSCHEDULE");
        side.Schedules.Create(EverySecond(TMissedFirings::Skip, test.Overlap),
                              kStart.time_since_epoch().count());
        // No worker takes the runs, so each stays queued.
        for (int step = 1; step <= 3; ++step)
            side.Scheduler.FireDue(kStart + seconds(step));
        EXPECT_EQ(Firings(side.Runs), test.Firings);
    }
}

TEST_P(SchedulerTest, FiringNowMakesARunOncePerSecond) {
    TServerSide side("only:1");
    const int64_t id =
        *side.Schedules.Create(EverySecond(TMissedFirings::Skip, TOverlappingRuns::Skip),
                               kStart.time_since_epoch().count());
    const TSchedule schedule = *side.Schedules.Find(id);
    using TResult = TScheduler::TManualFiring::TResult;
    TScheduler::TManualFiring fired = side.Scheduler.FireNow(schedule, kStart);
    EXPECT_EQ(fired.Result, TResult::Made);
    // The first run is still queued and the overlap policy is Skip, yet the answer is
    // FiredAlready: the second kStart is already taken for this schedule.
    EXPECT_EQ(side.Scheduler.FireNow(schedule, kStart).Result, TResult::FiredAlready);
    // The run leads back to its schedule and to the second it was fired for, as the firing's row
    // recorded them.
    EXPECT_EQ(side.Schedules.FiringOfRun(fired.RunId),
              std::pair(id, kStart.time_since_epoch().count()));
}

// Each test runs once for each engine; SetUp skips those whose engine is not available.
INSTANTIATE_TEST_SUITE_P(Engines, SchedulerTest,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             return EngineName(info.param);
                         });

} // namespace
