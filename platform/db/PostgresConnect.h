// ConnectPostgres: a connection to a PostgreSQL server, opened the one way the system opens it.
#pragma once

#include <string>

typedef struct pg_conn PGconn;

// Opens a connection speaking UTF-8, all texts in UTF-8. The alias's connection string is
// expanded first and the login's values come after it, so that they take precedence over
// anything it says about user, password or database. A failure raises std::runtime_error with
// the client library's message, trimmed; the caller owns the connection (PQfinish).
PGconn* ConnectPostgres(const std::string& connInfo, const std::string& user,
                        const std::string& password, const std::string& database);
