// SetBasedSummary: the benchmark run's MRPXA, MRPXB and MRPXG rows, as set-based statements.
#pragma once

#include <string>
#include <vector>

// One statement of the reference, with what it writes, for its time.
struct TSetBasedStatement {
    std::string Label;
    std::string Sql;
};

// INSERT ... SELECT statements, for SQLite and PostgreSQL alike, that write the rows which the
// planning summary of the benchmark (PlanRun.h: run mode 3, layout L1, the whole plan selected)
// writes row by row: for each step the item rows with their day and month buckets, the date and
// month movement rows, and the header rows. The step's detail rows go into a temporary table
// that is analysed before it is read: without statistics the PostgreSQL planner takes it for a
// small table and runs a window subquery once for every outer row.
//
// A step-1 header takes XA004 and XA006 from the first row of the job's DISTINCT header query,
// which has no ORDER BY, so any of the group's candidates is right; the reference takes the
// first item's.
std::vector<TSetBasedStatement> SetBasedSummaryStatements();
