// TAlias: a database alias of the machine hive and the login that goes with it.
#include "platform/db/Alias.h"

#include "platform/os/Registry.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// Ends in a backslash so that ReadAlias can append the alias name directly.
const char kAliasesKey[] = "Software\\QVM\\Vantrel\\Aliases\\";

// Case does not matter in the driver's name. There is no default, so an empty or misspelled one
// raises an error that names the alias.
TDriverKind DriverKind(const AnsiString& aliasName, const AnsiString& driver) {
    if (SameText(driver, "SQLITE"))
        return TDriverKind::Sqlite;
    if (SameText(driver, "POSTGRESQL"))
        return TDriverKind::Postgres;
    if (SameText(driver, "ODBC"))
        return TDriverKind::Odbc;
    throw EDBEngineError(0, "Unknown driver \"" + driver + "\" for alias " + aliasName);
}

} // namespace

TAlias ReadAlias(const AnsiString& aliasName) {
    TRegistry registry(TRootKey::LocalMachine);
    // An empty name must be refused before the hive is asked, because kAliasesKey alone would
    // address the parent of all aliases.
    if (Trim(aliasName).empty() || !registry.OpenKeyReadOnly(kAliasesKey + aliasName))
        throw EDBEngineError(0, "Unknown alias: " + aliasName);
    TAlias alias;
    alias.Name = aliasName;
    alias.Driver = DriverKind(aliasName, registry.ReadString("Driver"));
    alias.Path = registry.ReadString("Path");
    alias.ConnInfo = registry.ReadString("ConnInfo");
    alias.ConnectionString = registry.ReadString("ConnectionString");
    alias.Dialect = registry.ReadString("Dialect");
    // The page cache is at least 1 MB, so a stored 0 or -5 becomes 1; MapMB may stay 0, which
    // means no map.
    alias.CacheMB = std::max(1, registry.ReadInteger("CacheMB", TAlias::kDefaultCacheMB));
    alias.MapMB = std::max(0, registry.ReadInteger("MapMB", TAlias::kDefaultMapMB));
    return alias;
}

TLogin ReadLogin(const TStrings& params) {
    return {params.Values("USER NAME"), params.Values("PASSWORD"), params.Values("DATABASE NAME")};
}
