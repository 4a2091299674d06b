// The summary tables MRPXA, MRPXB and MRPXG read back after a run and compared, column by
// column, with the rows a test expects.
#pragma once

#include "tests/batch/BatchSite.h"

#include <string>
#include <vector>

// A summary row written as blank-separated "column=value" words ("XB001=MRP0401 XB006=2.5").
// A column that is not named holds the empty value of its kind: 0 in a number column, the empty
// text in a text column. A later word for a column replaces an earlier one.
using TRowText = std::string;

// The rows a run is expected to leave in the three tables.
struct TSummaryRows {
    std::vector<TRowText> Mrpxa{};
    std::vector<TRowText> Mrpxb{};
    std::vector<TRowText> Mrpxg{};
};

// Checks that each table holds exactly the expected rows. Rows are matched by the table's
// primary key; every column of a matched row is compared.
void ExpectSummaryRows(const TBatchSite& site, const TSummaryRows& expected);

// The values of the table's own columns (XA001 ... for MRPXA), as texts, row by row in key
// order.
std::vector<std::vector<std::string>> SummaryTableTexts(const TBatchSite& site,
                                                        const std::string& table);
