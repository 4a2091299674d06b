// The summary tables of the planning benchmark's company: emptied between runs, counted after.
#pragma once

#include "bench/plan/RawConnection.h"

#include <string>
#include <utility>
#include <vector>

void ClearSummaryTables(TRawConnection& connection);
// MRPXA, MRPXB and MRPXG with their numbers of rows.
std::vector<std::pair<std::string, int64_t>> CountSummaryRows(TRawConnection& connection);
