// DayBucketsInsert: the MRPXB day buckets of the benchmark's plan, as one set-based statement.
#include "bench/plan/SetBasedBuckets.h"

#include "bench/plan/PlanRun.h"
#include "lib/LibSys.h"

#include <cstdio>

namespace {

// Builds the text of one INSERT ... SELECT that sums TB022 per item, group and kind into a column
// for each day; nothing is run here. One loop grows the column list and the SUM list together, and
// the four key columns lead both, so each value lands under its own name.
constexpr int kDayBuckets = 62; // XB006 to XB067

std::string Literal(const std::string& text) {
    return "'" + text + "'";
}

std::string Column(const char* prefix, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%03d", prefix, number);
    return name;
}

} // namespace

std::string DayBucketsInsert() {
    const std::string company = kBenchCompany;
    std::string columns = "XB001,XB002,XB003,XB005";
    std::string buckets;
    for (int k = 0; k < kDayBuckets; ++k) {
        // Day k counts from kBenchDateFrom: k=0 gives XB006, k=61 gives XB067. A selected row
        // dated past the last bucket would add to no sum, yet still bring its group into the
        // result.
        std::string day = ShiftYmdDate(Variant(AnsiString(kBenchDateFrom)), "D", k);
        columns += "," + Column("XB", 6 + k);
        buckets += ",SUM(CASE WHEN TB005=" + Literal(day) + " THEN TB022 ELSE 0 END)";
    }
    return "INSERT INTO " + company + ".MRPXB (" + columns + ") SELECT TB001," +
           "CASE WHEN TA003='M' THEN '1' ELSE '2' END," +
           "CASE WHEN TB025='' THEN '**********' ELSE TB025 END,TB002" + buckets + " FROM " +
           company + ".MRPTB INNER JOIN " + company +
           ".MRPTA ON TA001=TB001 AND TA002=TB002 WHERE TB001=" + Literal(kBenchPlanNo) +
           " AND TB029<>'Y' AND TB005 BETWEEN " + Literal(kBenchDateFrom) + " AND " +
           Literal(kBenchDateTo) + " AND (TA003='S' OR (TA003='M' AND TB025<>''))" +
           " GROUP BY TB001,TA003,TB025,TB002";
}
