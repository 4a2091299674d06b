// An engine's error that runs over several lines reaches the log page with the page's own line
// breaks and the printed result on one line, whichever driver reported it.
#include "platform/os/Files.h"
#include "tests/planning/DriverSite.h"
#include "tests/planning/PlanFixture.h"
#include "tests/planning/PlanningRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

// Where a line break is not the page's CR LF: a bare LF or a bare CR.
size_t BareLineBreak(const std::string& page) {
    for (size_t i = 0; i < page.size(); ++i) {
        const bool crlf = page.compare(i, 2, "\r\n") == 0;
        if (crlf)
            ++i;
        else if (page[i] == '\r' || page[i] == '\n')
            return i;
    }
    return std::string::npos;
}

class OneLogFormat : public testing::TestWithParam<TDriver> {};

TEST_P(OneLogFormat, EngineErrorKeepsItsLinesOnThePageAndIsOneResultLine) {
    SKIP_WITHOUT_DRIVER(GetParam());
    std::unique_ptr<TBatchSite> site = MakeDriverSite(GetParam());
    // The only item's row key is taken: step 1 commits nothing and the result says why, in the
    // engine's words.
    site->ExecCompany(PlanScript({{.Date = "20040105", .Quantity = 1}}) +
                      "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES "
                      "('MRP0401', '1', 'G1', 'A100');\n");
    UseDriverAlias(*site, GetParam());
    TPlanningRun run = RunPlanning(*site, {});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;

    EXPECT_THAT(run.Out, testing::MatchesRegex("ResultCode: [^\n]*\nResultMessage: [^\r\n]*"
                                               "Commits: 0 Records, RollBacks: 0 Records; \n"));
    const std::string page =
        ReadFileBytes(IncludeTrailingPathDelimiter(site->Made().LogDirectory) + "Q0001_plan.htm");
    const size_t bare = BareLineBreak(page);
    EXPECT_EQ(bare, std::string::npos) << page.substr(bare == std::string::npos ? 0 : bare - 40);
    EXPECT_THAT(page, HasSubstr("\r\n</HTML>\r\n"));
    // The ODBC driver's text has its detail and its closing remark on lines of their own.
    if (GetParam() == TDriver::Odbc) {
        EXPECT_THAT(run.LogLines, testing::Contains(testing::StartsWith("DETAIL:")));
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, OneLogFormat,
                         testing::Values(TDriver::Sqlite, TDriver::Postgres, TDriver::Odbc),
                         [](const testing::TestParamInfo<TDriver>& info) {
                             return DriverName(info.param);
                         });

} // namespace
