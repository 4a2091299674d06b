// How the planning summary's units end: failed items and headers, the step transactions, runs
// that find nothing to summarise and a run mode that cannot run.
#include "tests/planning/ExpectedRows.h"
#include "tests/planning/SummaryCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

const char kNothingCounted[] = "Commits: 0 Records, RollBacks: 0 Records; ";

// A step-1 item A100 in group G1 and a step-2 item S100 in group S1.
const std::vector<TPlanRow> kBothSteps = {
    {.Item = "A100", .Date = "20040105", .Quantity = 1, .Opening = 1},
    {.Item = "S100", .Date = "20040106", .Quantity = 2, .Group = "S1", .Kind = "S", .Opening = 2}};

const TSummaryCase kCases[] = {
    {.Name = "FailedStepOneIsUndoneAndStepTwoCommitted",
     .Rows = kBothSteps,
     // The key of A100's step-1 item row is taken, so its MRPXB insert fails.
     .ExtraRows = "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES "
                  "('MRP0401', '1', 'G1', 'A100');\n",
     .Params = {.RunMode = "3"},
     .Expected =
         {.Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TS100 XA005=S1 XA006=NS1 "
                    "XA007=Y XA008=1 XA009=20040331 XA010=2 XA155=200401 XA156=200403"},
          // The row that blocked A100 stays as it was; 20040106 is day 5 (XB011).
          .Mrpxb = {"XB001=MRP0401 XB002=1 XB003=G1 XB005=A100",
                    ItemS2("S1", "S100") + " XB011=2 XB139=2 XB149=2"},
          // Step 1 wrote no item row, hence no header, and its end undid A100's movements.
          .Mrpxg = {Movement("2", "S1", "S100", "20040106") + " XG004=2 XG018=2",
                    Movement("2", "S1", "S100", "200401") + " XG004=2 XG018=2"}},
     // Failed step-1 items of L1 are not counted; step 2 counts its header. Step 1 committed
     // nothing, so the result says why.
     .ResultMessage = "Commits: 1 Records, RollBacks: 0 Records; ",
     .Units = {kBegin, kRollBack, kStep1End, kCommit, kCommit, kStep2End, kEnd},
     .EngineReason = true},

    {.Name = "HeaderFailureUndoesEarlierGroupsOnly",
     .Rows = {{.Item = "A100", .Date = "20040105", .Quantity = 1, .Opening = 1},
              {.Item = "B200", .Date = "20040106", .Quantity = 2, .Group = "G2", .Opening = 2},
              {.Item = "C300", .Date = "20040107", .Quantity = 4, .Group = "G3", .Opening = 4}},
     // The key of group G2's header is taken.
     .ExtraRows = "INSERT INTO MRPXA (XA001, XA005, XA010) VALUES ('MRP0401', 'G2', '1');\n",
     .Expected =
         {// G2's failure rolls back G1 and G2; G3 runs without a transaction and stays.
          .Mrpxa = {"XA001=MRP0401 XA005=G2 XA010=1",
                    "XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TC300 XA005=G3 XA006=NG3 "
                    "XA007=Y XA008=1 XA009=20040331 XA010=1 XA155=200401 XA156=200403"},
          // 20040107 is day 6 (XB012).
          .Mrpxb = {ItemL1("G3", "C300") + " XB012=4 XB139=4 XB149=4"},
          .Mrpxg = {Movement("1", "G3", "C300", "20040107") + " XG004=4 XG018=4",
                    Movement("1", "G3", "C300", "200401") + " XG004=4 XG018=4"}},
     // Headers of G1 and G3 counted, G2's failure too.
     .ResultMessage = "Commits: 2 Records, RollBacks: 1 Records; ",
     .Units = {kBegin, kCommit, kCommit, kCommit, kRollBack, kCommit, kCommit, kStep1End, kEnd}},

    {.Name = "ItemLayoutCountsAndRecordsAFailedItem",
     .Rows = {{.Item = "A100", .Date = "20040105", .Quantity = 1, .Opening = 1},
              {.Item = "B200", .Date = "20040106", .Quantity = 2, .Opening = 2}},
     // The key of A100's item row is taken, so its MRPXB insert fails.
     .ExtraRows = "INSERT INTO MRPXB (XB001, XB002, XB003, XB005) VALUES "
                  "('MRP0401', '1', '**********', 'A100');\n",
     .Params = {.Step1Layout = "2"},
     .Expected =
         {// The header of the last group, B200.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TB200 XA005=********** "
                    "XA006= XA007=Y XA008=1 XA009=20040331 XA010=1 XA155=200401 XA156=200403"},
          .Mrpxb = {"XB001=MRP0401 XB002=1 XB003=********** XB005=A100",
                    ItemL2("B200") + " XB011=2 XB139=2 XB149=2"},
          // A100's movements, written before its item row failed, stay and are committed.
          .Mrpxg = {Movement("1", "**********", "A100", "20040105") + " XG004=1 XG018=1",
                    Movement("1", "**********", "A100", "200401") + " XG004=1 XG018=1",
                    Movement("1", "**********", "B200", "20040106") + " XG004=2 XG018=2",
                    Movement("1", "**********", "B200", "200401") + " XG004=2 XG018=2"}},
     // L2 counts the failed item and records it; B200 and the header are counted.
     .ResultMessage = "step 1 error; Commits: 2 Records, RollBacks: 1 Records; ",
     .Units = {kBegin, kRollBack, kCommit, kCommit, kStep1End, kEnd}},

    {.Name = "MainQueryWithoutRowsEndsTheRun",
     .Rows = {{.Date = "20040105", .Quantity = 1, .Plan = "MRP0402"}},
     .Expected = {},
     .ResultMessage = kNothingCounted,
     .Units = {kBegin, kNoMatch}},

    {.Name = "EmptyPlanNoFindsPlanRowsButNoGroups",
     .Rows = kBothSteps,
     // The main query has no plan condition; the steps look for plan "".
     .Params = {.PlanNo = "", .RunMode = "3"},
     .Expected = {},
     .ResultMessage = kNothingCounted,
     .Units = {kBegin, kStep1End, kStep2End, kEnd}},

    {.Name = "UnknownStepOneLayoutWritesNothing",
     .Rows = kBothSteps,
     .Params = {.Step1Layout = "3"},
     .Expected = {},
     .ResultMessage = kNothingCounted,
     .Units = {kBegin, kStep1End, kEnd}},
};

const auto kEngines = testing::Values(TInstallEngine::Sqlite, TInstallEngine::Postgres);

class SummaryUnitsTest : public testing::TestWithParam<std::tuple<TInstallEngine, TSummaryCase>> {};

TEST_P(SummaryUnitsTest, EndsAsExpected) {
    SKIP_WITHOUT_ENGINE(std::get<0>(GetParam()));
    RunSummaryCase(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryUnitsTest,
                         testing::Combine(kEngines, testing::ValuesIn(kCases)),
                         [](const auto& info) { return SummaryCaseName(info.param); });

class SummaryRunModeTest : public testing::TestWithParam<TInstallEngine> {};

TEST_P(SummaryRunModeTest, UnknownRunModeFailsTheRun) {
    SKIP_WITHOUT_ENGINE(GetParam());
    TBatchSite site(GetParam());
    site.ExecCompany(PlanScript(kBothSteps));
    TPlanningRun run = RunPlanning(site, {.RunMode = "4"});
    // The main query has no statement; opening it raises out of the run, after the closing.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err, "");
    EXPECT_THAT(run.Out, testing::HasSubstr("\nResultMessage: " + std::string(kNothingCounted)));
    EXPECT_EQ(UnitLines(run.LogLines), std::vector<std::string>{kBegin});
    ExpectSummaryRows(site, {});
}

INSTANTIATE_TEST_SUITE_P(Engines, SummaryRunModeTest, kEngines,
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
