// A server configuration that cannot serve names its file and its fault (standard error and the
// alert log) instead of leaving only the error of a default the user never wrote; one saved as
// UTF-16 reads as it is; a login database that does not exist is an error naming its file.
#include "platform/os/Files.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// The UTF-16 form of an ASCII text, little- or big-endian, with its byte-order mark.
std::string Utf16(const std::string& text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text)
        bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
}

std::string WithoutDbeSection(const std::string& ini) {
    std::string result = ini;
    const size_t at = result.find("[DBE Setting]");
    result.replace(at, std::string("[DBE Setting]").size(), "[Other Setting]");
    return result;
}

struct TConfigCase {
    const char* Name;
    // The new file's bytes from the made one; nullopt removes it.
    std::function<std::optional<std::string>(const std::string&)> Rewrite;
    const char* Problem; // "" when the file serves
};

const TConfigCase kConfigCases[] = {
    {"Missing", [](const std::string&) { return std::nullopt; }, "the file is missing"},
    {"Empty", [](const std::string&) { return std::string(); }, "the file is empty"},
    {"Binary",
     [](const std::string&) {
         return std::string("\x7F"
                            "ELF\0\0\x01\x02",
                            8);
     },
     "the file is not text"},
    {"NoDbeSection", WithoutDbeSection, "it has no [DBE Setting] section"},
    {"Utf16LittleEndian", [](const std::string& ini) { return Utf16(ini, true); }, ""},
    {"Utf16BigEndian", [](const std::string& ini) { return Utf16(ini, false); }, ""},
};

void PrintTo(const TConfigCase& c, std::ostream* out) {
    *out << c.Name;
}

class ServerConfiguration : public testing::TestWithParam<TConfigCase> {};

TEST_P(ServerConfiguration, AFaultIsNamedWithItsFile) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string iniFile = site->Made().IniFileName;
    const std::optional<std::string> bytes = GetParam().Rewrite(ReadFileBytes(iniFile));
    fs::remove(iniFile);
    if (bytes)
        WriteFileBytes(iniFile, *bytes);
    TPlanJob job;
    job.RunMode = "1";
    TJobExit run = RunPlanJob(job);

    const std::string problem = GetParam().Problem;
    const std::string alertDir = site->Made().ServerPath + "/Log";
    const std::string warning = "vantrel: warning: Configuration file " + iniFile + ": " + problem;
    if (problem.empty()) {
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Err.find("vantrel: warning"), std::string::npos) << run.Err;
        EXPECT_GT(ReadSummary(*site, "1").Count(), 0u) << run.Out << run.Err;
        return;
    }
    EXPECT_NE(run.Err.find(warning), std::string::npos) << run.Err;
    ASSERT_TRUE(fs::exists(alertDir));
    std::string alerts;
    for (const fs::directory_entry& entry : fs::directory_iterator(alertDir))
        alerts += ReadFileBytes(entry.path().string());
    EXPECT_NE(alerts.find(iniFile + ": " + problem), std::string::npos) << alerts;
    EXPECT_EQ(ReadSummary(*site).Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, ServerConfiguration, testing::ValuesIn(kConfigCases),
                         [](const testing::TestParamInfo<TConfigCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(LoginDatabase, AMissingOneIsAnErrorNamingItsFileAndIsNotMade) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string iniFile = site->Made().IniFileName;
    std::string ini = ReadFileBytes(iniFile);
    const std::string key = "MainDBName=" + site->Settings().SystemDatabase;
    ini.replace(ini.find(key), key.size(), "MainDBName=NOSUCHDB");
    WriteFileBytes(iniFile, ini);
    TPlanJob job;
    job.RunMode = '1';
    TJobExit run = RunPlanJob(job);

    const std::string file = site->Made().DataDirectory + "/NOSUCHDB.db";
    EXPECT_NE((run.Out + run.Err).find(file), std::string::npos) << run.Out << run.Err;
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
