// The `:Name` parameter markers of an SQL text and their engine placeholders.
#pragma once

#include "platform/db/SqlToken.h"

#include <string>
#include <vector>

// How an engine writes a parameter: SQLite "?1", PostgreSQL "$1", ODBC "?" per occurrence.
enum class TPlaceholderStyle { Numbered, Dollar, Positional };

// The parameter names (without ":"), unique without regard to case, in order of first
// appearance.
std::vector<std::string> ParameterNames(const std::vector<TSqlToken>& tokens);

// Replaces every marker by the engine's placeholder. The result holds, for every placeholder in
// text order, the index of its name in ParameterNames.
std::vector<int> ReplaceParameters(std::vector<TSqlToken>& tokens, TPlaceholderStyle style);
