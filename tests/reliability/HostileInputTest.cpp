// Values from the host that hold quotes, semicolons, comment markers, backslashes, path
// delimiters and markup, run end to end through vantrel: they select and write exactly what the
// same values do as plain text, no file appears outside the log directory, and the log page
// shows them as text.
#include "platform/os/Files.h"
#include "tests/reliability/PlanJob.h"
#include "tests/reliability/PlanSite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;

// Runs planning jobs with awkward text in their parameters and judges them by the rows, files and
// log page they leave. In the two parameterised suites, RunAndRead empties a site's summary
// tables, runs one job and reads the rows back, so a hostile and a plain run on the same site can
// be compared. The database and log name tests use SQLite alone and compare directory listings
// taken before and after each run. The summary tables outlive a run, so they have to be cleared
// before the next result is read.
const TInstallEngine kEngines[] = {TInstallEngine::Sqlite, TInstallEngine::Postgres};

// A job with hostile values, and one with plain values that must select the same rows: the
// generated items are A00001 ..., the groups (TB025) G01 to G04, the categories C11 to C13.
struct THostileSelection {
    const char* Name;
    std::function<void(TPlanJob&)> Hostile;
    std::function<void(TPlanJob&)> Plain;
};

const THostileSelection kSelections[] = {
    {"QuoteInItemFrom", [](TPlanJob& j) { j.ItemSel = "A00010' OR 'x'='x"; },
     [](TPlanJob& j) { j.ItemSel = "A00011"; }},
    {"BackslashQuoteInItemFrom", [](TPlanJob& j) { j.ItemSel = "A00010\\' OR 1=1 --"; },
     [](TPlanJob& j) { j.ItemSel = "A00011"; }},
    {"StatementInItemList",
     [](TPlanJob& j) {
         // No item has the first text as its number, so only A00004 is left to match. Were the
         // quote to end the literal, the DELETE would show in the MRPTB row count.
         j.ItemSel = MarkedList({"A00002'); DELETE FROM MRPTB; --", "A00004"});
     },
     [](TPlanJob& j) { j.ItemSel = MarkedList({"A00004"}); }},
    {"CommentInGroupRange", [](TPlanJob& j) { j.Tb025Sel = MarkedRange("G01", "G02' /* x */ --"); },
     [](TPlanJob& j) { j.Tb025Sel = MarkedRange("G01", "G02"); }},
    {"MarkupInCategory",
     [](TPlanJob& j) {
         // "C11<b>&amp;" sorts between C11 and C12, which is why the plain job names C12.
         j.CategoryKind = "1";
         j.CategorySel = "C11<b>&amp;";
     },
     [](TPlanJob& j) {
         j.CategoryKind = "1";
         j.CategorySel = "C12";
     }},
};

// GoogleTest finds this by argument lookup and prints the case name instead of the object's bytes.
void PrintTo(const THostileSelection& selection, std::ostream* out) {
    *out << selection.Name;
}

int PlanRowCount(const TBatchSite& site) {
    return std::stoi(site.Column("SELECT COUNT(*) FROM COMP01..MRPTB").at(0));
}

// The checks are EXPECT because ASSERT cannot be used in a function that returns a value; after a
// failure the rows are still read.
TSummaryRows RunAndRead(const TBatchSite& site, const TPlanJob& job) {
    ClearSummary(site);
    TJobExit run = RunPlanJob(job);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    // The exit code alone proves little, since a run that refuses its database also exits with 0.
    EXPECT_NE(ResultValue(run, "ResultMessage").find("RollBacks: 0 Records"), std::string::npos)
        << run.Out;
    return ReadSummary(site);
}

class HostileSelection
    : public testing::TestWithParam<std::tuple<TInstallEngine, THostileSelection>> {};

TEST_P(HostileSelection, SelectsWhatThePlainTextSelects) {
    const auto& [engine, selection] = GetParam();
    SKIP_WITHOUT_ENGINE(engine);
    std::unique_ptr<TBatchSite> site = MakePlanSite(engine);
    // Counted before either run: if the hostile run deleted plan rows, both runs could still agree
    // on what is left.
    const int planRows = PlanRowCount(*site);
    TPlanJob hostile;
    selection.Hostile(hostile);
    TPlanJob plain;
    selection.Plain(plain);

    TSummaryRows hostileRows = RunAndRead(*site, hostile);
    TSummaryRows plainRows = RunAndRead(*site, plain);
    EXPECT_EQ(hostileRows, plainRows);
    // Two empty results would also compare equal.
    EXPECT_GT(plainRows.Count(), 0u);
    EXPECT_EQ(PlanRowCount(*site), planRows);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSelection,
    testing::Combine(testing::ValuesIn(kEngines), testing::ValuesIn(kSelections)),
    [](const testing::TestParamInfo<std::tuple<TInstallEngine, THostileSelection>>& info) {
        // GoogleTest allows only letters, digits and underscores here, which limits what a
        // selection's Name may hold.
        return EngineName(std::get<0>(info.param)) + std::get<1>(info.param).Name;
    });

// A plan numbered with every character that could end a literal, start a comment or become
// markup, and the table-prefix marker.
const char kHostilePlan[] = "M'<i>&;--/*\\$$";

// Copies plan MRP0401 to the plan number (a literal of the script).
std::string CopyPlanScript(const std::string& planLiteral) {
    // TB001 is left out because the new plan number takes its place. One list serves both the
    // INSERT and the SELECT, so the columns stay paired.
    const std::string tbColumns = "TB002,TB003,TB005,TB006,TB007,TB008,TB009,TB010,TB011,TB012,"
                                  "TB013,TB014,TB015,TB016,TB017,TB018,TB019,TB021,TB022,TB025,"
                                  "TB026,TB029";
    // planLiteral is pasted in as it stands, so the caller must pass it already quoted, with inner
    // quotes doubled.
    return "INSERT INTO MRPTA (TA001,TA002,TA003,TA004) SELECT " + planLiteral +
           ",TA002,TA003,TA004 FROM MRPTA WHERE TA001='MRP0401';\n"
           "INSERT INTO MRPTB (TB001," +
           tbColumns + ") SELECT " + planLiteral + "," + tbColumns +
           " FROM MRPTB WHERE TB001='MRP0401';\n";
}

class HostilePlanNumber : public testing::TestWithParam<TInstallEngine> {};

TEST_P(HostilePlanNumber, SummarisesThatPlanAloneAndTheLogShowsItAsText) {
    SKIP_WITHOUT_ENGINE(GetParam());
    std::unique_ptr<TBatchSite> site = MakePlanSite(GetParam());
    site->ExecCompany(CopyPlanScript(Utf8ToAnsi(QuotedStr(kHostilePlan))));
    TPlanJob hostile;
    hostile.PlanNo = kHostilePlan;
    hostile.User = "U<b>&1";
    TPlanJob plain;

    TSummaryRows hostileRows = RunAndRead(*site, hostile);
    TSummaryRows plainRows = RunAndRead(*site, plain);
    EXPECT_GT(plainRows.Count(), 0u);
    // Each row starts with its plan number, so that is renamed first. A row under any other number
    // keeps it and shows up as a difference.
    EXPECT_EQ(WithPlanNumber(hostileRows, kHostilePlan, "MRP0401"), plainRows);

    // The hostile run's page: its texts appear with "&", "<" and ">" as entities, never as tags.
    ClearSummary(*site);
    // The plain run came last and has the same log file name, so the hostile job runs again before
    // the page is read.
    RunPlanJob(hostile);
    std::vector<std::string> page = LogPageLines(*site, hostile.LogFileName());
    ASSERT_FALSE(page.empty());
    // Only "&", "<" and ">" change: "&;" becomes "&amp;;", while the quote, the backslash and "$$"
    // stay as they are.
    const std::string shown = "M'&lt;i&gt;&amp;;--/*\\$$";
    int linesWithPlan = 0;
    for (const std::string& line : page) {
        EXPECT_EQ(line.find("<i>"), std::string::npos) << line;
        EXPECT_EQ(line.find("<b>"), std::string::npos) << line;
        linesWithPlan += line.find(shown) != std::string::npos;
    }
    // A page that simply dropped the values would pass the tag checks, so the escaped plan number
    // must appear at least once.
    EXPECT_GT(linesWithPlan, 0);
    EXPECT_NE(page.at(5).find("User :U&lt;b&gt;&amp;1"), std::string::npos) << page.at(5);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostilePlanNumber, testing::ValuesIn(kEngines),
                         [](const testing::TestParamInfo<TInstallEngine>& info) {
                             return EngineName(info.param);
                         });

// Every file below the directory, with its path.
std::set<std::string> FilesBelow(const std::string& dir) {
    std::set<std::string> files;
    // The iterator throws when the directory does not exist, so callers pass one that does.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (!entry.is_directory())
            files.insert(entry.path().string());
    return files;
}

TEST(HostileDatabaseName, IsRefusedBeforeAnyStatement) {
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const int planRows = PlanRowCount(*site);
    // SQLite can create a missing database file on opening it, so a name that got through could
    // leave a new file behind.
    const std::set<std::string> dataFiles = FilesBelow(site->Made().DataDirectory);
    for (const char* name : {"COMP01..MRPTB; DELETE FROM MRPTB; --", "../COMP01", "COMP01 --",
                             "COMP01\"", "COMP01/*", "COMP01'"}) {
        SCOPED_TRACE(name);
        TPlanJob job;
        job.DataBase = name;
        TJobExit run = RunPlanJob(job);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_NE(ResultValue(run, "ResultMessage").find("Invalid DataBaseName !!"),
                  std::string::npos)
            << run.Out;
        EXPECT_EQ(ReadSummary(*site).Count(), 0u);
        EXPECT_EQ(PlanRowCount(*site), planRows);
        // SQLite makes "-wal" and "-shm" files beside a database while it is in use, so they are
        // no sign of a new one.
        for (const std::string& file : FilesBelow(site->Made().DataDirectory))
            EXPECT_TRUE(dataFiles.count(file) || file.ends_with("-wal") || file.ends_with("-shm"))
                << "new database file " << file;
    }
}

TEST(HostileLogName, NeverPlacesAFileOutsideTheLogDirectory) {
    struct TLogName {
        const char* Queue;
        const char* Suffix;
        bool Written; // a plain file name, written in the log directory
    };
    // The separators stand in the queue in some cases and in the suffix in another, because the
    // file name is joined from both.
    const TLogName names[] = {
        {"../../outside", "_plan", false},
        {"Q0001", "/../../escape", false},
        {"/tmp/absolute", "_plan", false},
        {"..\\..\\back", "_plan", false},
        {"Q0001", "..", true}, // "Q0001...htm": a plain file name
        {"Q<b>&1;x", "_plan'--", true},
    };
    std::unique_ptr<TBatchSite> site = MakePlanSite(TInstallEngine::Sqlite);
    const std::string logDir = site->Made().LogDirectory;
    const std::string siteDir = fs::path(site->Made().ServerPath).parent_path().string();
    // Without the directory, a path that climbs out through ".." would fail to open for that
    // reason alone, and the test would prove nothing.
    ASSERT_TRUE(ForceDirectories(logDir));
    for (const TLogName& name : names) {
        SCOPED_TRACE(std::string(name.Queue) + name.Suffix);
        TPlanJob job;
        job.Queue = name.Queue;
        job.LogSuffix = name.Suffix;
        job.RunMode = "1";
        // Resolves ".." without needing the file to exist, giving the place where the joined path
        // would land.
        const fs::path target = fs::weakly_canonical(logDir + "/" + job.LogFileName());
        // The target can lie outside the site, where a file of that name may already exist; only a
        // change counts.
        const bool existed = fs::exists(target);
        // Taken anew for each name, so pages written for earlier names count as known.
        const std::set<std::string> before = FilesBelow(siteDir);

        ClearSummary(*site);
        TJobExit run = RunPlanJob(job);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_GT(ReadSummary(*site).Count(), 0u);
        const bool logError =
            ResultValue(run, "ResultMessage").find("Write To LogFile Error!!") != std::string::npos;
        // A page that is not written must be reported, and one that is written must not be.
        EXPECT_EQ(logError, !name.Written) << run.Out;
        EXPECT_EQ(fs::exists(target), existed || name.Written) << target;
        for (const std::string& file : FilesBelow(siteDir)) {
            // The alert log of the installation says why a page was not written.
            const fs::path folder = fs::path(file).parent_path();
            // Only files directly in these two folders are excused; one in a subfolder is still
            // checked.
            if (before.count(file) || folder == site->Made().DataDirectory ||
                folder == fs::path(site->Made().ServerPath) / "Log")
                continue;
            EXPECT_EQ(fs::path(file).parent_path(), fs::path(logDir)) << file;
        }
    }
}

} // namespace
