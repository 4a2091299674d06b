// The three drivers a planning run is tested on, and the sites they run on.
#include "tests/planning/DriverSite.h"

#include "platform/os/Files.h"

#include <stdexcept>

namespace {

// The PostgreSQL ODBC driver by the name its package registers it under.
const char kOdbcDriverName[] = "PostgreSQL Unicode";

// A missing file counts as an empty one, so the answer is false. The brackets make the search
// match a section header such as [PostgreSQL Unicode], not the bare name within another entry.
bool OdbcDriverRegistered() {
    const std::string drivers =
        FileExists("/etc/odbcinst.ini") ? ReadFileBytes("/etc/odbcinst.ini") : std::string();
    return drivers.find(std::string("[") + kOdbcDriverName + "]") != std::string::npos;
}

} // namespace

std::string DriverName(TDriver driver) {
    // Indexed by the enumerator's value, so the names must keep the order of TDriver, and a new
    // driver needs an entry here.
    static const char* const kNames[] = {"Sqlite", "Postgres", "Odbc"};
    return kNames[static_cast<int>(driver)];
}

// An empty result means the driver can be used. Odbc has to pass both checks, since it reaches the
// same PostgreSQL server through the registered driver.
std::string DriverUnavailable(TDriver driver) {
    if (driver != TDriver::Sqlite && !TBatchSite::PostgresAvailable())
        return "PostgreSQL test server not configured (run through scripts/test)";
    if (driver == TDriver::Odbc && !OdbcDriverRegistered())
        return "the PostgreSQL ODBC driver (odbc-postgresql) is not registered";
    return "";
}

std::unique_ptr<TBatchSite> MakeDriverSite(TDriver driver) {
    // Odbc also gets a Postgres site; UseDriverAlias then switches its alias to ODBC.
    return std::make_unique<TBatchSite>(driver == TDriver::Sqlite ? TInstallEngine::Sqlite
                                                                  : TInstallEngine::Postgres);
}

void UseDriverAlias(const TBatchSite& site, TDriver driver) {
    if (driver != TDriver::Odbc)
        return;
    const TPostgresServer& server = site.Settings().Postgres;
    std::string hive = ReadFileBytes(site.Made().HivePath);
    // This must match the hive's text byte for byte, including the order of the values and the
    // CRLF line ends. A second call for Odbc on the same site throws, because the first has
    // replaced this text.
    const std::string native = "\"Driver\"=\"POSTGRESQL\"\r\n\"ConnInfo\"=\"host=" + server.Host +
                               " port=" + server.Port + "\"\r\n";
    const size_t at = hive.find(native);
    if (at == std::string::npos)
        throw std::logic_error("the site's hive has no PostgreSQL alias: " + hive);
    hive.replace(
        at, native.size(),
        "\"Driver\"=\"ODBC\"\r\n\"Dialect\"=\"POSTGRESQL\"\r\n\"ConnectionString\"=\"Driver={" +
            std::string(kOdbcDriverName) + "};Server=" + server.Host + ";Port=" + server.Port +
            "\"\r\n");
    WriteFileBytes(site.Made().HivePath, hive);
}
