// The three drivers a planning run is tested on, and the sites they run on.
#include "tests/planning/DriverSite.h"

#include "platform/os/Files.h"

#include <glob.h>
#include <stdexcept>

namespace {

std::string OdbcDriverFile() {
    glob_t found{};
    std::string file;
    if (glob("/usr/lib/*/odbc/psqlodbcw.so", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        file = found.gl_pathv[0];
    globfree(&found);
    return file;
}

} // namespace

std::string DriverName(TDriver driver) {
    switch (driver) {
    case TDriver::Sqlite:
        return "Sqlite";
    case TDriver::Postgres:
        return "Postgres";
    case TDriver::Odbc:
        return "Odbc";
    }
    return "";
}

std::string DriverUnavailable(TDriver driver) {
    if (driver != TDriver::Sqlite && !TBatchSite::PostgresAvailable())
        return "PostgreSQL test server not configured (run through scripts/test)";
    if (driver == TDriver::Odbc && OdbcDriverFile().empty())
        return "the PostgreSQL ODBC driver (odbc-postgresql) is not installed";
    return "";
}

std::unique_ptr<TBatchSite> MakeDriverSite(TDriver driver) {
    return std::make_unique<TBatchSite>(driver == TDriver::Sqlite ? TInstallEngine::Sqlite
                                                                  : TInstallEngine::Postgres);
}

void UseDriverAlias(const TBatchSite& site, TDriver driver) {
    if (driver != TDriver::Odbc)
        return;
    const TPostgresServer& server = site.Settings().Postgres;
    std::string hive = ReadFileBytes(site.Made().HivePath);
    const std::string native = "\"Driver\"=\"POSTGRESQL\"\r\n\"ConnInfo\"=\"host=" + server.Host +
                               " port=" + server.Port + "\"\r\n";
    const size_t at = hive.find(native);
    if (at == std::string::npos)
        throw std::logic_error("the site's hive has no PostgreSQL alias: " + hive);
    hive.replace(
        at, native.size(),
        "\"Driver\"=\"ODBC\"\r\n\"Dialect\"=\"POSTGRESQL\"\r\n\"ConnectionString\"=\"Driver=" +
            OdbcDriverFile() + ";Server=" + server.Host + ";Port=" + server.Port + "\"\r\n");
    WriteFileBytes(site.Made().HivePath, hive);
}
