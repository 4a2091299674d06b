// Whole runs of the probe library through `vantrel run` on installations made by the tests, on
// SQLite and on PostgreSQL.
#include "tests/batch/ProbeRun.h"
#include "lib/SQLSa.h"
#include "platform/os/Files.h"
#include "tests/batch/BatchSite.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Ends with the "; " that follows each recorded text, so it can be joined directly to the texts
// before or after it.
const std::string kEmptySummary = "Commits: 0 Records, RollBacks: 0 Records; ";
const std::string kRule(69, '=');

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines a job wrote: those after the heading, up to the closing rule.
std::vector<std::string> JobLines(const std::vector<std::string>& page) {
    // The heading takes indexes 0 to 6 and its last line is itself a rule, so the search has to
    // start at 7 to find the closing one. The page must have at least seven lines.
    auto rule = std::find(page.begin() + 7, page.end(), kRule);
    return std::vector<std::string>(page.begin() + 7, rule);
}

// Every log page anywhere below dir.
std::vector<std::string> LogPagesBelow(const std::string& dir) {
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path().string());
    return pages;
}

class ProbeRunTest : public ::testing::TestWithParam<TInstallEngine> {
protected:
    // Skips the test when the engine cannot be used, before any site is made.
    void SetUp() override { SKIP_WITHOUT_ENGINE(GetParam()); }

    // One site at a time: a site gives the hive back to the process when it goes.
    void MakeSite(const TBatchSite::TAdjust& adjust = {}) {
        // Assignment alone would build the new site while the old one still held the hive.
        site_.reset();
        site_ = std::make_unique<TBatchSite>(GetParam(), adjust);
    }

    // The queue is trimmed as in the page's real name, while the suffix is used as given. A blank
    // queue therefore gives "_probe.htm".
    std::string LogFile(const TProbeParams& params) const {
        return IncludeTrailingPathDelimiter(site_->Made().LogDirectory) + Trim(params.Queue) +
               params.Suffix + ".htm";
    }

    // Sorted by key, so the result can be compared as a whole list on either engine.
    std::vector<std::string> Written() const {
        return site_->Column("select W001 from COMP01..PROBEW order by W001");
    }

    // PROBEA rows: key, second key (NULL for nullptr), action.
    void AddRecords(const std::vector<std::tuple<const char*, const char*, const char*>>& rows) {
        std::string script;
        // The texts go between quotes as they are, so they must not contain a single quote. A null
        // second key becomes the word NULL without quotes, which makes it differ from a blank one.
        for (const auto& [key, second, action] : rows)
            script += std::string("INSERT INTO PROBEA (P001, P002, P003) VALUES ('") + key + "', " +
                      (second ? "'" + std::string(second) + "'" : "NULL") + ", '" + action +
                      "');\n";
        site_->ExecCompany(script);
    }

    std::unique_ptr<TBatchSite> site_;
};

// A1, A4 and A8 commit, which makes 3, and A2 fails, which makes 1. A3 asks for its rollback and
// appears in neither count. A5 and A6 have an empty second key and A7 is declined, so these three
// are not even logged. A8 fails only after its commit and keeps its row.
TEST_P(ProbeRunTest, RecordLoopCommitsRollsBackAndSkipsRecords) {
    MakeSite();
    AddRecords({{"A1", "k", "ok"},
                {"A2", "k", "raise"},
                {"A3", "k", "rollback"},
                {"A4", "k", "ok"},
                {"A5", "  ", "ok"},
                {"A6", nullptr, "ok"},
                {"A7", "k", "skip"},
                {"A8", "k", "afterfail"}});
    TProbeParams params;
    params.Scenario = "loop";
    TProbeRun run = RunProbe(params);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.ResultCode, "E;-1; ");
    EXPECT_EQ(run.ResultMessage, "Commits: 3 Records, RollBacks: 1 Records; ");
    EXPECT_EQ(Written(), (std::vector<std::string>{"A1", "A4", "A8"}));
    // Log lines are not part of the transaction: A2 and A3 keep theirs although their rows are
    // undone. The texts of record failures go to this page only; the run's result message has just
    // the totals.
    EXPECT_EQ(JobLines(ReadLogPage(LogFile(params))),
              (std::vector<std::string>{"Record A1", "Commit !!", "Record A2", "RollBack !!",
                                        "Probe record failed", "Record A3", "Record A4",
                                        "Commit !!", "Record A8", "Commit !!",
                                        "BeforeOneBatch or AfterOneBatch Error!!"}));
}

// Skipping the inherited BeforeOneBatch affects the count and the "Commit !!" line, not the commit
// itself: A1 and A3 are stored. Rollbacks are still counted.
TEST_P(ProbeRunTest, RecordLoopWithoutCountCommitsCommitsUncounted) {
    MakeSite();
    AddRecords({{"A1", "k", "ok"}, {"A2", "k", "raise"}, {"A3", "k", "ok"}});
    TProbeParams params;
    params.Scenario = "loop";
    params.Args = {"nocount"};
    TProbeRun run = RunProbe(params);
    EXPECT_EQ(run.ResultMessage, "Commits: 0 Records, RollBacks: 1 Records; ");
    EXPECT_EQ(Written(), (std::vector<std::string>{"A1", "A3"}));
    EXPECT_FALSE(HasLine(ReadLogPage(LogFile(params)), "Commit !!"));
}

// A requested rollback is no failure: the unit returns True and is left out of the rollback total,
// though its row is undone. A raised error returns False, is counted, and does not stop the units
// that follow.
TEST_P(ProbeRunTest, TransBatchCommitsRollsBackAndReports) {
    MakeSite();
    TProbeParams params;
    params.Scenario = "trans";
    params.Args = {"ok", "raise", "rollback"};
    TProbeRun run = RunProbe(params);
    EXPECT_EQ(run.ResultMessage,
              "TransBatch ok: True; TransBatch raise: False; TransBatch rollback: True; "
              "Commits: 1 Records, RollBacks: 1 Records; ");
    EXPECT_EQ(Written(), std::vector<std::string>{"ok"});
}

// Both cases have to appear in the result and on the page, where the message is the job's only
// line.
TEST_P(ProbeRunTest, RecordLoopWithoutStatementOrRecordsSaysSo) {
    MakeSite();
    const std::pair<const char*, const char*> cases[] = {{"nosql", "未指定SQL命令"},
                                                         {"norows", "无符合的信息!!"}};
    for (const auto& [scenario, message] : cases) {
        TProbeParams params;
        params.Scenario = scenario;
        TProbeRun run = RunProbe(params);
        // The parentheses make the right side a std::string first; two plain character pointers
        // could not be added.
        EXPECT_EQ(run.ResultMessage, message + ("; " + kEmptySummary)) << scenario;
        EXPECT_EQ(JobLines(ReadLogPage(LogFile(params))), std::vector<std::string>{message});
    }
}

// The table's text wins over the default. The default's blanks are removed by the look-up itself,
// since the "Message=" in front keeps AddResult from trimming them. With an empty default the type
// and code are shown, separated by a lone CR, so the output still reads as one line.
TEST_P(ProbeRunTest, MessagesComeFromTheTableOrTheDefault) {
    MakeSite();
    site_->ExecSystem("INSERT INTO MSGCHT (TYPE, ID, MSG) VALUES ('B', '100098', '表中的信息');");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"100098", "默认", "表中的信息"},
        {"100099", " 默认 ", "默认"},
        {"100099", "", "MessageType: B\rMessageCode: 100099"},
    };
    for (const auto& [code, fallback, message] : cases) {
        TProbeParams params;
        params.Scenario = "message";
        params.Args = {code, fallback};
        EXPECT_EQ(RunProbe(params).ResultMessage,
                  "Message=" + std::string(message) + "; " + kEmptySummary)
            << code;
    }
}

// Each case blanks one value, with some given as spaces to show that blanks count as missing. A
// failed check is an ordinary result: the exit code is 0 and the page is still written, but the
// job's own part is skipped.
TEST_P(ProbeRunTest, ContextCheckRecordsEachMissingValueAndSkipsTheJob) {
    MakeSite();
    // Without a database name the user-group look-up reads the login's default database.
    site_->ExecSystem("CREATE TABLE ADMMF (MF001 VARCHAR(20), MF004 VARCHAR(20));");
    const std::pair<std::function<void(TProbeParams&)>, std::string> cases[] = {
        {[](TProbeParams& p) { p.User = ""; }, "No UserID !!"},
        {[](TProbeParams& p) { p.DataBase = ""; }, "No DataBaseName !!"},
        {[](TProbeParams& p) { p.Company = ""; }, "No CompanyID !!"},
        {[](TProbeParams& p) { p.BatchId = " "; }, "No BatchID !!"},
        {[](TProbeParams& p) { p.Queue = "  "; }, "No QueueID !!"},
    };
    for (const auto& [blank, text] : cases) {
        TProbeParams params;
        params.Scenario = "state";
        blank(params);
        TProbeRun run = RunProbe(params);
        ASSERT_EQ(run.ExitCode, 0) << text << run.Err;
        EXPECT_EQ(run.ResultMessage.rfind(text + "; ", 0), 0u) << run.ResultMessage;
        EXPECT_FALSE(Contains(run.ResultMessage, "ServerVersion=")) << text;
        std::vector<std::string> page = ReadLogPage(LogFile(params));
        // Index 7 is the first line after the heading, so the missing value must be the first
        // thing logged.
        EXPECT_EQ(page.at(7), text);
    }
}

// Services 1 is what fills SysInfo. The expected text is the same for both engines, so each one's
// version text has to map to "8.0".
TEST_P(ProbeRunTest, StateShowsVersionUserGroupAndSystemInformation) {
    MakeSite();
    TProbeParams params;
    params.Scenario = "state";
    params.Services = 1;
    TProbeRun run = RunProbe(params);
    EXPECT_EQ(run.ResultMessage,
              "ServerVersion=8.0; UserGroup=G01; DBKind=0; "
              "SysInfo=BaseCurrency=CNY|CompanyName=示范公司|FiscalYearStart=01|; LogPath=" +
                  site_->Made().LogDirectory + "/; " + kEmptySummary);
}

// With no program identifiers registered, no service can be started. Services is a set of bits,
// and each case asks for one bit so that its message can be told apart. The failure must keep the
// job's own part from running.
TEST_P(ProbeRunTest, ServiceThatCannotStartFailsTheContextCheck) {
    MakeSite([](TInstallationSettings& settings) { settings.ProgIds.clear(); });
    const std::pair<int, const char*> cases[] = {
        {1, "无法启动后端变量管理员(CompanyMgrS)"},
        {2, "无法启动后端柜台(Counter)"},
        {4, "无法启动后端检查员(Validator)"},
        {8, "无法启动后端审核员(TransManager)"},
    };
    for (const auto& [services, text] : cases) {
        TProbeParams params;
        params.Scenario = "state";
        params.Services = services;
        TProbeRun run = RunProbe(params);
        EXPECT_EQ(run.ResultMessage.rfind(text + std::string("; "), 0), 0u) << run.ResultMessage;
        EXPECT_FALSE(Contains(run.ResultMessage, "ServerVersion=")) << text;
    }
}

// The reply's number is read as text. The one user of the site makes the count 1.
TEST_P(ProbeRunTest, CounterServiceAnswersARequest) {
    MakeSite();
    TProbeParams params;
    params.Scenario = "counter";
    params.Services = 2;
    params.Args = {"select count(*) from $$ADMMF"};
    EXPECT_EQ(RunProbe(params).ResultMessage, "Counter=1; " + kEmptySummary);
}

// C1 has a row, so its auditor is held although no service was asked for, and the code becomes
// C1X. C2's class cannot start: the code is replaced all the same, and the auditor asked for by
// services 8 does not remain. C3 has no row, so the code stays and services alone decide whether
// an auditor is held.
TEST_P(ProbeRunTest, CaseCodeReplacesTheAuditor) {
    MakeSite();
    site_->ExecSystem("INSERT INTO QVMMC (MC003, MC004, MC005) VALUES "
                      "('TransManager.TxnManager', 'C1X', 'C1');\n"
                      "INSERT INTO QVMMC (MC003, MC004, MC005) VALUES "
                      "('Missing.Class1', 'C2X', 'C2');\n");
    const std::tuple<const char*, int, std::string> cases[] = {
        {"C1", 0, "Auditor=True CaseCode=C1X; "},
        {"C2", 8, "无法启动个案后端审核员(Missing.Class1); Auditor=False CaseCode=C2X; "},
        {"C3", 8, "Auditor=True CaseCode=C3; "},
        {"C3", 0, "Auditor=False CaseCode=C3; "},
    };
    for (const auto& [code, services, result] : cases) {
        TProbeParams params;
        params.Scenario = "case";
        params.Services = services;
        params.Args = {code};
        EXPECT_EQ(RunProbe(params).ResultMessage, result + kEmptySummary) << code;
    }
}

// Fifteen lines: five of opening markup, the heading and its rule, the closing rule and summary,
// then six of closing markup. A quiet run adds no job lines, so the two rules stand next to each
// other.
TEST_P(ProbeRunTest, LogPageHoldsTheHeadingTheJobLinesAndTheClosing) {
    MakeSite();
    TProbeParams params;
    TProbeRun run = RunProbe(params);
    ASSERT_EQ(run.ResultMessage, kEmptySummary);
    std::vector<std::string> page = ReadLogPage(LogFile(params));
    ASSERT_EQ(page.size(), 15u);
    const std::vector<std::string> head = {
        "<HTML>", "<BODY>",
        "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#0000FF\" BACKGROUND=\"rightbg.gif\">", "<FONT SIZE=3>",
        "<PRE>"};
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 5), head);
    // Only the start is compared, because the time after it changes from run to run.
    EXPECT_EQ(page[5].rfind("LogFile of Probe User :U01 DateTime: ", 0), 0u) << page[5];
    EXPECT_EQ(page[6], kRule);
    EXPECT_EQ(page[7], kRule);
    EXPECT_EQ(page[8], kEmptySummary);
    EXPECT_EQ(page[9], "</PRE>");
    EXPECT_EQ(page[10], "<CENTER>");
    EXPECT_EQ(
        page[11],
        "<A HREF=\"http://www.qvm.example/\"><IMG SRC=\"logos64.gif\" ALT=\"QVM\" border=0></A>");
    EXPECT_EQ(std::vector<std::string>(page.begin() + 12, page.end()),
              (std::vector<std::string>{"</CENTER>", "</BODY>", "</HTML>"}));

    // A second run with the same queue and suffix replaces the page.
    params.Scenario = "trans";
    params.Args = {"ok"};
    RunProbe(params);
    std::vector<std::string> second = ReadLogPage(LogFile(params));
    EXPECT_EQ(JobLines(second), std::vector<std::string>{"Commit !!"});
    // One job line more than the first page. Had the second run appended, both pages would be
    // here, 31 lines in all.
    EXPECT_EQ(second.size(), 16u);
}

// The value is trimmed but its case counts, so " N " turns the log off and "n" does not. The
// result message is the same either way.
TEST_P(ProbeRunTest, LogSwitchNTurnsTheLogOff) {
    MakeSite();
    const std::pair<const char*, bool> cases[] = {{"N", false}, {" N ", false}, {"n", true}};
    for (const auto& [logSwitch, written] : cases) {
        TProbeParams params;
        params.LogSwitch = logSwitch;
        // Runs with and without a log use different names, so a page left by one kind cannot be
        // mistaken for the other's.
        params.Suffix = std::string("_switch") + (written ? "_on" : "_off");
        EXPECT_EQ(RunProbe(params).ResultMessage, kEmptySummary) << logSwitch;
        EXPECT_EQ(FileExists(LogFile(params)), written) << logSwitch;
    }
}

TEST_P(ProbeRunTest, LogDirectoryIsCreatedTwoLevelsDeep) {
    MakeSite([](TInstallationSettings& settings) {
        settings.LogDirectory = settings.Directory + "/logs/batch";
    });
    TProbeParams params;
    EXPECT_EQ(RunProbe(params).ResultMessage, kEmptySummary);
    EXPECT_TRUE(FileExists(site_->Path("logs/batch/Q0001_probe.htm")));
}

// One directory is not configured at all, the other lies below a regular file. The page is saved
// after the summary is recorded, so the write error comes second and there are two codes. The
// totals are still reported.
TEST_P(ProbeRunTest, LogDirectoryThatCannotBeMadeRecordsTheWriteError) {
    const TBatchSite::TAdjust cases[] = {
        [](TInstallationSettings& settings) { settings.WriteLogPath = false; },
        // Below the hive file, which is no directory.
        [](TInstallationSettings& settings) {
            settings.LogDirectory = settings.Directory + "/system.reg/log";
        },
    };
    for (const TBatchSite::TAdjust& adjust : cases) {
        MakeSite(adjust);
        TProbeRun run = RunProbe(TProbeParams());
        EXPECT_EQ(run.ResultCode, "E;-1; E;-1; ");
        EXPECT_EQ(run.ResultMessage, kEmptySummary + "Write To LogFile Error!!; ");
    }
}

// The error is passed on only after the closing: the summary is recorded and the page saved, and
// then the host sees exit code 1 and the error text.
TEST_P(ProbeRunTest, RunErrorReachesTheHostAfterTheClosing) {
    MakeSite();
    TProbeParams params;
    params.Scenario = "raise";
    TProbeRun run = RunProbe(params);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(Contains(run.Err, "Probe run failed")) << run.Err;
    EXPECT_EQ(run.ResultMessage, kEmptySummary);
    // Index 7 is the closing rule, since the job logged nothing, and the summary follows it.
    EXPECT_EQ(ReadLogPage(LogFile(params)).at(8), kEmptySummary);
}

// The refusal is a recorded result, not a crash: the run ends with exit code 0 and its totals. The
// third name shows that a trailing blank is refused, not trimmed away.
TEST_P(ProbeRunTest, HostileDataBaseNameReachesNoStatement) {
    MakeSite();
    AddRecords({{"A1", "k", "ok"}});
    for (const char* hostile :
         {"COMP01..PROBEW (W001) select 'x' --", "COMP01; DROP TABLE PROBEA", "COMP01 "}) {
        TProbeParams params;
        params.Scenario = "loop";
        params.DataBase = hostile;
        TProbeRun run = RunProbe(params);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.ResultMessage.rfind("Invalid DataBaseName !!; ", 0), 0u) << run.ResultMessage;
        EXPECT_TRUE(Contains(run.ResultMessage, "Commits: ")) << run.ResultMessage;
        EXPECT_EQ(ReadLogPage(LogFile(params)).at(7), "Invalid DataBaseName !!");
    }
    // The job was the record loop over A1, so an empty PROBEW shows that it did not run, and the
    // intact PROBEA that no statement in the name was carried out.
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(site_->Column("select P001 from COMP01..PROBEA"), std::vector<std::string>{"A1"});
}

TEST_P(ProbeRunTest, LogFileNameStaysInTheLogDirectory) {
    MakeSite([](TInstallationSettings& settings) {
        // Placed three levels down so that a name climbing out by one or two directories would
        // still land below the site's directory, where the search at the end finds it.
        settings.LogDirectory = settings.Directory + "/a/b/log";
    });
    // A name such as "..x" is a plain file name once delimiters are refused (see LogPageTest).
    const std::pair<const char*, const char*> cases[] = {
        {"../Q1", "_s"}, {"Q1", "/../../s"}, {"Q1", "\\..\\s"}, {"Q1", "x/y"}};
    for (const auto& [queue, suffix] : cases) {
        TProbeParams params;
        params.Queue = queue;
        params.Suffix = suffix;
        TProbeRun run = RunProbe(params);
        EXPECT_EQ(run.ResultMessage, kEmptySummary + "Write To LogFile Error!!; ") << queue;
    }
    // Looking only in the log directory would miss a page written next to it or above it.
    EXPECT_TRUE(LogPagesBelow(site_->Settings().Directory).empty());
}

// The user and the program identifier reach the heading and the record's key reaches a job line,
// so both places are covered. The page's own tags are not hit by the last check, since it compares
// case: "<BODY>" does not contain "<b>".
TEST_P(ProbeRunTest, LogPageShowsMarkupAsText) {
    MakeSite();
    AddRecords({{"<i>A&1</i>", "k", "ok"}});
    TProbeParams params;
    params.Scenario = "loop";
    params.User = "<b>U&1</b>";
    params.BatchId = "P<r>";
    RunProbe(params);
    std::vector<std::string> page = ReadLogPage(LogFile(params));
    EXPECT_EQ(page[5].rfind("LogFile of P&lt;r&gt; User :&lt;b&gt;U&amp;1&lt;/b&gt; DateTime: ", 0),
              0u)
        << page[5];
    EXPECT_EQ(page[7], "Record &lt;i&gt;A&amp;1&lt;/i&gt;");
    for (const std::string& line : page)
        EXPECT_FALSE(Contains(line, "<i>") || Contains(line, "<b>")) << line;
}

TEST_P(ProbeRunTest, DatabasePasswordIsNeverShown) {
    const std::string secret = "Wr0ng-Secret-Pass";
    MakeSite();
    // The stored password no longer opens the database: on PostgreSQL it is refused, on SQLite
    // the database files are gone.
    std::string ini = ReadFileBytes(site_->Made().IniFileName);
    // The 7 skips the key and its equals sign. Only the text up to the line end is replaced, so
    // the other settings stay valid and the password is what differs.
    size_t start = ini.find("XXXXXX=") + 7;
    ini.replace(start, ini.find("\r\n", start) - start, EncodeSQLSa(secret));
    WriteFileBytes(site_->Made().IniFileName, ini);
    std::filesystem::rename(site_->Made().DataDirectory, site_->Path("gone"));
    TProbeParams params;
    TProbeRun run = RunProbe(params);
    EXPECT_EQ(run.ExitCode, 1);
    // Without some error text the checks below would pass on an empty string and prove nothing.
    EXPECT_FALSE(run.Err.empty());
    for (const std::string& text : {run.Err, run.ResultCode, run.ResultMessage})
        EXPECT_FALSE(Contains(text, secret)) << text;
    // Pages are searched as raw bytes below the whole site, so one written in an unexpected place
    // is checked too.
    for (const std::string& page : LogPagesBelow(site_->Settings().Directory))
        EXPECT_FALSE(Contains(ReadFileBytes(page), secret)) << page;
}

// Each test runs once per engine. The engine's name becomes part of the test's name, so it must be
// unique and made of characters googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, ProbeRunTest,
                         ::testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
