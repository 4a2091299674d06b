// PlanGenerator: a deterministic synthetic company database (masters and MRP plans) as SQL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The size and shape of a generated company database.
struct TPlanShape {
    int Plans = 1;              // plans "MRP0401", "MRP0402", ...
    int ItemsPerPlan = 36;      // items of each plan; every third one is of plan kind "S"
    int RowsPerItem = 20;       // plan rows per item, on average
    int Days = 91;              // plan dates run from 20040101 over this many days
    uint64_t Seed = 1;          // the same seed and shape always give the same data
    int RowsPerStatement = 200; // rows per multi-row INSERT statement
};

// Receives the generated statements in order; each is one complete INSERT statement, portable
// between SQLite and PostgreSQL, with texts in UTF-8.
using TStatementSink = std::function<void(const std::string& sql)>;

// Writes master rows (INVMB, KBMMA, KBMMJ, BOMMC, INVMA, BOMMF, ADMMF) and the plans (MRPTA,
// MRPTB) of a company. Plan rows of kind "M" and "S", groups with and without TB025, rows marked
// TB029 "Y", several rows of one item on one date and BOMMF rows with SUM3 = 0 all occur.
void GenerateCompany(const TPlanShape& shape, const TStatementSink& sink);

// The plan number of plan index 0, 1, ...
std::string PlanNumber(int planIndex);
