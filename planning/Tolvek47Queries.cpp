// The SQL texts of the planning summary: main query, step queries and counter statements.
#include "planning/Tolvek47Queries.h"

#include "lib/LibSys.h"

#include <cstdio>

namespace {

// ---- main query ---------------------------------------------------------------------------

const char kMainSelect[] =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,KBMMJ.MJ003,"
    "BOMMC.MC005  From $$MRPTA AS MRPTA";
// The inner joins drop a plan row whose item has no INVMB row; the left joins keep rows without
// KBMMA, KBMMJ or BOMMC data and give nulls for those columns.
const char kMainJoins[] =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT  JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// In SQL a null TB029 does not satisfy <>, so such rows are left out together with the 'Y' rows.
// The same holds for kWhereM and kWhereS.
const char kMainWhere[] = " Where TB029<> 'Y'";
// In run mode 3 this follows a UNION and sorts the combined result, so each column named here has
// to stay in kMainSelect's list.
const char kMainOrder[] = " ORDER BY TB025,MA029,TB002,TB005 ";

// ---- step 1 -------------------------------------------------------------------------------

const char kJoinsB[] =
    " INNER JOIN $$MRPTA AS MRPTA ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// For texts that select from MRPTA and so join MRPTB; kJoinsB is the counterpart for those that
// start from MRPTB. Swapping them would join a table to itself and leave the other one out.
const char kJoinsA[] =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// Every step 1 condition is appended to this text with AND, so the Where must already be open
// here.
const char kWhereM[] = " Where TA003= 'M' AND TB029<> 'Y'";
// Ends in the MRPTA alias, so one of the joins pieces that bring in MRPTB has to follow directly.
const char kSelectDetail[] =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,KBMMJ.MJ003,"
    "BOMMC.MC005  From $$MRPTA AS MRPTA";
// The detail queries bind TB002, so within one item the rows come by TB025, MA029, TB003 and
// TB005. The first matching rows a reader meets depend on this order.
const char kOrderDetail[] = " ORDER BY TB025,MA029,TB002,TB003,TB005 ";
// A group's detail rows are read whole, so they bring only the columns that the job reads from
// a detail row.
const char kSelectGroupDetail[] =
    " Select TA004,TB001,TB002,TB005,TB006,TB021,TB022,TB025,TB026,KBMMA.MA029,MB004,MB010,"
    "MB011,MB017,MB068,KBMMJ.MJ003,BOMMC.MC005  From $$MRPTA AS MRPTA";

// Gives at most one row, since MF001 is bound and is the only grouping column. When no row is
// marked '*' the GROUP BY yields no row at all, not a row of null sums.
const char kBommf[] =
    " Select MF001,SUM(MF009) AS SUM1,SUM(MF010) AS SUM2, SUM(MF019) AS SUM3,SUM(MF024) AS SUM4,"
    "SUM(MF025) AS SUM5, SUM(MF026) AS SUM6 From $$BOMMF  Where MF001=:MF001 AND MF002=:MF002 "
    "AND MF023='*' GROUP BY MF001 ";

// The date sums of one plan and TB025 (L1 and step 2), by item and date.
const char kGroupDateSums[] =
    " Select TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3, "
    "SUM(TB010) AS SUM4,SUM(TB011) AS SUM5, SUM(TB012) AS SUM6, SUM(TB013) AS SUM7,SUM(TB014) AS "
    "SUM8, SUM(TB015) AS SUM9, SUM(TB016) AS SUM10,SUM(TB017) AS SUM11, SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB WHERE TB001=:TB001 AND TB025=:TB025 "
    "GROUP BY TB002,TB005 ";
// The month sums of one plan and TB025, by item and month (parameters as in kMonthSumByGroup,
// without the item).
const char kGroupMonthSums[] =
    " Select TB002,SUM(TB022) AS QTY, SUM(TB007) AS QTY5 ,SUM(TB008) AS QTY6 ,SUM(TB009) AS QTY7 "
    ",SUM(TB010) AS QTY8 , SUM(TB011) AS QTY9 ,SUM(TB012) AS QTY10,SUM(TB013) AS QTY11,SUM(TB014) "
    "AS QTY12, SUM(TB015) AS QTY13,SUM(TB016) AS QTY14,SUM(TB017) AS QTY15,SUM(TB018) AS QTY16, "
    "SUM(TB019) AS QTY17,SubString(TB005,1,6) as YMField  From $$MRPTB  Where TB001=:TB001 AND "
    "TB005>=:TB005A AND TB005<=:TB005B AND TB029<>:TB029 AND TB025=:TB025  GROUP "
    "BY TB002,SubString(TB005,1,6) ORDER BY TB002,SubString(TB005,1,6)";

// The sums of a single item and date, with the same SUM1 to SUM13 names as kGroupDateSums, which
// reads a whole group at once. Keep both in step. Neither has a TB029 condition, while the month
// sums do.
const char kDateSumByGroup[] =
    " Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3, "
    "SUM(TB010) AS SUM4,SUM(TB011) AS SUM5, SUM(TB012) AS SUM6, SUM(TB013) AS SUM7,SUM(TB014) AS "
    "SUM8, SUM(TB015) AS SUM9, SUM(TB016) AS SUM10,SUM(TB017) AS SUM11, SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB WHERE TB001=:TB001 AND TB002=:TB002 AND "
    "TB005=:TB005 AND TB025=:TB025 GROUP BY TB001,TB002,TB005 ";
// YMField is the first six characters of TB005, so 20040105 and 20040120 both fall under 200401.
// The bounds TB005A and TB005B are inclusive, and rows whose TB029 equals the bound value are left
// out.
const char kMonthSumByGroup[] =
    " Select TB002,SUM(TB022) AS QTY, SUM(TB007) AS QTY5 ,SUM(TB008) AS QTY6 ,SUM(TB009) AS QTY7 "
    ",SUM(TB010) AS QTY8 , SUM(TB011) AS QTY9 ,SUM(TB012) AS QTY10,SUM(TB013) AS QTY11,SUM(TB014) "
    "AS QTY12, SUM(TB015) AS QTY13,SUM(TB016) AS QTY14,SUM(TB017) AS QTY15,SUM(TB018) AS QTY16, "
    "SUM(TB019) AS QTY17,SubString(TB005,1,6) as YMField  From $$MRPTB  Where TB001=:TB001 AND "
    "TB002=:TB002 AND TB005>=:TB005A AND TB005<=:TB005B AND TB029<>:TB029 AND TB025=:TB025  GROUP "
    "BY TB002,SubString(TB005,1,6) ORDER BY TB002,SubString(TB005,1,6)";
// DISTINCT works on all four columns together: a group whose rows carry two different TB026 values
// gives two header rows, not one.
const char kHeaderByGroup[] =
    " Select DISTINCT TA001,TA004,TB025,TB026  From $$MRPTB AS MRPTB  INNER JOIN $$MRPTA AS MRPTA "
    "ON TA001=TB001 AND TA002=TB002  Where TB001=:TB001 AND TB025=:TB025 AND TA003='M' ";

// Only the head of the statement: ByItemQueries adds the Where, the optional TB025 condition and
// the GROUP BY, because that condition depends on the selection.
const char kDateSumByItem[] =
    " Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3 , "
    "SUM(TB010) AS SUM4 ,SUM(TB011) AS SUM5  , SUM(TB012) AS SUM6 , SUM(TB013) AS SUM7 ,SUM(TB014) "
    "AS SUM8  , SUM(TB015) AS SUM9 , SUM(TB016) AS SUM10,SUM(TB017) AS SUM11 , SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB";
// The blank at the end keeps :TB005 apart from GROUP BY when no TB025 condition comes between
// them.
const char kDateSumByItemWhere[] = " WHERE TB001=:TB001 AND TB002=:TB002 AND TB005=:TB005 ";
// The month sums of L2 and step 2 begin alike: note the two blanks after "AS QTY,".
const char kMonthSumSelect[] =
    " Select TB002,SUM(TB022) AS QTY,  SUM(TB007) AS QTY5 ,SUM(TB008) AS QTY6 ,SUM(TB009) AS QTY7 "
    ",SUM(TB010) AS QTY8 , SUM(TB011) AS QTY9 ,SUM(TB012) AS QTY10,SUM(TB013) AS QTY11,SUM(TB014) "
    "AS QTY12, SUM(TB015) AS QTY13,SUM(TB016) AS QTY14,SUM(TB017) AS QTY15,SUM(TB018) AS QTY16, "
    "SUM(TB019) AS QTY17,SubString(TB005,1,6) as YMField  From $$MRPTB ";
const char kMonthSumByItemWhere[] =
    " Where TB001=:TB001 AND TB002=:TB002 AND TB005>=:TB005A AND TB005<=:TB005B AND "
    "TB029<>:TB029 ";
// Has no ORDER BY, unlike kMonthSumByGroup, so the months may come in any order and a reader has
// to go by YMField.
const char kMonthSumGroupBy[] = " GROUP BY TB002,SubString(TB005,1,6)";

// ---- step 2 -------------------------------------------------------------------------------

const char kJoinsSB[] =
    " INNER JOIN $$MRPTA AS MRPTA ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=KBMMA.MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN $$BOMMC AS BOMMC ON TA002=MC001 ";
// The MRPTA-based joins of step 2, used by its detail queries; kJoinsSB serves the queries that
// start from MRPTB.
const char kJoinsSA[] =
    " INNER JOIN $$MRPTB AS MRPTB ON TA001=TB001 AND TA002=TB002  INNER JOIN $$INVMB AS INVMB ON "
    "TA002=MB001  LEFT JOIN $$KBMMA AS KBMMA ON TA002=KBMMA.MA001  LEFT JOIN $$KBMMJ AS KBMMJ ON "
    "MA005=MJ001  LEFT JOIN  $$BOMMC AS BOMMC ON TA002=MC001 ";
// Step 2 takes only TA003 'S', which is narrower than the main query's <>'M': a row with some
// third TA003 value can appear there but in neither step.
const char kWhereS[] = " Where TA003= 'S' AND TB029<> 'Y'";
const char kSelectDetailS[] =
    " Select MRPTA.*,MRPTB.*,KBMMA.MA029,MB004,MB010,MB011,MB017,MB040,MB068,MJ003,BOMMC.MC005  "
    "From $$MRPTA AS MRPTA";
const char kSelectGroupDetailS[] =
    " Select TA004,TB001,TB002,TB005,TB006,TB021,TB022,TB025,TB026,KBMMA.MA029,MB004,MB010,"
    "MB011,MB017,MB068,MJ003,BOMMC.MC005  From $$MRPTA AS MRPTA";
// Reads the same as kDateSumByGroup, so a change to the sums or their names concerns both, and
// kGroupDateSums too.
const char kDateSumStep2[] =
    " Select TB001,TB002,TB005,Sum(TB007) AS SUM1, SUM(TB008) AS SUM2, SUM(TB009) AS SUM3, "
    "SUM(TB010) AS SUM4,SUM(TB011) AS SUM5, SUM(TB012) AS SUM6, SUM(TB013) AS SUM7,SUM(TB014) AS "
    "SUM8, SUM(TB015) AS SUM9, SUM(TB016) AS SUM10,SUM(TB017) AS SUM11, SUM(TB018) AS "
    "SUM12,SUM(TB019) AS SUM13  FROM $$MRPTB WHERE TB001=:TB001 AND TB002=:TB002 AND "
    "TB005=:TB005 AND TB025=:TB025 GROUP BY TB001,TB002,TB005 ";
// Binds TB025 to the current group, where the by-item variant takes the TB025 selection instead.
// It goes between kMonthSumSelect and kMonthSumGroupBy, whose own blanks separate the pieces.
const char kMonthSumStep2Where[] =
    " Where TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025  AND TB005>=:TB005A AND "
    "TB005<=:TB005B AND TB029<>:TB029";

// The category join and condition column for CategoryKind "1" to "4"; empty for any other kind.
struct TCategory {
    AnsiString Join;
    // Empty means no category: callers test this field before they add a condition, and Join is
    // then empty as well.
    AnsiString Column;
};

TCategory CategoryOf(const AnsiString& kind) {
    // The length is tested first, so kind[0] is read only when it exists, and the range test keeps
    // the index into kColumns within 0 to 3. Kind "3" gives index 2, MB007.
    if (kind.size() != 1 || kind[0] < '1' || kind[0] > '4')
        return {};
    static const char* const kColumns[] = {"MB005", "MB006", "MB007", "MB008"};
    AnsiString column = kColumns[kind[0] - '1'];
    // The kind goes into the text without QuotedStr because it can only be one of four digits
    // here. INVMA gets the alias INV because its MA001 shares its name with a KBMMA column.
    return {" LEFT JOIN $$INVMA AS INV ON INV.MA001='" + kind + "' AND INV.MA002=" + column + " ",
            column};
}

// The joins piece followed by the category join.
AnsiString WithCategoryJoin(const char* joins, const TCategory& category) {
    // The category join goes last: the pieces before it name MA001 without a table in places,
    // which stays unambiguous only while INVMA is not yet joined.
    return joins + category.Join;
}

// A Where text followed by the category condition.
AnsiString WithCategoryCondition(const char* where, const TCategory& category,
                                 const TPlanningSelection& selection) {
    AnsiString text = where;
    if (!category.Column.empty())
        AddSelectionCondition(text, category.Column, selection.CategorySel);
    return text;
}

// Takes the text by value and returns the extended copy, so calls can be nested and a shared base
// such as where stays unchanged for the next query.
AnsiString Cond(AnsiString where, const char* field, const Variant& value) {
    AddSelectionCondition(where, field, value);
    return where;
}

// Step 1 by group runs from outside in: Group lists the TB025 values of a plan, Item the items of
// one of them, Detail the rows of one item. The TB025 selection is needed only in Group, because
// the later queries bind a TB025 it returned.
TStepQueries ByGroupQueries(const TPlanningSelection& s, const TCategory& category) {
    AnsiString joins = WithCategoryJoin(kJoinsB, category);
    AnsiString where = WithCategoryCondition(kWhereM, category, s);
    AnsiString whereItemDate = Cond(Cond(where, "TA002", s.ItemSel), "TB005", s.DateSel);
    TStepQueries q;
    // Rows with an empty TB025 form no group here; the step 2 group query has no such condition.
    q.Group = " Select DISTINCT TB001,TB025 From $$MRPTB" + joins +
              Cond(whereItemDate, "TB025", s.Tb025Sel) + " AND TB001=:TB001 AND TB025<>'' " +
              " ORDER BY TB025 ";
    q.Item = "SELECT DISTINCT TB001,TB002,TB025 From $$MRPTB AS MRPTB " + joins + whereItemDate +
             "AND TB001=:TB001 AND TB025=:TB025 " + " ORDER BY TB001,TB025,TB002 ";
    q.Detail = kSelectDetail + WithCategoryJoin(kJoinsA, category) + whereItemDate +
               " AND TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025 " + kOrderDetail;
    q.Bommf = kBommf;
    q.DateSum = kDateSumByGroup;
    q.MonthSum = kMonthSumByGroup;
    q.Header = kHeaderByGroup;
    // One read for all items of a group in place of one Detail per item. TB002 leads the sort so
    // that an item's rows stand together, and within an item the order is that of Detail.
    q.GroupDetail = kSelectGroupDetail + WithCategoryJoin(kJoinsA, category) + whereItemDate +
                    " AND TB001=:TB001 AND TB025=:TB025 " +
                    " ORDER BY TB002,TB025,MA029,TB003,TB005 ";
    q.GroupDateSums = kGroupDateSums;
    q.GroupMonthSums = kGroupMonthSums;
    return q;
}

// Here the item is the outer level, so no query binds a TB025. The TB025 selection therefore has
// to be repeated in Detail, DateSum and MonthSum, or they would count rows that Group left out.
// Item, Header and the group-wide texts stay empty.
TStepQueries ByItemQueries(const TPlanningSelection& s, const TCategory& category) {
    AnsiString where = WithCategoryCondition(kWhereM, category, s);
    TStepQueries q;
    q.Group = " Select DISTINCT TB001,TB002  From $$MRPTB AS MRPTB" +
              WithCategoryJoin(kJoinsB, category) +
              Cond(Cond(Cond(where, "TB002", s.ItemSel), "TB005", s.DateSel), "TB025", s.Tb025Sel) +
              " AND TB001=:TB001 " + " ORDER BY TB001,TB002 ";
    // Needs no ItemSel condition: TB002 is bound to an item that Group has already selected.
    q.Detail = kSelectDetail + WithCategoryJoin(kJoinsA, category) +
               Cond(Cond(where, "TB005", s.DateSel), "TB025", s.Tb025Sel) +
               "AND TB001=:TB001 AND TB002=:TB002 " + kOrderDetail;
    q.Bommf = kBommf;
    q.DateSum = kDateSumByItem + Cond(kDateSumByItemWhere, "TB025", s.Tb025Sel) +
                "GROUP BY TB001,TB002,TB005 ";
    q.MonthSum =
        kMonthSumSelect + Cond(kMonthSumByItemWhere, "TB025", s.Tb025Sel) + kMonthSumGroupBy;
    return q;
}

// Built like step 1 by group, but over the TA003 'S' rows and without Bommf and Header, which stay
// empty.
TStepQueries Step2Queries(const TPlanningSelection& s, const TCategory& category) {
    AnsiString joins = WithCategoryJoin(kJoinsSB, category);
    AnsiString where = WithCategoryCondition(kWhereS, category, s);
    AnsiString whereItemDate = Cond(Cond(where, "TA002", s.ItemSel), "TB005", s.DateSel);
    TStepQueries q;
    q.Group = "SELECT DISTINCT TB001,TB025  From $$MRPTB AS MRPTB" + joins +
              Cond(whereItemDate, "TB025", s.Tb025Sel) + "AND TB001=:TB001 " + " ORDER BY TB025 ";
    q.Item = " Select DISTINCT TB001,TB002,TB025   From $$MRPTB AS MRPTB" + joins + whereItemDate +
             "AND TB001=:TB001 AND TB025=:TB025 " + " ORDER BY TB001,TB025,TB002 ";
    q.Detail = kSelectDetailS + WithCategoryJoin(kJoinsSA, category) +
               Cond(where, "TB005", s.DateSel) +
               "AND TB001=:TB001 AND TB002=:TB002 AND TB025=:TB025 " +
               " ORDER BY TB025,KBMMA.MA029,TB002,TB003,TB005 ";
    q.DateSum = kDateSumStep2;
    q.MonthSum = kMonthSumSelect + AnsiString(kMonthSumStep2Where) + kMonthSumGroupBy;
    // The item query's ItemSel condition as well, so that the group's detail rows are those of
    // its items.
    q.GroupDetail = kSelectGroupDetailS + WithCategoryJoin(kJoinsSA, category) +
                    Cond(Cond(where, "TA002", s.ItemSel), "TB005", s.DateSel) +
                    "AND TB001=:TB001 AND TB025=:TB025 " +
                    " ORDER BY TB002,TB025,KBMMA.MA029,TB003,TB005 ";
    q.GroupDateSums = kGroupDateSums;
    q.GroupMonthSums = kGroupMonthSums;
    return q;
}

} // namespace

AnsiString MainQueryText(const TPlanningSelection& s, const AnsiString& runMode) {
    TCategory category = CategoryOf(s.CategoryKind);
    AnsiString where = kMainWhere;
    // An empty plan number adds no condition, so the main query then covers all plans.
    AnsiString planNo = s.PlanNo.AsString();
    if (!planNo.empty())
        where += " AND TA001=" + QuotedStr(planNo);
    if (!category.Column.empty())
        AddSelectionCondition(where, category.Column, s.CategorySel);
    where = Cond(Cond(where, "TA002", s.ItemSel), "TB005", s.DateSel);
    AnsiString head = kMainSelect + WithCategoryJoin(kMainJoins, category);
    // Both halves share head and where and differ only in TA003, so no row can be in both. A null
    // TA003 meets neither condition.
    AnsiString queryNotM = head + Cond(where + " AND TA003<>'M' ", "TB025", s.Tb025Sel);
    AnsiString queryM = head + Cond(where + " AND TA003='M' ", "TB025", s.Tb025Sel);
    if (runMode == "1")
        return queryM + kMainOrder;
    if (runMode == "2")
        return queryNotM + kMainOrder;
    // Only one ORDER BY, after the second half, since SQL allows it just once for a whole UNION.
    // UNION also merges rows that are equal in every column.
    if (runMode == "3")
        return queryNotM + " UNION " + queryM + kMainOrder;
    // Any other run mode gives an empty text, which the caller has to expect.
    return {};
}

TStepQueries StepQueries(const TPlanningSelection& selection, TSummaryLayout layout) {
    TCategory category = CategoryOf(selection.CategoryKind);
    switch (layout) {
    case TSummaryLayout::Step1ByGroup:
        return ByGroupQueries(selection, category);
    case TSummaryLayout::Step1ByItem:
        return ByItemQueries(selection, category);
    case TSummaryLayout::Step2:
        // Leaves the switch for the return below, so the function also returns a value for a
        // layout outside the enumeration.
        break;
    }
    return Step2Queries(selection, category);
}

// The TB006 of the earliest TB005 in one month of one item. With rows on 20040105 and 20040120 and
// month "200401", the row of the 5th is taken; a month without rows gives no row.
AnsiString OpeningValueStatement(const TPlanningSelection& selection, TSummaryLayout layout,
                                 const AnsiString& plan, const AnsiString& item,
                                 const AnsiString& month, const AnsiString& group) {
    AnsiString head = " Select TOP 1 TB006";
    if (layout == TSummaryLayout::Step1ByGroup)
        head += " AS TB006";
    AnsiString text = head + " From $$MRPTB Where TB001=" + QuotedStr(plan) +
                      " AND TB002=" + QuotedStr(item) +
                      " AND SubString(TB005,1,6)=" + QuotedStr(month);
    // By group and by item each limit the rows in their own way; step 2 adds nothing and so reads
    // the item's rows whatever their TB025 or TB029.
    if (layout == TSummaryLayout::Step1ByGroup)
        text += " AND TB029<>'Y' AND TB025=" + QuotedStr(group);
    else if (layout == TSummaryLayout::Step1ByItem)
        text += Cond(" AND (1=1)", "TB025", selection.Tb025Sel);
    return text + " ORDER BY TB005 ";
}

// Fetches for a whole group what OpeningValueStatement fetches for one item and month. The layout
// is only tested for Step2, so any other one is read as by group.
AnsiString GroupOpeningValuesStatement(TSummaryLayout layout, const AnsiString& plan,
                                       const AnsiString& group) {
    // Step 1 reads the group's plan rows that are not excluded; step 2 all plan rows of the
    // group's items, whatever their TB025.
    AnsiString rows =
        layout == TSummaryLayout::Step2
            ? " Where TB001=" + QuotedStr(plan) +
                  " AND TB002 IN (Select TB002 From $$MRPTB Where TB001=" + QuotedStr(plan) +
                  " AND TB025=" + QuotedStr(group) + ")"
            : " Where TB001=" + QuotedStr(plan) + " AND TB029<>'Y' AND TB025=" + QuotedStr(group);
    // The numbering restarts for each item and month, and MonthRowNo=1 keeps the earliest row of
    // each; TB003 decides between rows of the same TB005. Months without rows are absent from the
    // result.
    return " Select TB002,YMField,TB006 From (Select TB002,SubString(TB005,1,6) AS YMField,TB006,"
           "ROW_NUMBER() OVER (PARTITION BY TB002,SubString(TB005,1,6) ORDER BY TB005,TB003) AS "
           "MonthRowNo From $$MRPTB" +
           rows + ") AS MonthRows Where MonthRowNo=1 ";
}

// Unlike kBommf this has no parameters and covers every MF001 and MF002 pair in one read, so rows
// must be looked up by both columns. It has no SUM6.
const char kBommfSums[] =
    " Select MF001,MF002,SUM(MF009) AS SUM1,SUM(MF010) AS SUM2, SUM(MF019) AS SUM3,SUM(MF024) AS "
    "SUM4,SUM(MF025) AS SUM5 From $$BOMMF  Where MF023='*' GROUP BY MF001,MF002 ";

// For "MRPXG", "XG" and 2 the text is " INSERT INTO $$MRPXG(XG001,XG002 ) values(:XG001,:XG002 )".
// The $$ still has to be replaced by the table prefix before the statement runs.
AnsiString InsertStatement(const char* table, const char* columnPrefix, int columnCount) {
    AnsiString columns;
    AnsiString params;
    for (int i = 1; i <= columnCount; ++i) {
        char name[16];
        // The buffer holds the longest text.
        (void)std::snprintf(name, sizeof name, "%s%03d", columnPrefix, i);
        columns += i > 1 ? "," : "";
        columns += name;
        // Each parameter is named after its column and added in the same pass, so the value array
        // can be filled by position, in column order.
        params += (i > 1 ? ",:" : ":") + AnsiString(name);
    }
    return " INSERT INTO $$" + AnsiString(table) + "(" + columns + " ) values(" + params + " )";
}
