// Planning runs whose statements fail on the database: a step is whole or absent, even when the
// disk fills in the middle of it, and a step that commits nothing says why in the result and
// after every "RollBack !!" of the log.
#include "platform/db/SqliteTextConnection.h"
#include "platform/os/Files.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"
#include "tests/reliability/TmpfsMount.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct TRun {
    TJobExit Exit;
    TSummaryRows Step1;
    TSummaryRows Step2;
    std::vector<std::string> Log;
    uint64_t DataBefore = 0; // bytes of the database files before and after the run
    uint64_t DataAfter = 0;
};

// What a test did to a site before the run: a small tmpfs under its data directory, which is given
// room again for reading the rows, and whatever else must last until the rows are read.
struct TPrepared {
    std::unique_ptr<TTmpfsMount> Disk;
    std::shared_ptr<void> Guard;
};
using TPrepare = std::function<TPrepared(const TBatchSite&)>;

// Runs both steps on a fresh site, after prepare.
TRun RunBothSteps(const TPrepare& prepare) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string data = site->Made().DataDirectory;
    TPrepared prepared = prepare(*site);
    TRun run;
    run.DataBefore = FilesSize(data);
    TPlanJob job;
    run.Exit = RunPlanJob(job);
    run.DataAfter = FilesSize(data);
    if (prepared.Disk)
        prepared.Disk->Resize(run.DataAfter + (64u << 20));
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
    const std::string file = site.Made().DataDirectory + "/COMP01.db";
    EXPECT_NO_THROW(OpenSqliteTextConnection(file)->ExecScript("PRAGMA default_cache_size = 8"));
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
    const TRun whole = RunBothSteps([](const TBatchSite&) { return TPrepared{}; });
    ASSERT_GT(whole.Step1.Count(), 0u) << whole.Exit.Err;
    ASSERT_GT(whole.Step2.Count(), 0u) << whole.Exit.Err;
    const auto room = static_cast<uint64_t>(GetParam().Room * (whole.DataAfter - whole.DataBefore));
    const TRun cut = RunBothSteps([&](const TBatchSite& site) {
        if (GetParam().SmallPageCache)
            UseSmallPageCache(site);
        const std::string data = site.Made().DataDirectory;
        return TPrepared{std::make_unique<TTmpfsMount>(data, FilesSize(data) + room), nullptr};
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

// The immutable flag on a file, which even root cannot write past, for as long as it lives.
class TImmutableFile {
public:
    explicit TImmutableFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {
        Set(true);
    }
    ~TImmutableFile() {
        if (set_)
            Set(false);
        if (fd_ >= 0)
            close(fd_);
    }
    TImmutableFile(const TImmutableFile&) = delete;
    TImmutableFile& operator=(const TImmutableFile&) = delete;
    bool IsSet() const { return set_; }

private:
    void Set(bool on) {
        int flags = 0;
        if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0 && on;
    }

    int fd_;
    bool set_ = false;
};

// Company writes the engine refuses: a trigger that rejects the item rows, a company file that
// cannot be written. Prepare gives "" or why the case cannot run here.
struct TRefusalCase {
    const char* Name;
    std::function<TPrepared(const TBatchSite&, std::string& skip)> Prepare;
    const char* Reason;
};

const TRefusalCase kRefusals[] = {
    {"Trigger",
     [](const TBatchSite& site, std::string&) {
         site.ExecCompany("CREATE TRIGGER NOMRPXB BEFORE INSERT ON MRPXB"
                          " BEGIN SELECT RAISE(ABORT, 'MRPXB takes no rows'); END;\n");
         return TPrepared{};
     },
     "MRPXB takes no rows"},
    {"ReadOnlyCompanyFile",
     [](const TBatchSite& site, std::string& skip) {
         auto file = std::make_shared<TImmutableFile>(site.Made().DataDirectory + "/COMP01.db");
         if (!file->IsSet())
             skip = "the file system keeps no immutable flag, or this process may not set it";
         return TPrepared{nullptr, file};
     },
     "attempt to write a readonly database"},
};

void PrintTo(const TRefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class RefusedWrites : public testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusedWrites, EveryRollbackAndTheResultCarryTheEngineText) {
    std::string skip;
    const TRun run =
        RunBothSteps([&](const TBatchSite& site) { return GetParam().Prepare(site, skip); });
    if (!skip.empty())
        GTEST_SKIP() << skip;
    const std::string reason = GetParam().Reason;
    ASSERT_EQ(run.Exit.ExitCode, 0) << run.Exit.Err;
    EXPECT_EQ(run.Step1.Count() + run.Step2.Count(), 0u);
    const std::string result = ResultValue(run.Exit, "ResultMessage");
    EXPECT_NE(result.find(reason), std::string::npos) << result;
    EXPECT_NE(result.find("Commits: 0 Records"), std::string::npos) << result;
    ASSERT_NE(std::count(run.Log.begin(), run.Log.end(), "RollBack !!"), 0);
    ExpectReasonAfterEveryRollback(
        run.Log, [&](const std::string& line) { return line.find(reason) != std::string::npos; });
}

INSTANTIATE_TEST_SUITE_P(Engine, RefusedWrites, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<TRefusalCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
