// Batched against one at a time: reading a group's rows ahead and writing rows in multi-row
// statements leaves the same rows, log page, result and counts on every driver, failing rows
// inside a multi-row statement included.
#include "platform/os/Files.h"
#include "tests/planning/DriverSite.h"
#include "tests/planning/SummaryCase.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

// Items of both steps in two groups each (one of step 2 without TB025), several rows per item,
// some on one date, some left out by TB029.
std::vector<TPlanRow> PlanRows() {
    std::vector<TPlanRow> rows;
    for (int i = 0; i < 40; ++i) {
        const bool kindS = i % 4 == 3;
        const std::string item = (kindS ? 'S' : 'A') + std::to_string(100 + i);
        const std::string group = kindS ? (i % 8 == 3 ? "S1" : "") : (i % 3 == 0 ? "G1" : "G2");
        for (int r = 0; r < 2 + i % 5; ++r) {
            TPlanRow row{.Item = item,
                         .Date = "200401" + std::to_string(10 + (i + 3 * r) % 15),
                         .Quantity = 1.0 + r,
                         .Group = group,
                         .Kind = kindS ? "S" : "M",
                         .Opening = static_cast<double>(i * 10 + r),
                         .Tb029 = r == 3 ? "Y" : ""};
            row.Movements[r % 13] = 2.5 * (r + 1);
            if (r == 2)
                row.Date = rows.back().Date; // a second row on one date
            rows.push_back(row);
        }
    }
    return rows;
}

// Taken keys: a movement row of A104 (its date row fails inside a multi-row statement), the
// step-1 item rows of A108 and A113 (their items roll back, inside multi-row statements of
// their own), the step-2 item row of S103.
const char kTakenKeys[] =
    "INSERT INTO MRPXG (XG001, XG002, XG003, XG019, XG020) VALUES "
    "('MRP0401', 'A104', '20040117', '1', 'G2');\n"
    "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES ('MRP0401', '1', 'G2', 'A108');\n"
    "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES ('MRP0401', '1', 'G2', 'A113');\n"
    "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES ('MRP0401', '1', 'G2', 'A109');\n"
    "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES ('MRP0401', '2', 'S1', 'S103');\n";

struct TOutcome {
    std::string Out;
    std::vector<std::string> Log; // the log page, its date masked
    std::vector<std::vector<std::vector<std::string>>> Tables;
    std::string Trace;
};

struct TBatchingCase {
    const char* Name;
    TTolvek47Params Params;
    std::string TakenKeys = kTakenKeys;
};

TOutcome RunOnce(const TBatchSite& site, const TBatchingCase& c, const char* batching) {
    site.ExecCompany("DELETE FROM MRPXA;\nDELETE FROM MRPXB;\nDELETE FROM MRPXG;\n" + c.TakenKeys);
    const std::string trace = site.Path(batching == nullptr ? "trace-batched" : "trace-alone");
    TPlanningRun run = [&] {
        TScopedEnv traced("VANTREL_DB_TRACE", trace.c_str());
        TScopedEnv switched("VANTREL_PLAN_BATCHING", batching);
        return RunPlanning(site, c.Params);
    }();
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    TOutcome outcome{run.Out, run.LogLines, {}, ReadFileBytes(trace)};
    for (std::string& line : outcome.Log)
        line = std::regex_replace(line, std::regex("DateTime: .*"), "DateTime: *");
    for (const char* table : {"MRPXA", "MRPXB", "MRPXG"})
        outcome.Tables.push_back(SummaryTableTexts(site, table));
    return outcome;
}

const TBatchingCase kCases[] = {
    {"GroupsInBothSteps", {.RunMode = "3"}},
    {"ItemLayoutAndStepTwo", {.Step1Layout = "2", .RunMode = "3"}},
    // The first group's header fails: the step's transaction is rolled back at once, and the
    // second group's rows go in statement by statement, batched or not.
    {"FailedHeader",
     {.RunMode = "3"},
     std::string(kTakenKeys) +
         "INSERT INTO MRPXA (XA001, XA005, XA010) VALUES ('MRP0401', 'G1', '1');\n"},
};

void PrintTo(const TBatchingCase& c, std::ostream* out) {
    *out << c.Name;
}

class SummaryBatchingTest : public testing::TestWithParam<std::tuple<TDriver, TBatchingCase>> {};

TEST_P(SummaryBatchingTest, WritesAndLogsWhatOneStatementAtATimeDoes) {
    const TDriver driver = std::get<0>(GetParam());
    const TInstallEngine engine =
        driver == TDriver::Sqlite ? TInstallEngine::Sqlite : TInstallEngine::Postgres;
    SKIP_WITHOUT_DRIVER(driver);
    TBatchSite site(engine, [](TInstallationSettings& s) { s.SamplePlan = false; });
    site.ExecCompany(PlanScript(PlanRows()));
    UseDriverAlias(site, driver);
    const TBatchingCase& c = std::get<1>(GetParam());

    const TOutcome batched = RunOnce(site, c, nullptr);
    const TOutcome alone = RunOnce(site, c, "off");
    EXPECT_EQ(batched.Out, alone.Out);
    EXPECT_EQ(batched.Log, alone.Log);
    EXPECT_EQ(batched.Tables, alone.Tables);
    // The taken keys made items fail, and the run wrote rows around them.
    EXPECT_NE(std::count(batched.Log.begin(), batched.Log.end(), "RollBack !!"), 0);
    EXPECT_GT(batched.Tables[2].size(), 100u);
    // Only the batched run sent rows in multi-row statements (their value lists follow each
    // other as "),(").
    EXPECT_NE(batched.Trace.find("),("), std::string::npos);
    EXPECT_EQ(alone.Trace.find("),("), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SummaryBatchingTest,
                         testing::Combine(testing::Values(TDriver::Sqlite, TDriver::Postgres,
                                                          TDriver::Odbc),
                                          testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).Name) + "_" +
                                    DriverName(std::get<0>(info.param));
                         });

} // namespace
