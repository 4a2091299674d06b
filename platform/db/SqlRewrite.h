// Token rewrites that turn the suite's SQL Server constructs into standard SQL.
#pragma once

#include "platform/db/SqlToken.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// `COMP01..INVMB` (database, default owner, table) becomes `<schema>.INVMB`, where schemaFor
// gives the engine's name for the database `COMP01`.
void RewriteDatabaseQualifiers(std::vector<TSqlToken>& tokens,
                               const std::function<std::string(const std::string&)>& schemaFor);

// `SELECT [DISTINCT] TOP n ...` becomes `SELECT [DISTINCT] ... LIMIT n`, the limit closing that
// SELECT (at its closing parenthesis or at the end of the text).
void RewriteTop(std::vector<TSqlToken>& tokens);

// `NAME=@@version` in a select list becomes `<expression> AS NAME`; any other `@@version`
// becomes the expression.
void RewriteVersion(std::vector<TSqlToken>& tokens, std::string_view versionExpression);

// `convert(type, expression)` becomes `CAST(expression AS type)`. A convert with a style
// argument is left as it is.
void RewriteConvert(std::vector<TSqlToken>& tokens);
