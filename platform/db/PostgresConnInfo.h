// ParsePostgresConnInfo: the keywords and values of a PostgreSQL connection string.
#pragma once

#include <string>
#include <utility>
#include <vector>

using TConnInfoOption = std::pair<std::string, std::string>; // keyword, value

// The options the string sets, in the client library's order of its keywords ("host", "port",
// "user", "password", "dbname", ...); a keyword the string leaves out is not listed. A string
// the client library cannot read raises std::invalid_argument with its message.
std::vector<TConnInfoOption> ParsePostgresConnInfo(const std::string& connInfo);
