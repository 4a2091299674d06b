// The log page of a planning summary run: one INSERT line per written row, the unit lines, the
// step end lines and the summary, between the page's heading and closing lines.
#include "tests/planning/SummaryCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The texts in single quotes after "VALUE(" of a row's log line.
std::vector<std::string> LoggedValues(const std::string& line) {
    std::vector<std::string> values;
    size_t pos = line.find("VALUE(");
    while (pos != std::string::npos && (pos = line.find('\'', pos)) != std::string::npos) {
        size_t end = line.find('\'', pos + 1);
        values.push_back(line.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return values;
}

// The column names between the first "(" and ")" of a row's log line, without blanks.
std::vector<std::string> LoggedColumns(const std::string& line) {
    size_t open = line.find('(');
    std::string list = line.substr(open + 1, line.find(')') - open - 1);
    std::vector<std::string> columns(1);
    for (char c : list) {
        if (c == ',')
            columns.emplace_back();
        else if (c != ' ')
            columns.back() += c;
    }
    return columns;
}

std::vector<std::string> ColumnNames(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        std::string digits = std::to_string(i);
        names.push_back(prefix + std::string(3 - digits.size(), '0') + digits);
    }
    return names;
}

class SummaryLogTest : public testing::TestWithParam<TInstallEngine> {};

TEST_P(SummaryLogTest, ShowsEveryWrittenRowAndUnit) {
    SKIP_WITHOUT_ENGINE(GetParam());
    TBatchSite site(GetParam());
    site.ExecCompany(
        PlanScript({{.Date = "20040105", .Quantity = 1, .Opening = 3, .Movements = {1}}}));
    TPlanningRun run = RunPlanning(site, {});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string>& log = run.LogLines;
    ASSERT_EQ(log.size(), 25u);

    const std::vector<std::string> heading(log.begin(), log.begin() + 5);
    EXPECT_EQ(heading, (std::vector<std::string>{
                           "<HTML>", "<BODY>",
                           R"(<BODY BGCOLOR="#FFFFFF" TEXT="#0000FF" BACKGROUND="rightbg.gif">)",
                           "<FONT SIZE=3>", "<PRE>"}));
    EXPECT_THAT(log[5], StartsWith("LogFile of Tolvek47 User :U01 DateTime: "));
    EXPECT_EQ(log[6], std::string(69, '='));
    EXPECT_EQ(log[7], kBegin);
    // The date row and the month row, each after its insert: opening value 3 (TB006), TB007 1 in
    // XG005, XG018 = 3 + 1.
    EXPECT_EQ(log[8], "INSERT INTO MRPXG( XG001,XG002,XG003,XG004,XG005,XG006,XG007,XG008,XG009,"
                      "XG010,  XG011,XG012,XG013,XG014,XG015,XG016,XG017,XG018,XG019,XG020,"
                      "XG021)  VALUE('MRP0401', 'A100', '20040105', '3', '1', '0', '0', '0', '0', "
                      "'0','0', '0', '0', '0', '0', '0', '0','4', '1', 'G1','LA100' )");
    EXPECT_EQ(log[9], "INSERT INTO MRPXG( XG001,XG002,XG003,XG004,XG005,XG006,XG007,XG008,XG009,"
                      "XG010,  XG011,XG012,XG013,XG014,XG015,XG016,XG017,XG018,XG019,XG020,"
                      "XG021)  VALUE('MRP0401', 'A100', '200401', '3', '1', '0', '0', '0', '0', "
                      "'0','0', '0', '0', '0', '0', '0', '0','4', '1', 'G1','LA100' )");
    // The item row before its insert: XB001 to XB148, each value under its own column, as the
    // table holds them.
    std::vector<std::string> item = SummaryTableTexts(site, "MRPXB").at(0);
    EXPECT_THAT(log[10], StartsWith("INSERT INTO MRPXB( XB001,"));
    EXPECT_EQ(LoggedColumns(log[10]), ColumnNames("XB", 148));
    EXPECT_EQ(LoggedValues(log[10]), std::vector(item.begin(), item.begin() + 148));
    EXPECT_EQ(log[11], kCommit);
    // The header row before its insert, all 156 columns.
    EXPECT_THAT(log[12], StartsWith("INSERT INTO MRPXA( XA001,"));
    EXPECT_EQ(LoggedColumns(log[12]), ColumnNames("XA", 156));
    EXPECT_EQ(LoggedValues(log[12]), SummaryTableTexts(site, "MRPXA").at(0));
    EXPECT_EQ(log[13], kCommit);
    EXPECT_EQ(log[14], kStep1End);
    EXPECT_EQ(log[15], " ");
    EXPECT_EQ(log[16], kEnd);
    EXPECT_EQ(log[17], std::string(69, '='));
    EXPECT_EQ(log[18], "Commits: 1 Records, RollBacks: 0 Records; ");
    EXPECT_EQ(log[19], "</PRE>");
    EXPECT_EQ(log[20], "<CENTER>");
    EXPECT_THAT(log[21], HasSubstr("logos64.gif"));
    const std::vector<std::string> closing(log.begin() + 22, log.end());
    EXPECT_EQ(closing, (std::vector<std::string>{"</CENTER>", "</BODY>", "</HTML>"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SummaryLogTest,
                         testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
