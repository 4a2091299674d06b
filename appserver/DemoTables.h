// The short tables that vantrel demo prints of what the planning summary wrote.
#pragma once

#include "examples/Installation.h"

#include <ostream>

// Prints, for MRPXA, MRPXB and MRPXG of the first company of an installation on SQLite, the row
// count and the first rows with their key columns and a few figures, in UTF-8. The
// installation's hive must be the process's VANTREL_REGISTRY. Database errors raise.
void PrintSummaryTables(const TInstallationSettings& settings, std::ostream& out);
