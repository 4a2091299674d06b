// The statements the framework and the planning job run, with the rows the fixture gives back.
#include "tests/platform/db/PlanStatementCases.h"

#include "platform/rtl/AnsiString.h"

#include <cstdio>

namespace {

// The audit values that the framework's statement service adds to INSERT and UPDATE texts.
const std::string kInsertAudit = ",COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG)";
// Matches the columns of kInsertAudit one for one, FLAG starting at 1. Both begin with a comma
// because they follow a list. kInsertAudit also closes the column list, while this text leaves the
// parenthesis to the caller, so it fits a VALUES list as well as the select list of an INSERT from
// a SELECT.
const std::string kInsertAuditValues = ",'C01','U01','G01','20040301',1";

// Selections of the run: category kind 1 from C1 to C2, items A100 to B200, the first quarter
// of 2004, and for layout 2 the groups G1 and G2.
const std::string kCategoryJoin = " LEFT JOIN $$INVMA AS INV ON INV.MA001='1' AND INV.MA002=MB005 ";
// MB005 belongs to INVMB, so this join has to follow the one that brings in INVMB. The category
// kind in the condition keeps the 'D1' row of kind 2 out.
const std::string kCategoryCond = " (MB005 Between 'C1' and 'C2') ";
// Dates are stored as year, month and day in eight digits, so comparing the texts compares the
// dates. Both ends are included.
const std::string kDateCond = " (TB005 Between '20040101' and '20040331') ";
const std::string kGroupList = "(TB025 IN ('G1', 'G2'))";
// The field varies because some statements select items by TA002 and others by TB002; the joins
// make the two equal.
std::string ItemCond(const std::string& field) {
    return " (" + field + " Between 'A100' and 'B200') ";
}
// A condition appended to a Where text that already holds one.
std::string And(const std::string& where, const std::string& condition) {
    // Neither argument is put in parentheses, so a condition containing OR has to bring its own.
    // The first argument may also be a mere piece of a condition, such as " AND (1=1)".
    return where + " and " + condition;
}

// The fixed pieces of the main query and of the two summary steps.
const std::string kMainSelect =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,KBMMJ.MJ003,"
    "BOMMC.MC005  From $$MRPTA AS MRPTA";
// The LEFT joins keep items without a row in KBMMA, KBMMJ or BOMMC: A200 has no BOMMC row and
// still appears. With kCategoryJoin behind it the bare MA001 fits both KBMMA and INVMA, which is
// the ambiguity that the SQLite dialect resolves by adding the alias.
const std::string kMainJoins =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT  JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// The two A100 rows of 20040105 tie in this order. They are equal in all of kMainColumns, so the
// expected rows hold whichever comes first.
const std::string kMainOrder = " ORDER BY TB025,MA029,TB002,TB005 ";
// For statements that start from MRPTB and join MRPTA; kJoinsA serves those that start from MRPTA.
// The remaining joins are the same in both.
const std::string kJoinsB =
    " INNER JOIN $$MRPTA AS MRPTA ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
const std::string kJoinsA =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// TA003 'M' selects the items A100 and A200. The TB029 condition removes row 0004 of A100, dated
// 20040215. The text ends without a blank, so what follows has to start with one, as And does.
const std::string kWhereM = " Where TA003= 'M' AND TB029<> 'Y'";
const std::string kSelectDetail =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,KBMMJ.MJ003,"
    "BOMMC.MC005  From $$MRPTA AS MRPTA";
// TB003 comes before the date here, unlike in kMainOrder. It gives rows 0001 and 0002 of A100,
// which share a date, a fixed order that the expected rows rely on.
const std::string kOrderDetail = " ORDER BY TB025,MA029,TB002,TB003,TB005 ";
// Here MA001 is qualified in the statement itself, so the later join of INVMA leaves no doubt
// about it. That is the difference from kJoinsB.
const std::string kJoinsSB =
    " INNER JOIN $$MRPTA AS MRPTA ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=KBMMA.MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
const std::string kJoinsSA =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=KBMMA.MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN  $$BOMMC AS BOMMC ON TA002=MC001 ";
// TA003 'S' selects B100 and B200, the counterpart of kWhereM.
const std::string kWhereS = " Where TA003= 'S' AND TB029<> 'Y'";
const std::string kSelectDetailS =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,MJ003,BOMMC.MC005  "
    "From $$MRPTA AS MRPTA";
// SUM1 to SUM13 are the totals of TB007 to TB019 in order. The text has no condition of its own,
// so rows with TB029 'Y' are counted unless the caller excludes them.
const std::string kDateSumColumns =
    " Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3, "
    "SUM(TB010) AS SUM4,SUM(TB011) AS SUM5, SUM(TB012) AS SUM6, SUM(TB013) AS SUM7,SUM(TB014) AS "
    "SUM8, SUM(TB015) AS SUM9, SUM(TB016) AS SUM10,SUM(TB017) AS SUM11, SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB";
// Starts in the middle of a select list, so the caller has to put " Select TB002," in front. QTY
// totals TB022, and QTY5 to QTY17 total TB007 to TB019. YMField cuts the date to year and month,
// 20040105 to "200401", and the callers group by the same expression.
const std::string kMonthSumColumns =
    "SUM(TB022) AS QTY,  SUM(TB007) AS QTY5 ,SUM(TB008) AS QTY6 ,SUM(TB009) AS QTY7 ,SUM(TB010) AS "
    "QTY8 , SUM(TB011) AS QTY9 ,SUM(TB012) AS QTY10,SUM(TB013) AS QTY11,SUM(TB014) AS QTY12, "
    "SUM(TB015) AS QTY13,SUM(TB016) AS QTY14,SUM(TB017) AS QTY15,SUM(TB018) AS QTY16, SUM(TB019) "
    "AS QTY17,SubString(TB005,1,6) as YMField  From $$MRPTB ";

// "XA001,XA002,..." or ":XA001,:XA002,..." for the columns first to last of a summary table.
std::string ColumnList(const char* prefix, int first, int last, const char* marker = "") {
    // The numbers are filled up to three digits, so prefix "XA" with 1 to 3 gives
    // "XA001,XA002,XA003", and with the marker ":" it gives ":XA001,:XA002,:XA003". If last is
    // below first, the list is empty.
    std::string list;
    for (int i = first; i <= last; ++i) {
        char name[16];
        // The buffer holds the longest text.
        (void)std::snprintf(name, sizeof name, "%s%s%03d", marker, prefix, i);
        list += list.empty() ? "" : ",";
        list += name;
    }
    return list;
}

// An INSERT of all columns of a summary table, as the audit-column rewrite leaves it.
std::string AuditedInsert(const char* table, const char* prefix, int count) {
    // For MRPXG with 21 columns the text runs from "INSERT INTO $$MRPXG(XG001," to "XG021
    // ,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG) values(:XG001,", and on to ":XG021
    // ,'C01','U01','G01','20040301',1)". The audit values are literals, so the caller binds
    // exactly count values, in column order.
    return std::string("INSERT INTO $$") + table + "(" + ColumnList(prefix, 1, count) + " " +
           kInsertAudit + " values(" + ColumnList(prefix, 1, count, ":") + " " +
           kInsertAuditValues + ")";
}

// Must give 156 values, one for each of the columns XA001 to XA156 in the insert case. The value
// at index i goes to the column numbered i + 1, so "G1" at index 4 is what the read-back case
// expects in XA005.
std::vector<Variant> MrpxaValues() {
    std::vector<Variant> values = {"P1",        "20040101", "20040331", "D1",       "G1",
                                   "Group one", "Y",        "1",        "20040331", "1"};
    // Fills XA011 to XA154 with zeros, so that the two months added next land in XA155 and XA156.
    while (values.size() < 154)
        values.emplace_back(0);
    values.emplace_back("200401");
    values.emplace_back("200403");
    return values;
}

// Must give 151 values for XB001 to XB151; a value added or removed shifts the columns behind it
// and breaks the read-back case.
std::vector<Variant> MrpxbValues() {
    std::vector<Variant> values = {"P1", "1", "G1", "K1", "A100"};
    // Fills XB006 to XB067. XB007 gets 1 * 0.5 = 0.5 and XB067 gets 61 * 0.5 = 30.5, the numbers
    // that are read back.
    for (int k = 0; k < 62; ++k) // day buckets
        values.emplace_back(k * 0.5);
    // Zeros for XB068 to XB129, so "R1" lands in XB130, 3.0 in XB131 and 1.4 in XB132.
    while (values.size() < 129)
        values.emplace_back(0);
    values.emplace_back("R1");
    values.emplace_back(3.0);
    values.emplace_back(1.4);
    for (const char* text : {"Y", "", "PCS", "W1", "G1", "Line 1"})
        values.emplace_back(text);
    // Fills XB139 to XB151 with 100 to 112, so the last column reads back as 112.
    for (int k = 0; k < 13; ++k) // month buckets
        values.emplace_back(100.0 + k);
    return values;
}

// Must give 21 values. The first four are the key texts and a 10, the loop puts 1 to 13 into XG005
// to XG017, 99.5 goes to XG018, and the three texts to XG019, XG020 and XG021. The "1" in XG019 is
// what the last read-back case selects by.
std::vector<Variant> MrpxgValues() {
    std::vector<Variant> values = {"P1", "A100", "20040105", 10.0};
    for (int k = 1; k <= 13; ++k)
        values.emplace_back(static_cast<double>(k));
    values.emplace_back(99.5);
    for (const char* text : {"1", "G1", "K1"})
        values.emplace_back(text);
    return values;
}

// MRPTA and MRPTB both have a COMPANY column and the statement selects all columns of both, so the
// second one is expected under the name COMPANY_1. The rows tell them apart by TA-C and TB-C.
const std::vector<std::string> kMainColumns = {"TA002", "TA003", "TB005",   "TB025",    "MA029",
                                               "MJ003", "MC005", "COMPANY", "COMPANY_1"};
// A choice of the result's columns. Each expected row of a detail query lists its values in this
// order.
const std::vector<std::string> kDetailColumns = {"TB003", "TB005", "TB022", "TA004", "MA029",
                                                 "MB010", "MB011", "MJ003", "MC005"};

// The rows come from kCompanyRows and kSystemRows of the fixture. The version text depends on the
// engine, so that case has "*" in place of a fixed value. QVMMC is named without "$$" and is
// therefore looked up in the login's database, where the system rows are.
std::vector<TStatementCase> FrameworkCases() {
    return {
        {"user group",
         " Select MF004 From $$ADMMF Where MF001=:MF001 ",
         {"U01"},
         {"MF004"},
         {{"G01"}}},
        {"version", " select SQLVERSION=@@version ", {}, {"SQLVERSION"}, {{"*"}}},
        {"message",
         " Select TYPE as IDTYPE, ID as IDCODE, MSG as MSG from $$MSGCHT\n"
         " WHERE TYPE=:IDType and ID=:IDCode",
         {"B", "100016"},
         {"IDTYPE", "IDCODE", "MSG"},
         {{"B", "100016", Ansi("未指定SQL命令")}},
         false,
         true},
        {"case auditor",
         " Select * From QVMMC Where MC005=:MC005 ",
         {"C1"},
         {"MC003", "MC004"},
         {{"CaseAuditor.Class1", "C2"}}},
    };
}

std::vector<TStatementCase> MainQueryCases() {
    // The conditions shared by the three run modes. TA001='P1' keeps out plan P2, which has an
    // A100 row in the same period.
    std::string where = And(
        And(And(" Where TB029<> 'Y' AND TA001='P1'", kCategoryCond), ItemCond("TA002")), kDateCond);
    std::string joins = kMainJoins + kCategoryJoin;
    // The two texts differ just in the TA003 test, so between them they split the plan's items:
    // A100 and A200 here, the 'S' items in the other.
    std::string queryM = kMainSelect + joins + And(where + " AND TA003='M' ", kGroupList);
    std::string queryNotM = kMainSelect + joins + And(where + " AND TA003<>'M' ", kGroupList);
    std::vector<std::string> a100 = {"A100",   "M",  "20040105", "G1",  "K1",
                                     "Line 1", "R1", "TA-C",     "TB-C"};
    std::vector<std::string> a100Feb = {"A100",   "M",  "20040210", "G1",  "K1",
                                        "Line 1", "R1", "TA-C",     "TB-C"};
    // A200 has no row in BOMMC. The LEFT join keeps the item, and the missing MC005 is expected as
    // an empty text.
    std::vector<std::string> a200 = {"A200",   "M", "20040120", "G2",  "K2",
                                     "Line 1", "",  "TA-C",     "TB-C"};
    std::vector<std::string> b100 = {"B100",   "S",  "20040110", "G1",  "K1",
                                     "Line 2", "R2", "TA-C",     "TB-C"};
    // UNION drops equal rows, but both A100 rows of 20040105 survive because they differ in TB003.
    // The ORDER BY at the end sorts the combined result, which puts B100 after A100 within group
    // G1 and K1, and A200 of G2 last.
    return {
        {"main query, run mode 1",
         queryM + kMainOrder,
         {},
         kMainColumns,
         {a100, a100, a100Feb, a200}},
        {"main query, run mode 2", queryNotM + kMainOrder, {}, kMainColumns, {b100}},
        {"main query, run mode 3",
         queryNotM + " UNION " + queryM + kMainOrder,
         {},
         kMainColumns,
         {a100, a100, a100Feb, b100, a200}},
    };
}

std::vector<TStatementCase> Step1Layout1Cases() {
    // The conditions of all joined queries of this group except the header query. Together with
    // the category join they need INVMB and MRPTA in the statement, which kJoinsA and kJoinsB both
    // provide.
    std::string whereM = And(And(And(kWhereM, kCategoryCond), ItemCond("TA002")), kDateCond);
    std::string joinsB = kJoinsB + kCategoryJoin;
    std::string joinsA = kJoinsA + kCategoryJoin;
    std::vector<std::string> sums = {"TB001", "TB002", "TB005", "SUM1", "SUM2", "SUM13"};
    // For A100 on 20040105, rows 0001 and 0002 give SUM1 = 1.5 + 2 = 3.5 and SUM13 = 0.25 + 1 =
    // 1.25. Row 0004 is marked 'Y', yet its own date-sum query finds it, as that text does not
    // test TB029. The month sums do: January is 5 + 3 = 8, and February is 7 without the 2 of row
    // 0004. In BOMMF the row marked 'X' is left out, so SUM1 is 2 + 1 = 3. The opening value is
    // TB006 of the earliest unmarked February row, 12.
    return {
        {"L1 group query",
         " Select DISTINCT TB001,TB025 From $$MRPTB" + joinsB + whereM +
             " AND TB001=:TB001 AND TB025<>'' " + " ORDER BY TB025 ",
         {"P1"},
         {"TB001", "TB025"},
         {{"P1", "G1"}, {"P1", "G2"}}},
        {"L1 item query",
         "SELECT DISTINCT TB001,TB002,TB025 From $$MRPTB AS MRPTB " + joinsB + whereM +
             "AND TB001=:TB001 AND TB025=:TB025 " + " ORDER BY TB001,TB025,TB002 ",
         {"P1", "G1"},
         {"TB001", "TB002", "TB025"},
         {{"P1", "A100", "G1"}}},
        {"L1 detail query",
         kSelectDetail + joinsA + whereM + " AND TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025 " +
             kOrderDetail,
         {"P1", "A100", "G1"},
         kDetailColumns,
         {{"0001", "20040105", "5", "D1", "K1", "A100", "01", "Line 1", "R1"},
          {"0002", "20040105", "3", "D1", "K1", "A100", "01", "Line 1", "R1"},
          {"0003", "20040210", "7", "D1", "K1", "A100", "01", "Line 1", "R1"}}},
        {"BOMMF query",
         " Select MF001,SUM(MF009) AS SUM1,SUM(MF010) AS SUM2, SUM(MF019) AS SUM3,SUM(MF024) AS "
         "SUM4,SUM(MF025) AS SUM5, SUM(MF026) AS SUM6 From $$BOMMF  Where MF001=:MF001 AND "
         "MF002=:MF002 AND MF023='*' GROUP BY MF001 ",
         {"A100", "01"},
         {"MF001", "SUM1", "SUM2", "SUM3", "SUM4", "SUM5", "SUM6"},
         {{"A100", "3", "4", "5", "6", "7", "8"}}},
        {"L1 date-sum query",
         kDateSumColumns +
             " WHERE TB001=:TB001 AND TB002=:TB002 AND TB005=:TB005 AND TB025=:TB025 " +
             "GROUP BY TB001,TB002,TB005 ",
         {"P1", "A100", "20040105", "G1"},
         sums,
         {{"P1", "A100", "20040105", "3.5", "2", "1.25"}}},
        {"L1 date-sum query of a row marked Y",
         kDateSumColumns +
             " WHERE TB001=:TB001 AND TB002=:TB002 AND TB005=:TB005 AND TB025=:TB025 " +
             "GROUP BY TB001,TB002,TB005 ",
         {"P1", "A100", "20040215", "G1"},
         sums,
         {{"P1", "A100", "20040215", "1", "1", "1"}}},
        {"L1 month-sum query",
         " Select TB002," + kMonthSumColumns +
             " Where TB001=:TB001 AND TB002=:TB002 AND TB005>=:TB005A AND TB005<=:TB005B AND "
             "TB029<>:TB029 AND TB025=:TB025  GROUP BY TB002,SubString(TB005,1,6) ORDER BY "
             "TB002,SubString(TB005,1,6)",
         {"P1", "A100", "20040101", "20040331", "Y", "G1"},
         {"TB002", "YMField", "QTY", "QTY5", "QTY17"},
         {{"A100", "200401", "8", "3.5", "1.25"}, {"A100", "200402", "7", "1", "1"}}},
        {"L1 header query",
         " Select DISTINCT TA001,TA004,TB025,TB026  From $$MRPTB AS MRPTB  INNER JOIN $$MRPTA AS "
         "MRPTA ON TA001=TB001 AND TA002=TB002  Where TB001=:TB001 AND TB025=:TB025 AND TA003='M' ",
         {"P1", "G1"},
         {"TA001", "TA004", "TB025", "TB026"},
         {{"P1", "D1", "G1", "Group one"}}},
        {"L1 opening value (counter statement)",
         " Select TOP 1 TB006 AS TB006 From $$MRPTB Where TB001='P1' AND TB002='A100' AND "
         "SubString(TB005,1,6)='200402' AND TB029<>'Y' AND TB025='G1' ORDER BY TB005 ",
         {},
         {"TB006"},
         {{"12"}}},
    };
}

std::vector<TStatementCase> Step1Layout2Cases() {
    // The group query selects items by TB002 and groups by kGroupList, where the first layout
    // binds TB025 as a parameter.
    std::string whereGroup =
        And(And(And(And(kWhereM, kCategoryCond), ItemCond("TB002")), kDateCond), kGroupList);
    // Has no item range, because the detail query picks its one item with TB002=:TB002. The text
    // ends in a parenthesis, so the "AND" that follows directly is still read as a word of its
    // own.
    std::string whereDetail = And(And(And(kWhereM, kCategoryCond), kDateCond), kGroupList);
    // The group list takes the place of the TB025 parameter of layout 1, so the queries here bind
    // one value less. The date sums of A100 are the same 3.5 and 1.25, since all its rows are in
    // G1. A200 has a single row, which gives the January quantity 4 and the opening value 20.
    return {
        {"L2 group query",
         " Select DISTINCT TB001,TB002  From $$MRPTB AS MRPTB" + kJoinsB + kCategoryJoin +
             whereGroup + " AND TB001=:TB001 " + " ORDER BY TB001,TB002 ",
         {"P1"},
         {"TB001", "TB002"},
         {{"P1", "A100"}, {"P1", "A200"}}},
        {"L2 detail query",
         kSelectDetail + kJoinsA + kCategoryJoin + whereDetail +
             "AND TB001=:TB001 AND TB002=:TB002 " + kOrderDetail,
         {"P1", "A200"},
         kDetailColumns,
         {{"0001", "20040120", "4", "D1", "K2", "A200", "01", "Line 1", ""}}},
        {"L2 date-sum query",
         " Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3 , "
         "SUM(TB010) AS SUM4 ,SUM(TB011) AS SUM5  , SUM(TB012) AS SUM6 , SUM(TB013) AS SUM7 "
         ",SUM(TB014) AS SUM8  , SUM(TB015) AS SUM9 , SUM(TB016) AS SUM10,SUM(TB017) AS SUM11 , "
         "SUM(TB018) AS SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB" +
             And(" WHERE TB001=:TB001 AND TB002=:TB002 AND TB005=:TB005 ", kGroupList) +
             "GROUP BY TB001,TB002,TB005 ",
         {"P1", "A100", "20040105"},
         {"TB005", "SUM1", "SUM13"},
         {{"20040105", "3.5", "1.25"}}},
        {"L2 month-sum query",
         " Select TB002," + kMonthSumColumns +
             And(" Where TB001=:TB001 AND TB002=:TB002 AND TB005>=:TB005A AND TB005<=:TB005B AND "
                 "TB029<>:TB029 ",
                 kGroupList) +
             " GROUP BY TB002,SubString(TB005,1,6)",
         {"P1", "A200", "20040101", "20040331", "Y"},
         {"TB002", "YMField", "QTY"},
         {{"A200", "200401", "4"}}},
        {"L2 opening value (counter statement)",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='A200' AND "
         "SubString(TB005,1,6)='200401'" +
             And(" AND (1=1)", kGroupList) + " ORDER BY TB005 ",
         {},
         {"TB006"},
         {{"20"}}},
    };
}

std::vector<TStatementCase> Step2Cases() {
    // Same pieces as in the first step, but on kWhereS, so the expected rows come from B100 and
    // B200.
    std::string whereS = And(And(And(kWhereS, kCategoryCond), ItemCond("TA002")), kDateCond);
    // Without the item range, as the detail query is bound to one item.
    std::string whereDetail = And(And(kWhereS, kCategoryCond), kDateCond);
    std::string joinsB = kJoinsSB + kCategoryJoin;
    // The group query does not exclude an empty TB025, unlike the one of layout 1, and the later
    // queries bind that empty text as a value that has to match the stored one. B200 has no row in
    // KBMMA or BOMMC, so MA029, MJ003 and MC005 are expected empty in its detail row. Its only
    // row, dated 20040301, gives quantity 8 for 200403.
    return {
        {"S2 group query",
         "SELECT DISTINCT TB001,TB025  From $$MRPTB AS MRPTB" + joinsB + whereS +
             "AND TB001=:TB001 " + " ORDER BY TB025 ",
         {"P1"},
         {"TB001", "TB025"},
         {{"P1", ""}, {"P1", "G1"}}},
        {"S2 item query",
         " Select DISTINCT TB001,TB002,TB025   From $$MRPTB AS MRPTB" + joinsB + whereS +
             "AND TB001=:TB001 AND TB025=:TB025 " + " ORDER BY TB001,TB025,TB002 ",
         {"P1", ""},
         {"TB001", "TB002", "TB025"},
         {{"P1", "B200", ""}}},
        {"S2 detail query",
         kSelectDetailS + kJoinsSA + kCategoryJoin + whereDetail +
             "AND TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025 " +
             " ORDER BY TB025,KBMMA.MA029,TB002,TB003,TB005 ",
         {"P1", "B200", ""},
         kDetailColumns,
         {{"0001", "20040301", "8", "D2", "", "B200", "01", "", ""}}},
        {"S2 date-sum query",
         kDateSumColumns +
             " WHERE TB001=:TB001 AND TB002=:TB002 AND TB005=:TB005 AND TB025=:TB025" +
             " GROUP BY TB001,TB002,TB005 ",
         {"P1", "B100", "20040110", "G1"},
         {"TB002", "SUM1", "SUM13"},
         {{"B100", "1", "1"}}},
        {"S2 month-sum query",
         " Select TB002," + kMonthSumColumns +
             " Where TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025  AND TB005>=:TB005A AND "
             "TB005<=:TB005B AND TB029<>:TB029 GROUP BY TB002,SubString(TB005,1,6)",
         {"P1", "B200", "", "20040101", "20040331", "Y"},
         {"TB002", "YMField", "QTY"},
         {{"B200", "200403", "8"}}},
        {"S2 opening value (counter statement)",
         " Select TOP 1 TB006 From $$MRPTB Where TB001='P1' AND TB002='B100' AND "
         "SubString(TB005,1,6)='200401' ORDER BY TB005 ",
         {},
         {"TB006"},
         {{"30"}}},
    };
}

// These cases depend on their order: a read-back needs the insert before it, and the updates need
// the rows inserted or loaded earlier. They have to run in sequence against one fixture. A write
// expects the single value "1", the one row it changes.
std::vector<TStatementCase> WriteCases() {
    TStatementCase insertXg{
        "insert MRPXG", AuditedInsert("MRPXG", "XG", 21), MrpxgValues(), {}, {{"1"}}, true};
    TStatementCase insertXa{
        "insert MRPXA", AuditedInsert("MRPXA", "XA", 156), MrpxaValues(), {}, {{"1"}}, true};
    TStatementCase insertXb{
        "insert MRPXB", AuditedInsert("MRPXB", "XB", 151), MrpxbValues(), {}, {{"1"}}, true};
    // The update computes FLAG % 999 + 1, so the counter wraps instead of reaching 1000. The
    // loaded row P9 goes from 999 to 0 + 1 = 1, and the inserted row P1 from 1 to 2. The update
    // binds XG021 first because its marker comes first in the text. The INSERT from a SELECT
    // writes one row, since B100 has one MRPTB row in P1, and gives it '2' in XG019; the last
    // query asks for '1' and so does not see it.
    return {
        insertXg,
        {"read back MRPXG",
         " Select XG001,XG004,XG005,XG018,XG021,COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG From "
         "$$MRPXG Where XG001=:XG001 AND XG002=:XG002 ",
         {"P1", "A100"},
         {"XG001", "XG004", "XG005", "XG018", "XG021", "COMPANY", "CREATOR", "USR_GROUP",
          "CREATE_DATE", "FLAG"},
         {{"P1", "10", "1", "99.5", "K1", "C01", "U01", "G01", "20040301", "1"}}},
        insertXa,
        {"read back MRPXA",
         " Select XA001,XA005,XA011,XA154,XA156,FLAG From $$MRPXA Where XA001=:XA001 ",
         {"P1"},
         {"XA001", "XA005", "XA011", "XA154", "XA156", "FLAG"},
         {{"P1", "G1", "0", "0", "200403", "1"}}},
        insertXb,
        {"read back MRPXB",
         " Select XB005,XB007,XB067,XB132,XB134,XB151 From $$MRPXB Where XB001=:XB001 ",
         {"P1"},
         {"XB005", "XB007", "XB067", "XB132", "XB134", "XB151"},
         {{"A100", "0.5", "30.5", "1.4", "", "112"}}},
        {"insert MRPXG from a select",
         "INSERT INTO $$MRPXG(XG001,XG002,XG003,XG019,XG020" + kInsertAudit +
             " SELECT TB001,TB002,TB005,'2',TB025 " + kInsertAuditValues +
             " FROM  $$MRPTB WHERE TB001=:TB001 AND TB002=:TB002",
         {"P1", "B100"},
         {},
         {{"1"}},
         true},
        {"read back the selected MRPXG row",
         " Select XG003,XG019,XG020,CREATOR,FLAG From $$MRPXG Where XG001=:XG001 AND XG002=:XG002 ",
         {"P1", "B100"},
         {"XG003", "XG019", "XG020", "CREATOR", "FLAG"},
         {{"20040110", "2", "G1", "U01", "1"}}},
        {"update MRPXG whose change counter is at 999",
         "UPDATE $$MRPXG SET COMPANY='C01', MODIFIER='U02', MODI_DATE='20040302',  "
         "FLAG=(convert(int,$$MRPXG.FLAG))%999+1,XG021=:XG021 WHERE XG001=:XG001 AND XG002=:XG002",
         {"K9", "P9", "Z999"},
         {},
         {{"1"}},
         true},
        {"update MRPXG whose change counter is at 1",
         "UPDATE $$MRPXG SET COMPANY='C01', MODIFIER='U02', MODI_DATE='20040302',  "
         "FLAG=(convert(int,$$MRPXG.FLAG))%999+1,XG021=:XG021 WHERE XG001=:XG001 AND XG002=:XG002",
         {"K8", "P1", "A100"},
         {},
         {{"1"}},
         true},
        {"read back the updated MRPXG rows",
         " Select XG001,XG021,MODIFIER,FLAG From $$MRPXG Where XG019='1' ORDER BY XG001 ",
         {},
         {"XG001", "XG021", "MODIFIER", "FLAG"},
         {{"P1", "K8", "U02", "2"}, {"P9", "K9", "U02", "1"}}},
    };
}

} // namespace

// The write cases come last and their inner order is kept, as they build on one another. The
// groups before them just read and can stand in any order.
std::vector<TStatementCase> PlanStatementCases() {
    std::vector<TStatementCase> cases;
    // The braced list lives until the loop ends, and group is a copy of each vector, so inserting
    // from it is valid after the functions have returned.
    for (auto group : {FrameworkCases(), MainQueryCases(), Step1Layout1Cases(), Step1Layout2Cases(),
                       Step2Cases(), WriteCases()})
        cases.insert(cases.end(), group.begin(), group.end());
    return cases;
}
