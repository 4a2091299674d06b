// The run's log page: its lines reach a temporary file in the log directory as they are logged,
// the page appears whole at the end in place of the old one, links are never followed, and
// the name is refused when it would leave the directory or be cut short on disk.
#include "batch/BaseBatchSD.h"
#include "platform/os/Files.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TComponentPtr<TdmBatch> LogModule(const std::string& logDirectory, const AnsiString& queue,
                                  const AnsiString& suffix) {
    TComponentPtr<TdmBatch> module(CreateBatchModule<TdmBatch>(nullptr));
    module->LogEnabled = true;
    module->LogPath = IncludeTrailingPathDelimiter(logDirectory);
    module->QueueID = queue;
    module->LogSuffix = suffix;
    module->BatchID = "Probe";
    module->UserID = "U01";
    return module;
}

TEST(LogPage, LinesGoToATemporaryFileAndThePageAppearsWholeAtTheEnd) {
    TTempDir dir;
    WriteFileBytes(dir / "Q1_run.htm", "older page");
    TComponentPtr<TdmBatch> module = LogModule(dir.Path(), "Q1", "_run");
    module->StartLog();
    const std::string line(100000, 'l'); // more than the file's buffer holds
    module->WriteLog(line);
    std::vector<std::string> entries = Entries(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    const std::string temporary = dir / entries[0];
    EXPECT_EQ(entries[0].rfind(".Q1_run.htm.", 0), 0u) << entries[0];
    EXPECT_NE(ReadFileBytes(temporary).find(line.substr(0, 60000)), std::string::npos)
        << "the line is on disk before the page is saved";
    EXPECT_EQ(ReadFileBytes(dir / "Q1_run.htm"), "older page");

    ASSERT_TRUE(module->SaveLog());
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Q1_run.htm"});
    const std::string page = ReadFileBytes(dir / "Q1_run.htm");
    EXPECT_EQ(page.rfind("<HTML>\r\n", 0), 0u);
    EXPECT_NE(page.find("\r\n" + line + "\r\n</PRE>\r\n"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 9), "</HTML>\r\n");
}

// A job builds its long lines only while they are wanted, so the page must lose none of them.
TEST(LogPage, LinesAreWantedExactlyWhileTheyReachThePage) {
    for (bool enabled : {true, false}) {
        TTempDir dir;
        TComponentPtr<TdmBatch> module = LogModule(dir.Path(), "Q1", "_run");
        module->LogEnabled = enabled;
        module->StartLog();
        EXPECT_EQ(module->LogWanted(), enabled);
        module->WriteLog("wanted <line>");
        ASSERT_TRUE(module->SaveLog());
        EXPECT_FALSE(module->LogWanted());
        if (enabled)
            EXPECT_NE(ReadFileBytes(dir / "Q1_run.htm").find("\r\nwanted &lt;line&gt;\r\n"),
                      std::string::npos);
        else
            EXPECT_TRUE(Entries(dir.Path()).empty());
    }
}

// Markup characters become entities wherever they stand in a line, first and last bytes included,
// and however many there are; bytes close to them ('=', '?', '%', '<' and '>' with the high bit
// set) and a NUL stay as they are.
TEST(LogPage, MarkupIsShownAsTextWhereverItStands) {
    TTempDir dir;
    TComponentPtr<TdmBatch> module = LogModule(dir.Path(), "Q1", "_run");
    module->StartLog();
    std::string expected;
    for (char markup : std::string_view("&<>=?%\xBC\xBE\0", 9)) {
        for (size_t at = 0; at < 20; ++at) {
            std::string line(19, 'x');
            line.insert(at, 1, markup);
            module->WriteLog(line);
            const std::string shown = markup == '&'   ? "&amp;"
                                      : markup == '<' ? "&lt;"
                                      : markup == '>' ? "&gt;"
                                                      : std::string(1, markup);
            expected += "\r\n" + line.substr(0, at) + shown + line.substr(at + 1);
        }
    }
    // A line crowded with markup.
    std::string crowded;
    std::string shownCrowded;
    for (int i = 0; i < 1000; ++i) {
        crowded += i % 7 == 0 ? "x<>&" : "&<x>";
        shownCrowded += i % 7 == 0 ? "x&lt;&gt;&amp;" : "&amp;&lt;x&gt;";
    }
    module->WriteLog(crowded);
    expected += "\r\n" + shownCrowded;
    ASSERT_TRUE(module->SaveLog());
    EXPECT_NE(ReadFileBytes(dir / "Q1_run.htm").find(expected + "\r\n"), std::string::npos);
}

TEST(LogPage, ALinkAtThePageNameIsReplacedNotFollowed) {
    TTempDir dir;
    TTempDir elsewhere;
    WriteFileBytes(elsewhere / "victim", "keep");
    fs::create_symlink(elsewhere / "victim", dir / "Q1_run.htm");
    TComponentPtr<TdmBatch> module = LogModule(dir.Path(), "Q1", "_run");
    module->StartLog();
    module->WriteLog("line");
    ASSERT_TRUE(module->SaveLog());
    EXPECT_FALSE(fs::is_symlink(dir / "Q1_run.htm"));
    EXPECT_NE(ReadFileBytes(dir / "Q1_run.htm").find("line"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(elsewhere / "victim"), "keep");
}

TEST(LogPage, AFullDiskKeepsTheOlderPageWhole) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    TTempDir dir;
    ASSERT_EQ(mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k"), 0);
    WriteFileBytes(dir / "Q1_run.htm", "older page");
    bool saved = true;
    {
        TComponentPtr<TdmBatch> module = LogModule(dir.Path(), "Q1", "_run");
        module->StartLog();
        for (int i = 0; i < 1000; ++i)
            module->WriteLog(std::string(200, 'x'));
        saved = module->SaveLog();
    }
    const std::vector<std::string> entries = Entries(dir.Path());
    const std::string older = ReadFileBytes(dir / "Q1_run.htm");
    umount2(dir.Path().c_str(), MNT_DETACH);
    EXPECT_FALSE(saved);
    EXPECT_EQ(older, "older page");
    EXPECT_EQ(entries, std::vector<std::string>{"Q1_run.htm"});
}

// A directory of another system's form is not made below the current directory: the page is not
// written, and the alert log names the directory.
TEST(LogPage, ADrivePathIsRefusedAndTheAlertLogNamesIt) {
    TTempDir dir;
    TScopedEnv hive("VANTREL_REGISTRY", dir / "no-hive.reg");
    TScopedEnv temp("TMPDIR", dir.Path());
    // "D:\\ERP\\BatchLog" of the configuration, with its delimiters as they are read.
    TComponentPtr<TdmBatch> module = LogModule("D:/ERP/BatchLog", "Q1", "_run");
    module->StartLog();
    EXPECT_FALSE(module->SaveLog());
    EXPECT_FALSE(fs::exists("D:"));
    const std::vector<std::string> logs = Entries(dir / "Log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(ReadFileBytes(dir / "Log/" + logs[0]).find("D:/ERP/BatchLog/Q1_run.htm"),
              std::string::npos);
}

// Names in the ANSI code page (GBK here) and the file each gives on disk (UTF-8), or "" when
// refused.
struct TNameCase {
    std::string Queue;
    std::string Suffix;
    std::string OnDisk;
};

class LogFileName : public testing::TestWithParam<TNameCase> {};

TEST_P(LogFileName, IsTheNameOnDiskOrRefused) {
    TScopedEnv acp("VANTREL_ACP", "936");
    TTempDir dir;
    TComponentPtr<TdmBatch> module = LogModule(dir / "log", GetParam().Queue, GetParam().Suffix);
    module->StartLog();
    const bool saved = module->SaveLog();
    EXPECT_EQ(saved, !GetParam().OnDisk.empty());
    const std::vector<std::string> expected = GetParam().OnDisk.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{GetParam().OnDisk};
    EXPECT_EQ(fs::exists(dir / "log") ? Entries(dir / "log") : std::vector<std::string>{},
              expected);
    EXPECT_EQ(Entries(dir.Path()).size(), fs::exists(dir / "log") ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, LogFileName,
                         testing::Values(TNameCase{"Q1", "_run", "Q1_run.htm"},
                                         TNameCase{"Q..1", "", "Q..1.htm"},
                                         TNameCase{std::string("notes.txt\0", 10), "", ""},
                                         TNameCase{"Q1", std::string("_run\0", 5), ""},
                                         TNameCase{"Q\x01", "", ""}, TNameCase{"Q1", "\x7F", ""},
                                         TNameCase{"Q1", "\x1F", ""}, TNameCase{"../Q1", "", ""},
                                         TNameCase{"Q1", "\\x", ""}, TNameCase{"Q/1", "", ""},
                                         // 0x9C 0x5C: one GBK character, its trail byte that of "\"
                                         TNameCase{"Q\x9C\x5C", "_run", "Q\xE6\xB7\xBA_run.htm"}));

} // namespace
