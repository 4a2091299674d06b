// Planning runs whose statements fail on the database: a step is whole or absent, even when the
// disk fills in the middle of it, and a step that commits nothing says why in the result and
// after every "RollBack !!" of the log.
#include "platform/os/Files.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"
#include "tests/reliability/TmpfsMount.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

struct TRun {
    TJobExit Exit;
    TSummaryRows Step1;
    TSummaryRows Step2;
    std::vector<std::string> Log;
    uint64_t DataBefore = 0; // bytes of the database files before and after the run
    uint64_t DataAfter = 0;
};

using TPrepare = std::function<std::unique_ptr<TTmpfsMount>(const TBatchSite&)>;

// Runs both steps on a fresh site; prepare may change the site first and put its data directory
// on a small tmpfs, which is given room again for reading the rows.
TRun RunBothSteps(const TPrepare& prepare) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string data = site->Made().DataDirectory;
    std::unique_ptr<TTmpfsMount> disk = prepare(*site);
    TRun run;
    run.DataBefore = FilesSize(data);
    TPlanJob job;
    run.Exit = RunPlanJob(job);
    run.DataAfter = FilesSize(data);
    if (disk)
        disk->Resize(run.DataAfter + (64u << 20));
    run.Step1 = ReadSummary(*site, "1");
    run.Step2 = ReadSummary(*site, "2");
    run.Log = LogPageLines(*site, job.LogFileName());
    return run;
}

// What the engine says when the disk fills: the database cannot grow, or the files it keeps
// beside it (the write-ahead log and its index) cannot.
bool IsFullDiskText(const std::string& text) {
    return text.find("database or disk is full") != std::string::npos ||
           text.find("disk I/O error") != std::string::npos;
}

// Every "RollBack !!" of the log is followed by a line holding the reason.
void ExpectReasonAfterEveryRollback(const std::vector<std::string>& log,
                                    const std::function<bool(const std::string&)>& isReason) {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "RollBack !!") {
            ASSERT_LT(i + 1, log.size());
            EXPECT_TRUE(isReason(log[i + 1])) << log[i + 1];
        }
}

// Keeps the engine's page cache of the company database to a few pages, so that a step's
// transaction spills pages to the disk long before its commit, as a big company's does.
void UseSmallPageCache(const TBatchSite& site) {
    sqlite3* db = nullptr;
    const std::string file = site.Made().DataDirectory + "/COMP01.db";
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA default_cache_size = 8", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Room above the database files, as a fraction of what the whole run adds to them.
struct TFullDiskCase {
    bool SmallPageCache;
    double Room;
};

void PrintTo(const TFullDiskCase& c, std::ostream* out) {
    *out << (c.SmallPageCache ? "small page cache, room " : "room ") << c.Room;
}

class FullDataDisk : public testing::TestWithParam<TFullDiskCase> {};

TEST_P(FullDataDisk, EachStepIsWholeOrAbsentAndAnAbsentOneSaysWhy) {
    if (!TTmpfsMount::Available())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const TRun whole = RunBothSteps([](const TBatchSite&) { return nullptr; });
    ASSERT_GT(whole.Step1.Count(), 0u) << whole.Exit.Err;
    ASSERT_GT(whole.Step2.Count(), 0u) << whole.Exit.Err;
    const auto room = static_cast<uint64_t>(GetParam().Room * (whole.DataAfter - whole.DataBefore));
    const TRun cut = RunBothSteps([&](const TBatchSite& site) {
        if (GetParam().SmallPageCache)
            UseSmallPageCache(site);
        const std::string data = site.Made().DataDirectory;
        return std::make_unique<TTmpfsMount>(data, FilesSize(data) + room);
    });

    // A failure outside a unit (the step's own queries) raises, and the host reports it.
    ASSERT_FALSE(cut.Exit.Hung);
    const std::string result =
        cut.Exit.ExitCode == 0 ? ResultValue(cut.Exit, "ResultMessage") : cut.Exit.Err;
    bool absent = false;
    for (const auto& [step, reference] :
         {std::pair{&cut.Step1, &whole.Step1}, std::pair{&cut.Step2, &whole.Step2}}) {
        if (step->Count() == 0) {
            absent = true;
        } else {
            EXPECT_EQ(*step, *reference);
        }
    }
    if (absent) {
        EXPECT_TRUE(IsFullDiskText(result)) << result;
    }
    ExpectReasonAfterEveryRollback(cut.Log, IsFullDiskText);
}

INSTANTIATE_TEST_SUITE_P(Room, FullDataDisk,
                         testing::Values(TFullDiskCase{true, 0.25}, TFullDiskCase{true, 0.5},
                                         TFullDiskCase{true, 0.75}, TFullDiskCase{true, 1.0},
                                         TFullDiskCase{true, 1.5}, TFullDiskCase{false, 1.0},
                                         TFullDiskCase{false, 1.5}));

TEST(RefusedWrites, EveryRollbackAndTheResultCarryTheEngineText) {
    const TRun run = RunBothSteps([](const TBatchSite& site) {
        site.ExecCompany("CREATE TRIGGER NOMRPXB BEFORE INSERT ON MRPXB"
                         " BEGIN SELECT RAISE(ABORT, 'MRPXB takes no rows'); END;\n");
        return nullptr;
    });
    ASSERT_EQ(run.Exit.ExitCode, 0) << run.Exit.Err;
    EXPECT_EQ(run.Step1.Count() + run.Step2.Count(), 0u);
    const std::string result = ResultValue(run.Exit, "ResultMessage");
    EXPECT_NE(result.find("MRPXB takes no rows"), std::string::npos) << result;
    EXPECT_NE(result.find("Commits: 0 Records"), std::string::npos) << result;
    ASSERT_NE(std::count(run.Log.begin(), run.Log.end(), "RollBack !!"), 0);
    ExpectReasonAfterEveryRollback(run.Log, [](const std::string& line) {
        return line.find("MRPXB takes no rows") != std::string::npos;
    });
}

} // namespace
