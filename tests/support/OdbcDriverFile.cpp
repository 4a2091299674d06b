// The PostgreSQL ODBC driver's library, for tests that reach the test server through ODBC.
#include "tests/support/OdbcDriverFile.h"

#include <glob.h>

std::string OdbcDriverFile() {
    glob_t found{};
    std::string file;
    if (glob("/usr/lib/*/odbc/psqlodbcw.so", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        file = found.gl_pathv[0];
    globfree(&found);
    return file;
}
