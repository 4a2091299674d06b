// The PostgreSQL ODBC driver's library, for tests that reach the test server through ODBC.
#pragma once

#include <string>

// The installed psqlODBC driver (odbc-postgresql), or "" when there is none.
std::string OdbcDriverFile();
