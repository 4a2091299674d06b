// vantrel demo: the demo installation made in a temporary directory, what the command prints and
// what the summary tables of the demo company hold afterwards.
#include "platform/db/SqliteTextConnection.h"
#include "platform/os/Files.h"
#include "tests/support/JobProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace {

using testing::HasSubstr;

// The single number a query gives on an SQLite database file.
int QueryNumber(const std::string& databaseFile, const std::string& sql) {
    try {
        return std::stoi(OpenSqliteTextConnection(databaseFile)->Exec(sql, {}).at(0).at(0).value());
    } catch (const std::exception& e) {
        throw std::runtime_error(databaseFile + ": " + e.what());
    }
}

// The row count that the command printed for a table: the number in "<table> ...: <n> rows".
int PrintedRowCount(const std::string& out, const std::string& table) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(table + " ") || !line.ends_with(" rows"))
            continue;
        size_t colon = line.rfind(": ");
        return std::stoi(line.substr(colon + 2));
    }
    return -1;
}

TEST(DemoCommand, RunsThePlanningSummaryOnAFreshInstallation) {
    TTempDir dir;
    const std::string demo = dir / "demo";
    const std::string company = demo + "/data/COMP01.db";
    int firstHeaders = 0;
    // The second run replaces the first run's installation, so it finds the same plan and
    // writes the same rows again.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        TJobExit result = RunJob({VANTREL_COMMAND, "demo", demo});
        ASSERT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(result.Err, "");
        for (const char* table : {"MRPXA", "MRPXB", "MRPXG"})
            EXPECT_EQ(PrintedRowCount(result.Out, table),
                      QueryNumber(company, std::string("SELECT COUNT(*) FROM ") + table))
                << table;
        // Both steps wrote headers; every item has its bucket row and movement rows.
        EXPECT_GT(QueryNumber(company, "SELECT COUNT(*) FROM MRPXA WHERE XA010 = '1'"), 0);
        EXPECT_GT(QueryNumber(company, "SELECT COUNT(*) FROM MRPXA WHERE XA010 = '2'"), 0);
        EXPECT_GT(QueryNumber(company, "SELECT COUNT(*) FROM MRPXG"),
                  QueryNumber(company, "SELECT COUNT(*) FROM MRPXB"));
        // Both steps count one commit per header row, and nothing of the sample plan fails.
        int headers = QueryNumber(company, "SELECT COUNT(*) FROM MRPXA");
        EXPECT_THAT(result.Out, HasSubstr("\nResultMessage: Commits: " + std::to_string(headers) +
                                          " Records, RollBacks: 0 Records; \n"));
        if (run == 1)
            firstHeaders = headers;
        EXPECT_EQ(headers, firstHeaders);
        const std::string log = demo + "/log/DEMO0001_demo.htm";
        EXPECT_THAT(result.Out, HasSubstr("\nLog file: " + log + "\n"));
        EXPECT_TRUE(ReadFileBytes(log).starts_with("<HTML>\r\n"));
    }
}

} // namespace
