// ParseCronField: the values that one field of a cron expression selects.
#pragma once

#include <cstdint>
#include <string_view>

// What a field may hold: its name for messages, its range, and the names of its values (three
// letters each, the first for Low), if it has any.
struct TCronFieldKind {
    const char* Name;
    int Low;
    int High;
    const char* const* ValueNames = nullptr;
};

// Bit v of the result is set when the field selects value v. Raises std::invalid_argument naming
// the field and the item at fault.
uint64_t ParseCronField(std::string_view text, const TCronFieldKind& kind);
