// Qualifies the columns of ON clauses that an engine would resolve against too many tables.
#pragma once

#include "platform/db/SqlToken.h"

#include <functional>
#include <string>
#include <vector>

// Whether the table (schema empty when not given) has the column, without regard to case.
using THasColumn = std::function<bool(const std::string& schema, const std::string& table,
                                      const std::string& column)>;

// In `A JOIN B ON x=y JOIN C ON ...` an ON clause sees only the tables joined so far, so an
// unqualified column there names the one of those tables that has it. An engine that looks at
// every table of the FROM clause finds it ambiguous once a later table has the same column; such
// columns are written with the name (or alias) of the table they belong to.
void QualifyJoinColumns(std::vector<TSqlToken>& tokens, const THasColumn& hasColumn);
