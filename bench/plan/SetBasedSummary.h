// SetBasedSummary: the benchmark run's MRPXA, MRPXB and MRPXG rows, as set-based statements.
#pragma once

#include <string>
#include <vector>

// How an engine gives the rows of the job's header query of step 1, a DISTINCT without ORDER BY
// of which the job takes the first row: SQLite in the order of the plan items (the group's first
// item comes first), PostgreSQL sorted (the lowest TA004 comes first).
enum class TDistinctOrder { ItemOrder, Sorted };

// INSERT ... SELECT statements, for SQLite and PostgreSQL alike, that write the rows which the
// planning summary of the benchmark (PlanRun.h: run mode 3, layout L1, the whole plan selected)
// writes row by row: for each step the item rows with their day and month buckets, the date and
// month movement rows, and the header rows.
std::vector<std::string> SetBasedSummaryStatements(TDistinctOrder headerOrder);
