// The `:Name` parameter markers of an SQL text and their engine placeholders.
#pragma once

#include "platform/db/SqlToken.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How an engine writes a parameter: SQLite "?1", PostgreSQL "$1", ODBC "?" per occurrence.
enum class TPlaceholderStyle { Numbered, Dollar, Positional };

// FNV-1a over a name's bytes with ASCII letters in upper case: names that SameText finds equal
// hash alike.
size_t FoldedNameHash(std::string_view name);

// The parameter names (without ":"), unique without regard to case, in order of first
// appearance.
std::vector<std::string> ParameterNames(const std::vector<TSqlToken>& tokens);

// Replaces every marker by the engine's placeholder. The result holds, for every placeholder in
// text order, the index of its name in ParameterNames.
std::vector<int> ReplaceParameters(std::vector<TSqlToken>& tokens, TPlaceholderStyle style);
