// ConnectInstallation: the engine-only connection to the login's database of an installation.
#include "bench/plan/RawConnection.h"

#include "lib/VantrelINI.h"
#include "platform/db/Alias.h"

#include <stdexcept>

namespace {

// Raises when loading left an error code or when DBSettings is no array, so that
// ConnectInstallation can index row 0 without testing again.
TVantrelIniS InstallationConfig() {
    TVantrelIniS config;
    if (!config.ErrorCode.empty() || !config.DBSettings.IsArray())
        throw std::runtime_error("the installation's configuration names no database (" +
                                 config.ErrorCode + ")");
    return config;
}

} // namespace

std::unique_ptr<TRawConnection> ConnectInstallation() {
    TVantrelIniS config = InstallationConfig();
    // Row 0 of DBSettings holds the login: column 0 the alias, 1 the user, 2 the password and 4
    // the database name. What goes on to the engines is converted to UTF-8 first.
    TAlias alias = ReadAlias(config.DBSettings.At({0, 0}).AsString());
    std::string user = AnsiToUtf8(config.DBSettings.At({0, 1}).AsString());
    std::string password = AnsiToUtf8(config.DBSettings.At({0, 2}).AsString());
    std::string database = AnsiToUtf8(config.DBSettings.At({0, 4}).AsString());
    // SQLite takes the alias's directory and no login. An ODBC alias leaves the switch and ends in
    // the throw below.
    switch (alias.Driver) {
    case TDriverKind::Sqlite:
        return ConnectRawSqlite(AnsiToUtf8(alias.Path), database, alias.CacheMB, alias.MapMB);
    case TDriverKind::Postgres:
        return ConnectRawPostgres(AnsiToUtf8(alias.ConnInfo), user, password, database);
    case TDriverKind::Odbc:
        break;
    }
    throw std::runtime_error("the engine-only references run on SQLite and PostgreSQL only");
}
