// DayBucketsInsert: the MRPXB day buckets of the benchmark's plan, as one set-based statement.
#pragma once

#include <string>

// One INSERT ... SELECT ... GROUP BY that writes, for every item of every group that the
// planning summary's two steps write (kind "M" rows of the groups with a TB025, kind "S" rows of
// all groups), the MRPXB key columns and the 62 day buckets, from the plan rows that the steps
// read. The text runs on SQLite and PostgreSQL alike, the company database reached by its name.
std::string DayBucketsInsert();
