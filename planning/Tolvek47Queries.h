// The SQL texts of the planning summary: main query, step queries and counter statements.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

// The job parameters that shape the statements' selection conditions.
struct TPlanningSelection {
    Variant PlanNo;
    AnsiString CategoryKind;
    Variant CategorySel;
    Variant ItemSel;
    Variant DateSel;
    Variant Tb025Sel;
};

// The main query for a run mode: step 1's plan rows ("1"), step 2's ("2") or both ("3"); the
// empty text for any other run mode.
AnsiString MainQueryText(const TPlanningSelection& selection, const AnsiString& runMode);

// The statements of one step. Step 1 has two layouts: L1 groups by plan and TB025, L2 by plan
// and item; step 2 follows L1 with texts of its own.
enum class TSummaryLayout { Step1ByGroup, Step1ByItem, Step2 };

struct TStepQueries {
    AnsiString Group;
    AnsiString Item; // empty for L2, whose groups are items
    AnsiString Detail;
    AnsiString Bommf; // empty for step 2
    AnsiString DateSum;
    AnsiString MonthSum;
    AnsiString Header; // L1 only
    // The same rows for all items of a group at once (L1 and step 2; empty for L2): the detail
    // rows ordered by item first, then as Detail orders them; the date sums by item and date;
    // the month sums by item and month, ordered so.
    AnsiString GroupDetail;
    AnsiString GroupDateSums;
    AnsiString GroupMonthSums;
};

TStepQueries StepQueries(const TPlanningSelection& selection, TSummaryLayout layout);

// The counter service's statement for the first TB006 of a plan item in a month.
AnsiString OpeningValueStatement(const TPlanningSelection& selection, TSummaryLayout layout,
                                 const AnsiString& plan, const AnsiString& item,
                                 const AnsiString& month, const AnsiString& group);

// The counter service's statement for the first TB006 of every item and month of a group (L1
// and step 2): rows of TB002, YMField and TB006, the month's first plan row by TB005 and then
// TB003.
AnsiString GroupOpeningValuesStatement(TSummaryLayout layout, const AnsiString& plan,
                                       const AnsiString& group);

// The bill-of-material sums of every MF001 and MF002, the BOMMF query's sums for all items.
extern const char kBommfSums[];

// The three INSERT statements of the summary tables, with one parameter per column:
// " INSERT INTO $$MRPXA(XA001,... ) values(:XA001,... )".
AnsiString InsertStatement(const char* table, const char* columnPrefix, int columnCount);
