// The columns that the summary rows of a fixture item carry in every case, so that a case
// writes only what its own rows make of the buckets, sums and headers.
#pragma once

#include "tests/planning/SummaryTables.h"

// MRPXB columns of item X of plan MRP0401 (masters as in TPlanRow), for each layout:
//   all: XB001 plan, XB002 step mark, XB004 MA029 "L" + X, XB005 X, XB130 MC005 "C" + X,
//        XB133 "N" (no BOMMF row; a case with one names its own), XB135 MB004 "U" + X,
//        XB138 MJ003 "M" + X
//   L1:  XB003 and XB137 the group, XB136 TB021 "R" + X
//   L2:  XB003 "**********", XB136 MB017 "W" + X, XB137 MB068 "P" + X
//   S2:  XB003 the group of the first detail row or "**********", XB136 TB021, XB137 empty
TRowText ItemL1(const std::string& group, const std::string& item);
TRowText ItemL2(const std::string& item);
TRowText ItemS2(const std::string& group, const std::string& item);

// MRPXG columns of a date or month row of item X of plan MRP0401: XG001 plan, XG002 X, XG003
// the date or month, XG019 the step mark, XG020 the group, XG021 MA029 "L" + X.
TRowText Movement(const std::string& step, const std::string& group, const std::string& item,
                  const std::string& dateOrMonth);
