// SummaryRowTexts: the rows of the benchmark's summary tables as texts, to compare runs with.
#pragma once

#include <string>
#include <vector>

// Every row of MRPXA, MRPXB and MRPXG of the installation that the process's VANTREL_REGISTRY
// describes, read through the database layer as the job's services read them: the table's name
// and its own columns (not the audit columns) joined by "|", the tables in that order and each
// in the order of its key. Numbers are in the shortest form that reads back the same, so that 5
// and 5.0 are one value.
//
// A step-1 header takes XA004 (TA004) and XA006 (TB026) from the first row of the job's header
// query, a DISTINCT without ORDER BY, so that any row of the query is right and engines differ
// in which they give: where the pair is one of the group's candidates, both columns read
// "(candidate)"; any other pair is written as it is.
std::vector<std::string> SummaryRowTexts();
