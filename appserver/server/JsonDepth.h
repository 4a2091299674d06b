// JsonNestsDeeperThan: the nesting depth of JSON text, found without parsing it.
#pragma once

#include <string_view>

// The deepest any JSON reader or writer of the server recurses.
inline constexpr int kMaxJsonDepth = 256;

// True when arrays and objects in the text nest deeper than limit. Brackets inside strings
// do not count; the text need not be valid JSON (a parser judges that afterwards).
bool JsonNestsDeeperThan(std::string_view text, int limit = kMaxJsonDepth);
