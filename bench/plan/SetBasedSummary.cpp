// SetBasedSummary: the benchmark run's MRPXA, MRPXB and MRPXG rows, as set-based statements.
#include "bench/plan/SetBasedSummary.h"

#include "bench/plan/PlanRun.h"
#include "lib/LibSys.h"

#include <cstdio>

namespace {

constexpr int kDayBuckets = 62;      // XB006 to XB067
constexpr int kMonthBuckets = 10;    // XB139 to XB148, from the first month
constexpr int kDateMonthBuckets = 3; // XB149 to XB151, from the first date
constexpr int kMovementSums = 13;    // XG005 to XG017: TB007 to TB019
const char kNoGroup[] = "'**********'";

// What the job's steps differ in.
struct TStep {
    const char* Mark;     // XB002, XG019 and XA010
    const char* ItemKind; // TA003
    bool Step1;
};
const TStep kSteps[] = {{"'1'", "'M'", true}, {"'2'", "'S'", false}};

std::string Literal(const std::string& text) {
    return "'" + text + "'";
}

std::string Name(const char* prefix, int number) {
    char name[16];
    // The buffer holds the longest text.
    (void)std::snprintf(name, sizeof name, "%s%03d", prefix, number);
    return name;
}

std::string Table(const char* name) {
    return std::string(kBenchCompany) + "." + name;
}

std::string Columns(const char* prefix, int first, int last) {
    std::string list;
    for (int c = first; c <= last; ++c) {
        list += c > first ? "," : "";
        list += Name(prefix, c);
    }
    return list;
}

std::string Zeros(int count) {
    std::string list;
    for (int k = 0; k < count; ++k)
        list += ",0";
    return list;
}

std::string ShiftedDate(const char* unit, int amount) {
    return ShiftYmdDate(Variant(AnsiString(kBenchDateFrom)), unit, amount);
}

std::string LastDayOfMonthTo() {
    std::string next = ShiftYmdDate(Variant(AnsiString(kBenchMonthTo) + "01"), "M", 1);
    return ShiftYmdDate(Variant(AnsiString(next)), "D", -1);
}

const char kDetailTable[] = "PLANDETAIL";

// The step's detail rows with the columns the job reads, each item's rows numbered in the
// detail query's order, into a temporary table that the step's statements read as D.
std::string DetailTable(const TStep& step) {
    return std::string("CREATE TEMPORARY TABLE ") + kDetailTable +
           " AS SELECT TB001,TB002,TB003,TB005,TB006,TB021,TB022,TB025,TB026,TA004,"
           "COALESCE(KBMMA.MA029,'') AS MA029,MB004,MB010,MB011,COALESCE(MJ003,'') AS MJ003,"
           "COALESCE(MC005,'') AS MC005,ROW_NUMBER() OVER (PARTITION BY TB002,TB025 ORDER BY "
           "TB003,TB005) AS ROWNO FROM " +
           Table("MRPTB") + " INNER JOIN " + Table("MRPTA") + " ON TA001=TB001 AND TA002=TB002" +
           " INNER JOIN " + Table("INVMB") + " ON TA002=MB001 LEFT JOIN " + Table("KBMMA") +
           " AS KBMMA ON TA002=KBMMA.MA001 LEFT JOIN " + Table("KBMMJ") +
           " ON KBMMA.MA005=MJ001 LEFT JOIN " + Table("BOMMC") +
           " ON TA002=MC001 WHERE TA003=" + step.ItemKind +
           " AND TB029<>'Y' AND TB001=" + Literal(kBenchPlanNo) + " AND TB005 BETWEEN " +
           Literal(kBenchDateFrom) + " AND " + Literal(kBenchDateTo) +
           (step.Step1 ? " AND TB025<>''" : "");
}

std::string DetailRows(const TStep&) {
    return std::string("D AS (SELECT * FROM ") + kDetailTable + ")";
}

// SUM(TB022) of the rows whose `key` equals each of `keys`, as bucket columns.
std::string Buckets(const std::string& key, const std::vector<std::string>& keys,
                    const char* prefix) {
    std::string list;
    for (size_t k = 0; k < keys.size(); ++k)
        list += ",SUM(CASE WHEN " + key + "=" + Literal(keys[k]) + " THEN TB022 ELSE 0 END) AS " +
                prefix + std::to_string(k);
    return list;
}

std::string BucketNames(const char* prefix, int count) {
    std::string list;
    for (int k = 0; k < count; ++k)
        list += std::string(",B.") + prefix + std::to_string(k);
    return list;
}

std::string ItemRows(const TStep& step) {
    std::vector<std::string> days, months, dateMonths;
    for (int k = 0; k < kDayBuckets; ++k)
        days.push_back(ShiftedDate("D", k));
    for (int k = 0; k < kMonthBuckets; ++k)
        months.push_back(
            ShiftYmdDate(Variant(AnsiString(kBenchMonthFrom) + "01"), "M", k).substr(0, 6));
    for (int k = 0; k < kDateMonthBuckets; ++k)
        dateMonths.push_back(ShiftedDate("M", k).substr(0, 6));
    std::string group =
        step.Step1 ? "I.TB025"
                   : std::string("CASE WHEN I.TB025='' THEN ") + kNoGroup + " ELSE I.TB025 END";
    std::string bom = step.Step1 ? ",COALESCE(F.S1,0),CASE WHEN COALESCE(F.S3,0)=0 THEN 0 ELSE "
                                   "F.S2/F.S3 END,CASE WHEN F.MF001 IS NULL THEN 'N' ELSE 'Y' END"
                                 : ",0,0,'N'";
    return "WITH " + DetailRows(step) + ",B AS (SELECT TB002,TB025" + Buckets("TB005", days, "D") +
           Buckets("SUBSTR(TB005,1,6)", months, "M") +
           Buckets("SUBSTR(TB005,1,6)", dateMonths, "DM") +
           " FROM D GROUP BY TB002,TB025),F AS (SELECT MF001,MF002,SUM(MF009) AS S1,SUM(MF010) "
           "AS S2,SUM(MF019) AS S3 FROM " +
           Table("BOMMF") + " WHERE MF023='*' GROUP BY MF001,MF002) INSERT INTO " + Table("MRPXB") +
           " (" + Columns("XB", 1, 151) + ") SELECT I.TB001," + step.Mark + "," + group +
           ",I.MA029,I.TB002" + BucketNames("D", kDayBuckets) + Zeros(62) + ",I.MC005" + bom +
           ",'',I.MB004,I.TB021," + (step.Step1 ? "I.TB025" : "''") + ",I.MJ003" +
           BucketNames("M", kMonthBuckets) + BucketNames("DM", kDateMonthBuckets) +
           " FROM D AS I INNER JOIN B ON B.TB002=I.TB002 AND B.TB025=I.TB025 LEFT JOIN F ON "
           "F.MF001=I.MB010 AND F.MF002=I.MB011 WHERE I.ROWNO=1";
}

// The 13 sums of TB007 to TB019 (of `table`) as S5 to S17; the closing value of XG018 from
// `opening`.
std::string MovementSums(const std::string& table = "") {
    std::string list;
    for (int k = 0; k < kMovementSums; ++k)
        list += ",SUM(" + table + Name("TB", 7 + k) + ") AS S" + std::to_string(5 + k);
    return list;
}

std::string MovementValues(const std::string& opening) {
    std::string sums, closing = opening;
    for (int c = 5; c < 5 + kMovementSums; ++c) {
        sums += ",S.S" + std::to_string(c);
        closing += (c <= 11 ? "+S.S" : "-S.S") + std::to_string(c);
    }
    return opening + sums + "," + closing;
}

std::string MovementInsert() {
    return " INSERT INTO " + Table("MRPXG") + " (" + Columns("XG", 1, 21) + ") ";
}

// One row per item and date: the opening value of the first detail row of the date, the sums of
// every plan row of the date and group.
std::string DateRows(const TStep& step) {
    return "WITH " + DetailRows(step) +
           ",R AS (SELECT TB001,TB002,TB005,TB025,TB006,MA029,ROW_NUMBER() OVER (PARTITION BY "
           "TB002,TB025,TB005 ORDER BY TB003) AS DATENO FROM D),S AS (SELECT R.TB001,R.TB002,"
           "R.TB005,R.TB025,R.TB006,R.MA029" +
           MovementSums("T.") + " FROM R INNER JOIN " + Table("MRPTB") +
           " AS T ON T.TB001=R.TB001 AND T.TB002=R.TB002 AND T.TB005=R.TB005 AND T.TB025=R.TB025 "
           "WHERE R.DATENO=1 GROUP BY R.TB001,R.TB002,R.TB005,R.TB025,R.TB006,R.MA029)" +
           MovementInsert() + "SELECT S.TB001,S.TB002,S.TB005," + MovementValues("S.TB006") + "," +
           step.Mark + ",S.TB025,S.MA029 FROM S";
}

// One row per item and month: the sums of the month's rows of the group, and the first TB006 of
// the month as the counter service reads it (in step 1 of the group's rows not marked TB029).
std::string MonthRows(const TStep& step) {
    std::string openingFilter = step.Step1 ? " AND TB029<>'Y'" : "";
    std::string openingGroup = step.Step1 ? ",TB025" : "";
    std::string openingJoin = step.Step1 ? " AND O.TB025=S.TB025" : "";
    return "WITH " + DetailRows(step) +
           ",I AS (SELECT TB001,TB002,TB025,MA029 FROM D WHERE "
           "ROWNO=1),S AS (SELECT TB001,TB002,TB025,SUBSTR(TB005,1,6) AS YM" +
           MovementSums() + " FROM " + Table("MRPTB") + " WHERE TB001=" + Literal(kBenchPlanNo) +
           " AND TB029<>'Y' AND TB005 BETWEEN " + Literal(kBenchDateFrom) + " AND " +
           Literal(std::string(kBenchMonthTo) + "31") +
           " GROUP BY TB001,TB002,TB025,SUBSTR(TB005,1,6)),O AS (SELECT TB001,TB002" +
           openingGroup + ",SUBSTR(TB005,1,6) AS YM,TB006,ROW_NUMBER() OVER (PARTITION BY " +
           "TB001,TB002" + openingGroup + ",SUBSTR(TB005,1,6) ORDER BY TB005,TB003) AS MONTHNO " +
           "FROM " + Table("MRPTB") + " WHERE TB001=" + Literal(kBenchPlanNo) + openingFilter +
           ")" + MovementInsert() + "SELECT S.TB001,S.TB002,S.YM," +
           MovementValues("COALESCE(O.TB006,0)") + "," + step.Mark +
           ",S.TB025,I.MA029 FROM I INNER JOIN S ON S.TB001=I.TB001 AND S.TB002=I.TB002 AND "
           "S.TB025=I.TB025 LEFT JOIN O ON O.MONTHNO=1 AND O.TB001=S.TB001 AND O.TB002=S.TB002 "
           "AND O.YM=S.YM" +
           openingJoin;
}

std::string HeaderInsert() {
    return " INSERT INTO " + Table("MRPXA") + " (" + Columns("XA", 1, 156) + ") ";
}

std::string HeaderConstants(const char* mark) {
    return "'Y','1'," + Literal(LastDayOfMonthTo()) + "," + mark + Zeros(144) + "," +
           Literal(kBenchMonthFrom) + "," + Literal(kBenchMonthTo);
}

// Step 1: a header per group, from the first item's row of the job's DISTINCT header query.
std::string Step1Headers(const TStep& step) {
    return "WITH " + DetailRows(step) + ",G AS (SELECT DISTINCT TB001,TB025 FROM D),H AS " +
           "(SELECT TB001,TB025,TA004,TB026,ROW_NUMBER() OVER (PARTITION BY TB001,TB025 ORDER BY "
           "TB002) AS ITEMNO FROM " +
           Table("MRPTB") + " INNER JOIN " + Table("MRPTA") +
           " ON TA001=TB001 AND TA002=TB002 WHERE TA003='M')" + HeaderInsert() + "SELECT G.TB001," +
           Literal(kBenchDateFrom) + "," + Literal(kBenchDateTo) + ",H.TA004,G.TB025,H.TB026," +
           HeaderConstants(step.Mark) +
           " FROM G INNER JOIN H ON H.ITEMNO=1 AND H.TB001=G.TB001 AND H.TB025=G.TB025";
}

// Step 2: a header per group, from the last detail row of the group's last item.
std::string Step2Headers(const TStep& step) {
    return "WITH " + DetailRows(step) +
           ",L AS (SELECT TB025,TB026,TA004,ROW_NUMBER() OVER (PARTITION BY TB025 ORDER BY "
           "TB002 DESC,TB003 DESC,TB005 DESC) AS LASTNO FROM D)" +
           HeaderInsert() + "SELECT " + Literal(kBenchPlanNo) + "," + Literal(kBenchDateFrom) +
           "," + Literal(kBenchDateTo) + ",TA004,CASE WHEN TB025='' THEN " + kNoGroup +
           " ELSE TB025 END,CASE WHEN TB025='' THEN '' ELSE TB026 END," +
           HeaderConstants(step.Mark) + " FROM L WHERE LASTNO=1";
}

} // namespace

std::vector<TSetBasedStatement> SetBasedSummaryStatements() {
    std::vector<TSetBasedStatement> statements;
    for (const TStep& step : kSteps) {
        const std::string name = std::string("step ") + (step.Step1 ? "1" : "2") + " ";
        statements.push_back({name + "detail rows", DetailTable(step)});
        statements.push_back({name + "analyse", std::string("ANALYZE ") + kDetailTable});
        statements.push_back({name + "item rows", ItemRows(step)});
        statements.push_back({name + "date rows", DateRows(step)});
        statements.push_back({name + "month rows", MonthRows(step)});
        statements.push_back(
            {name + "headers", step.Step1 ? Step1Headers(step) : Step2Headers(step)});
        statements.push_back({name + "drop", std::string("DROP TABLE ") + kDetailTable});
    }
    return statements;
}
