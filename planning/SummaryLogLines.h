// The log lines that show each written summary row as the text of an INSERT statement.
#pragma once

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/Variant.h"

// The lines are for the log only and never run. Each value stands in the position of its column.
AnsiString MrpxgLogLine(const Variant& mrpxgValues); // all 21 columns
AnsiString MrpxbLogLine(const Variant& mrpxbValues); // XB001 to XB148
AnsiString MrpxaLogLine(const Variant& mrpxaValues); // all 156 columns
