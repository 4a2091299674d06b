// What the planning summary writes into the columns of MRPXA, MRPXB and MRPXG: buckets, sums,
// BOMMF figures and the header and item columns of each layout. Each case is one small plan.
#include "tests/planning/ExpectedRows.h"
#include "tests/planning/SummaryCase.h"

#include <gtest/gtest.h>

namespace {

const char kOneCommit[] = "Commits: 1 Records, RollBacks: 0 Records; ";

// The header of item A100 in group G1 with the default DateSel 20040101-20040331 and MonthSel
// 200401-200403: XA004 TA004, XA006 TB026, XA009 the last day of 200403.
const char kHeaderA100[] = "XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TA100 XA005=G1 "
                           "XA006=NG1 XA007=Y XA008=1 XA009=20040331 XA010=1 XA155=200401 "
                           "XA156=200403";

// One L1 group with one item: the item's Commit !! and the header's.
const std::vector<std::string> kOneGroupUnits = {kBegin, kCommit, kCommit, kStep1End, kEnd};

// One row of A100 on 20040105 (day 4 of DateFrom 20040101).
const std::vector<TPlanRow> kOneRow = {{.Date = "20040105", .Quantity = 1}};

// XB010 = day 4; XB139 = month 200401 of MonthFrom; XB149 = month 200401 of DateFrom.
const std::string kOneRowBuckets = " XB010=1 XB139=1 XB149=1";

const std::vector<TRowText> kOneRowMovements = {Movement("1", "G1", "A100", "20040105"),
                                                Movement("1", "G1", "A100", "200401")};

// Three BOMMF rows of A100's bill (MF001 = MB010 = A100, MF002 = MB011 = "01") marked "*", and
// two that the query leaves out: one marked "N" and one of bill "02".
const char kBommfRows[] =
    "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023, MF024, MF025) VALUES "
    "('A100', '01', '0001', 3, 1, 1, '*', 2, 1);\n"
    "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023, MF024, MF025) VALUES "
    "('A100', '01', '0002', 5, 5, 3, '*', 4, 1);\n"
    "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023, MF024, MF025) VALUES "
    "('A100', '01', '0003', 100, 100, 100, 'N', 100, 100);\n"
    "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023, MF024, MF025) VALUES "
    "('A100', '02', '0001', 100, 100, 100, '*', 100, 100);\n";

// Rows of A100 with TB029 "Y" before and on the date of its one ordinary row.
std::vector<TPlanRow> Tb029Rows(const std::string& kind) {
    return {{.Date = "20040102",
             .Quantity = 100,
             .Kind = kind,
             .Opening = 7,
             .Movements = {10},
             .Tb029 = "Y"},
            {.Date = "20040105", .Quantity = 5, .Kind = kind, .Opening = 3, .Movements = {1}},
            {.Date = "20040105",
             .Quantity = 50,
             .Kind = kind,
             .Opening = 9,
             .Movements = {20},
             .Tb029 = "Y"}};
}

// Item A100 in group G1 and item B200 without TB025, one row each.
const std::vector<TPlanRow> kGroupedAndUngrouped = {
    {.Item = "A100", .Date = "20040105", .Quantity = 1, .Opening = 5},
    {.Item = "B200", .Date = "20040106", .Quantity = 2, .Group = "", .Opening = 6}};

const TSummaryCase kCases[] = {
    {.Name = "DayBucketsCoverSixtyTwoDays",
     .Rows = {{.Date = "20040101", .Quantity = 1, .Opening = 10},
              {.Date = "20040302", .Quantity = 2, .Opening = 20},
              {.Date = "20040303", .Quantity = 4, .Opening = 30},
              {.Date = "20040303", .Quantity = 16, .Opening = 60}},
     .Expected =
         {.Mrpxa = {kHeaderA100},
          // 20040101 is day 0 (XB006); 20040302 is day 31 + 29 + 1 = 61 (XB067); 20040303 is
          // day 62 and adds to no day bucket. All rows lie in DateSel: DateFrom months 200401
          // (XB149) and 200403 (XB151 = 2 + 4 + 16); MonthFrom months 200401 (XB139) and 200403
          // (XB141).
          .Mrpxb = {ItemL1("G1", "A100") + " XB006=1 XB067=2 XB149=1 XB151=22 XB139=1 XB141=22"},
          // Date rows: XG004 is the row's TB006 and, without sums, also XG018; of the two rows
          // of 20040303 the first one's date row is kept, the second is rejected by the key.
          // Month rows: XG004 is the TB006 of the month's first row (200403: 20040302).
          .Mrpxg = {Movement("1", "G1", "A100", "20040101") + " XG004=10 XG018=10",
                    Movement("1", "G1", "A100", "20040302") + " XG004=20 XG018=20",
                    Movement("1", "G1", "A100", "20040303") + " XG004=30 XG018=30",
                    Movement("1", "G1", "A100", "200401") + " XG004=10 XG018=10",
                    Movement("1", "G1", "A100", "200403") + " XG004=20 XG018=20"}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "DateFromMonthBucketsFollowTheLastDayOfJanuary",
     .Rows = {{.Date = "20040131", .Quantity = 1},
              {.Date = "20040229", .Quantity = 2},
              {.Date = "20040331", .Quantity = 4},
              {.Date = "20040415", .Quantity = 8}},
     .Params = {.DateSel = MarkedRange("20040131", "20040430"),
                .MonthSel = MarkedRange("200401", "200404")},
     .Expected =
         {// XA009: 20040401 + 1 month - 1 day.
          .Mrpxa = {"XA001=MRP0401 XA002=20040131 XA003=20040430 XA004=TA100 XA005=G1 XA006=NG1 "
                    "XA007=Y XA008=1 XA009=20040430 XA010=1 XA155=200401 XA156=200404"},
          // Days from 20040131: 20040229 is day 29 (XB035), 20040331 day 60 (XB066), 20040415
          // day 75 (none). DateFrom months: 20040131 + 0, 1, 2 months = 200401, 200402 (20040229),
          // 200403 (20040331); 20040415 lies in DateSel but in none of them. MonthFrom months
          // 200401 to 200404 (XB139 to XB142) take all four.
          .Mrpxb = {ItemL1("G1", "A100") + " XB006=1 XB035=2 XB066=4 XB149=1 XB150=2 XB151=4 "
                                           "XB139=1 XB140=2 XB141=4 XB142=8"},
          .Mrpxg = {Movement("1", "G1", "A100", "20040131"),
                    Movement("1", "G1", "A100", "20040229"),
                    Movement("1", "G1", "A100", "20040331"),
                    Movement("1", "G1", "A100", "20040415"), Movement("1", "G1", "A100", "200401"),
                    Movement("1", "G1", "A100", "200402"), Movement("1", "G1", "A100", "200403"),
                    Movement("1", "G1", "A100", "200404")}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "MonthFromBucketsStopAfterTenMonths",
     .Rows = {{.Date = "20040110", .Quantity = 1},
              {.Date = "20041010", .Quantity = 2},
              {.Date = "20041110", .Quantity = 4}},
     .Params = {.DateSel = MarkedRange("20040101", "20041231"),
                .MonthSel = MarkedRange("200401", "200412")},
     .Expected =
         {.Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20041231 XA004=TA100 XA005=G1 XA006=NG1 "
                    "XA007=Y XA008=1 XA009=20041231 XA010=1 XA155=200401 XA156=200412"},
          // 20040110 is day 9 (XB015) in DateFrom month 200401 (XB149). MonthFrom 200401: 200401
          // is XB139 and 200410 the tenth, XB148; 200411 fills no bucket.
          .Mrpxb = {ItemL1("G1", "A100") + " XB015=1 XB149=1 XB139=1 XB148=2"},
          // ... but 200411 still has its month row.
          .Mrpxg = {Movement("1", "G1", "A100", "20040110"),
                    Movement("1", "G1", "A100", "20041010"),
                    Movement("1", "G1", "A100", "20041110"), Movement("1", "G1", "A100", "200401"),
                    Movement("1", "G1", "A100", "200410"), Movement("1", "G1", "A100", "200411")}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "HeaderEndsOnTheLastDayOfALeapFebruary",
     .Rows = kOneRow,
     .Params = {.MonthSel = MarkedRange("200401", "200402")},
     .Expected =
         {// XA009 for MonthTo 200402: 20040201 + 1 month - 1 day = 20040229.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TA100 XA005=G1 "
                    "XA006=NG1 XA007=Y XA008=1 XA009=20040229 XA010=1 XA155=200401 "
                    "XA156=200402"},
          .Mrpxb = {ItemL1("G1", "A100") + kOneRowBuckets},
          .Mrpxg = kOneRowMovements},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "ClosingValueAddsSevenSumsAndSubtractsSix",
     .Rows = {{.Date = "20040105",
               .Quantity = 1,
               .Opening = 100,
               .Movements = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
              {.Date = "20040110",
               .Quantity = 2,
               .Opening = 50,
               .Movements = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
     .Expected =
         {.Mrpxa = {kHeaderA100},
          // Days 4 (XB010) and 9 (XB015), both in month 200401.
          .Mrpxb = {ItemL1("G1", "A100") + " XB010=1 XB015=2 XB139=3 XB149=3"},
          .Mrpxg =
              {// 100 + (1 + ... + 7) - (8 + ... + 13) = 100 + 28 - 63
               Movement("1", "G1", "A100", "20040105") +
                   " XG004=100 XG005=1 XG006=2 XG007=3 XG008=4 XG009=5 XG010=6 XG011=7 XG012=8 "
                   "XG013=9 XG014=10 XG015=11 XG016=12 XG017=13 XG018=65",
               // 50 + 7 - 6
               Movement("1", "G1", "A100", "20040110") +
                   " XG004=50 XG005=1 XG006=1 XG007=1 XG008=1 XG009=1 XG010=1 XG011=1 XG012=1 "
                   "XG013=1 XG014=1 XG015=1 XG016=1 XG017=1 XG018=51",
               // Opening value of 20040105; sums 2 to 14: 100 + (2 + ... + 8) - (9 + ... + 14)
               Movement("1", "G1", "A100", "200401") +
                   " XG004=100 XG005=2 XG006=3 XG007=4 XG008=5 XG009=6 XG010=7 XG011=8 XG012=9 "
                   "XG013=10 XG014=11 XG015=12 XG016=13 XG017=14 XG018=66"}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "BommfRatioIsZeroWithoutBaseQuantity",
     .Rows = kOneRow,
     .ExtraRows = "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023) VALUES "
                  "('A100', '01', '0001', 7, 3, 0, '*');\n",
     .Expected = {.Mrpxa = {kHeaderA100},
                  // BomQtyKind "1": XB131 = SUM1 = 7; SUM3 = 0 makes XB132 0; a row was found.
                  .Mrpxb = {ItemL1("G1", "A100") + kOneRowBuckets + " XB131=7 XB132=0 XB133=Y"},
                  .Mrpxg = kOneRowMovements},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "BommfFirstPairSumsTheMarkedRowsOfTheBill",
     .Rows = kOneRow,
     .ExtraRows = kBommfRows,
     .Expected = {.Mrpxa = {kHeaderA100},
                  // SUM1 = 3 + 5; SUM2 / SUM3 = (1 + 5) / (1 + 3).
                  .Mrpxb = {ItemL1("G1", "A100") + kOneRowBuckets + " XB131=8 XB132=1.5 XB133=Y"},
                  .Mrpxg = kOneRowMovements},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "BommfSecondPair",
     .Rows = kOneRow,
     .ExtraRows = kBommfRows,
     .Params = {.BomQtyKind = "2"},
     .Expected =
         {// XA008 is BomQtyKind.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TA100 XA005=G1 XA006=NG1 "
                    "XA007=Y XA008=2 XA009=20040331 XA010=1 XA155=200401 XA156=200403"},
          // SUM4 = 2 + 4; SUM5 / SUM3 = (1 + 1) / (1 + 3).
          .Mrpxb = {ItemL1("G1", "A100") + kOneRowBuckets + " XB131=6 XB132=0.5 XB133=Y"},
          .Mrpxg = kOneRowMovements},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "GroupedLayoutLeavesRowsWithoutTb025Out",
     .Rows = kGroupedAndUngrouped,
     .Expected =
         {// The header query's row of group G1.
          .Mrpxa = {kHeaderA100},
          // B200 has no TB025 and forms no group.
          .Mrpxb = {ItemL1("G1", "A100") + kOneRowBuckets},
          .Mrpxg = {Movement("1", "G1", "A100", "20040105") + " XG004=5 XG018=5",
                    Movement("1", "G1", "A100", "200401") + " XG004=5 XG018=5"}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "ItemLayoutWritesOneHeaderFromTheLastGroup",
     .Rows = kGroupedAndUngrouped,
     .Params = {.Step1Layout = "2"},
     .Expected =
         {// One header for the step, from the last group (B200): XA004 its TA004, no TB025.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TB200 "
                    "XA005=********** XA006= XA007=Y XA008=1 XA009=20040331 XA010=1 "
                    "XA155=200401 XA156=200403"},
          // Groups are items, with or without TB025; 20040106 is day 5 (XB011).
          .Mrpxb = {ItemL2("A100") + kOneRowBuckets, ItemL2("B200") + " XB011=2 XB139=2 XB149=2"},
          .Mrpxg = {Movement("1", "**********", "A100", "20040105") + " XG004=5 XG018=5",
                    Movement("1", "**********", "A100", "200401") + " XG004=5 XG018=5",
                    Movement("1", "**********", "B200", "20040106") + " XG004=6 XG018=6",
                    Movement("1", "**********", "B200", "200401") + " XG004=6 XG018=6"}},
     // L2 counts every item and the header.
     .ResultMessage = "Commits: 3 Records, RollBacks: 0 Records; ",
     .Units = {kBegin, kCommit, kCommit, kCommit, kStep1End, kEnd}},

    {.Name = "StepTwoMarksAGroupWithoutTb025",
     .Rows = {{.Item = "S100",
               .Date = "20040105",
               .Quantity = 1,
               .Group = "",
               .Kind = "S",
               .Opening = 1},
              {.Item = "S200",
               .Date = "20040106",
               .Quantity = 2,
               .Group = "",
               .Kind = "S",
               .Opening = 2}},
     // Step 2 reads no bill of material.
     .ExtraRows = "INSERT INTO BOMMF (MF001, MF002, MF003, MF009, MF010, MF019, MF023) VALUES "
                  "('S100', '01', '0001', 7, 3, 1, '*');\n",
     .Params = {.RunMode = "2"},
     .Expected =
         {// XA004 from the group's last item, S200; XA005 "**********" and XA006 empty.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TS200 "
                    "XA005=********** XA006= XA007=Y XA008=1 XA009=20040331 XA010=2 "
                    "XA155=200401 XA156=200403"},
          .Mrpxb = {ItemS2("", "S100") + kOneRowBuckets,
                    ItemS2("", "S200") + " XB011=2 XB139=2 XB149=2"},
          // XG020 is the group's empty TB025.
          .Mrpxg = {Movement("2", "", "S100", "20040105") + " XG004=1 XG018=1",
                    Movement("2", "", "S100", "200401") + " XG004=1 XG018=1",
                    Movement("2", "", "S200", "20040106") + " XG004=2 XG018=2",
                    Movement("2", "", "S200", "200401") + " XG004=2 XG018=2"}},
     .ResultMessage = kOneCommit,
     .Units = {kBegin, kCommit, kCommit, kCommit, kStep2End, kEnd}},

    {.Name = "Tb029RowsCountOnlyInDateSumsInStepOne",
     .Rows = Tb029Rows("M"),
     .Expected = {.Mrpxa = {kHeaderA100},
                  // Only the 20040105 row without "Y" is a detail row and in the month sums.
                  .Mrpxb = {ItemL1("G1", "A100") + " XB010=5 XB139=5 XB149=5"},
                  .Mrpxg =
                      {// Date sums take both rows of 20040105: TB007 1 + 20.
                       Movement("1", "G1", "A100", "20040105") + " XG004=3 XG005=21 XG018=24",
                       // Step 1's opening value skips rows with "Y": TB006 of 20040105.
                       Movement("1", "G1", "A100", "200401") + " XG004=3 XG005=1 XG018=4"}},
     .ResultMessage = kOneCommit,
     .Units = kOneGroupUnits},

    {.Name = "Tb029RowsCountInDateSumsAndOpeningValueInStepTwo",
     .Rows = Tb029Rows("S"),
     .Params = {.RunMode = "2"},
     .Expected =
         {// TB025 and TB026 of the group's last detail row.
          .Mrpxa = {"XA001=MRP0401 XA002=20040101 XA003=20040331 XA004=TA100 XA005=G1 XA006=NG1 "
                    "XA007=Y XA008=1 XA009=20040331 XA010=2 XA155=200401 XA156=200403"},
          .Mrpxb = {ItemS2("G1", "A100") + " XB010=5 XB139=5 XB149=5"},
          .Mrpxg = {Movement("2", "G1", "A100", "20040105") + " XG004=3 XG005=21 XG018=24",
                    // Step 2's opening value is the TB006 of 20040102, a row with "Y".
                    Movement("2", "G1", "A100", "200401") + " XG004=7 XG005=1 XG018=8"}},
     .ResultMessage = kOneCommit,
     .Units = {kBegin, kCommit, kCommit, kStep2End, kEnd}},
};

class SummaryColumnsTest : public testing::TestWithParam<std::tuple<TInstallEngine, TSummaryCase>> {
};

TEST_P(SummaryColumnsTest, WritesTheExpectedRows) {
    SKIP_WITHOUT_ENGINE(std::get<0>(GetParam()));
    RunSummaryCase(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryColumnsTest,
                         testing::Combine(testing::Values(TInstallEngine::Sqlite,
                                                          TInstallEngine::Postgres),
                                          testing::ValuesIn(kCases)),
                         [](const auto& info) { return SummaryCaseName(info.param); });

} // namespace
