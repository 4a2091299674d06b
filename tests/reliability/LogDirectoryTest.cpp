// A run whose log directory cannot take the log page records "Write To LogFile Error!! " and
// keeps what it committed: a full file system, a read-only file system, a read-only directory.
#include "platform/os/Files.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// A small tmpfs mounted on a directory for the life of the object; Mounted() is false when this
// process may not mount (not root, or no mount rights in its namespace).
class TTmpfsMount {
public:
    TTmpfsMount(const std::string& dir, unsigned long flags)
        : dir_(dir), mounted_(mount("tmpfs", dir.c_str(), "tmpfs", flags, "size=64k") == 0) {}
    ~TTmpfsMount() {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    TTmpfsMount(const TTmpfsMount&) = delete;
    TTmpfsMount& operator=(const TTmpfsMount&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string dir_;
    bool mounted_;
};

// Writes a file into dir until the file system has no space left.
void FillFileSystem(const std::string& dir) {
    std::FILE* file = std::fopen((dir + "/filler").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
           std::fflush(file) == 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    // The file system is full on purpose: the close may fail too.
    (void)std::fclose(file);
}

bool CanCreateFileIn(const std::string& dir) {
    std::string probe = dir + "/probe";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Only whether the file could be made counts.
    (void)std::fclose(file);
    (void)std::remove(probe.c_str());
    return true;
}

struct TUnwritableLog {
    const char* Name;
    // Makes the log directory unwritable while the returned object lives; "" or a skip reason.
    std::function<std::string(const std::string& dir, std::unique_ptr<TTmpfsMount>& mount)> Make;
};

const TUnwritableLog kCases[] = {
    {"FullFileSystem",
     [](const std::string& dir, std::unique_ptr<TTmpfsMount>& mount) -> std::string {
         mount = std::make_unique<TTmpfsMount>(dir, 0);
         if (!mount->Mounted())
             return "this process may not mount a tmpfs";
         FillFileSystem(dir);
         return "";
     }},
    {"ReadOnlyFileSystem",
     [](const std::string& dir, std::unique_ptr<TTmpfsMount>& mount) -> std::string {
         mount = std::make_unique<TTmpfsMount>(dir, MS_RDONLY);
         return mount->Mounted() ? "" : "this process may not mount a tmpfs";
     }},
    {"ReadOnlyDirectory",
     [](const std::string& dir, std::unique_ptr<TTmpfsMount>&) -> std::string {
         chmod(dir.c_str(), 0555);
         return CanCreateFileIn(dir) ? "this user writes into read-only directories (root)" : "";
     }},
};

void PrintTo(const TUnwritableLog& c, std::ostream* out) {
    *out << c.Name;
}

class UnwritableLogDirectory : public testing::TestWithParam<TUnwritableLog> {};

TEST_P(UnwritableLogDirectory, RecordsTheLogErrorAndKeepsTheCommittedRows) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string dir = site->Made().LogDirectory;
    ASSERT_TRUE(ForceDirectories(dir));
    std::unique_ptr<TTmpfsMount> mount;
    if (std::string skip = GetParam().Make(dir, mount); !skip.empty())
        GTEST_SKIP() << skip;
    TPlanJob job;
    job.RunMode = "1";
    TJobExit run = RunPlanJob(job);
    chmod(dir.c_str(), 0755);

    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(ResultValue(run, "ResultMessage").find("Write To LogFile Error!!"), std::string::npos)
        << run.Out;
    EXPECT_NE(ResultValue(run, "ResultMessage").find("RollBacks: 0 Records"), std::string::npos);
    EXPECT_GT(ReadSummary(*site, "1").Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableLogDirectory, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TUnwritableLog>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

namespace {

// "BATCHPath" values (ANSI, GBK) that name no directory here, and one whose GBK character ends
// in the byte of "\": the run commits all the same, and a refused path is named in the alert log.
struct TBatchPathCase {
    const char* Name;
    std::function<std::string(const std::string& siteDir)> Path;
    std::string PageDirectory; // below the site, UTF-8, where the page is; "" when refused
    const char* AlertText;
};

const TBatchPathCase kBatchPaths[] = {
    {"TooLong",
     [](const std::string& siteDir) {
         std::string path = siteDir;
         for (int i = 0; i < 40000; ++i)
             path += "/x";
         return path;
     },
     "", "File name too long"},
    {"DrivePath", [](const std::string&) { return std::string("D:\\ERP\\BatchLog"); }, "",
     "D:/ERP/BatchLog/Q0001_plan.htm"},
    {"GbkTrailBackslash", [](const std::string& siteDir) { return siteDir + "\\log\x9C\x5C\\"; },
     "log\xE6\xB7\xBA", ""},
};

void PrintTo(const TBatchPathCase& c, std::ostream* out) {
    *out << c.Name;
}

class BatchPath : public testing::TestWithParam<TBatchPathCase> {};

TEST_P(BatchPath, IsTakenByCharactersOrRefusedWithItsName) {
    std::string siteDir;
    std::unique_ptr<TBatchSite> site =
        MakePlanSite(TInstallEngine::Sqlite, 1, [&](TInstallationSettings& settings) {
            siteDir = settings.Directory;
            settings.LogDirectory = GetParam().Path(settings.Directory);
        });
    TPlanJob job;
    job.RunMode = "1";
    TJobExit run = RunPlanJob(job);

    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_GT(ReadSummary(*site, "1").Count(), 0u);
    const bool refused = GetParam().PageDirectory.empty();
    EXPECT_EQ(ResultValue(run, "ResultMessage").find("Write To LogFile Error!!") !=
                  std::string::npos,
              refused)
        << run.Out;
    EXPECT_FALSE(std::filesystem::exists("D:"));
    if (!refused) {
        EXPECT_TRUE(FileExists(siteDir + "/" + GetParam().PageDirectory + "/" + job.LogFileName()));
        return;
    }
    std::string alerts;
    const std::string alertDir = site->Made().ServerPath + "/Log";
    for (const auto& entry : std::filesystem::directory_iterator(alertDir))
        alerts += ReadFileBytes(entry.path().string());
    EXPECT_NE(alerts.find(GetParam().AlertText), std::string::npos) << alerts.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Paths, BatchPath, testing::ValuesIn(kBatchPaths),
                         [](const testing::TestParamInfo<TBatchPathCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
