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
};

TStepQueries StepQueries(const TPlanningSelection& selection, TSummaryLayout layout);

// The counter service's statement for the first TB006 of a plan item in a month.
AnsiString OpeningValueStatement(const TPlanningSelection& selection, TSummaryLayout layout,
                                 const AnsiString& plan, const AnsiString& item,
                                 const AnsiString& month, const AnsiString& group);

// The three INSERT statements of the summary tables, with one parameter per column:
// " INSERT INTO $$MRPXA(XA001,... ) values(:XA001,... )".
AnsiString InsertStatement(const char* table, const char* columnPrefix, int columnCount);
