// TRunDatabase: the connection of the batch server to the login's default database.
#include "appserver/server/RunDatabase.h"

#include "lib/VantrelINI.h"
#include "platform/db/Alias.h"
#include "platform/db/PostgresTextConnection.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <stdexcept>

// Finds the database where the server keeps its runs and opens it. OpenRunDatabase reads the login
// settings, resolves their alias and picks the engine by the alias's driver. For SQLite, the path
// built here, such as "/data/main-runs.db" for "main" in "/data", names a separate file.
std::string SqliteRunFile(const std::string& directory, const std::string& database) {
    return IncludeTrailingPathDelimiter(ToNativePath(directory)) + database + "-runs.db";
}

std::unique_ptr<TRunDatabase> OpenRunDatabase() {
    TVantrelIniS config;
    // The settings are read by row and column below, so they must be an array first.
    if (!config.ErrorCode.empty() || !config.DBSettings.IsArray())
        throw std::runtime_error("the server configuration names no database (" +
                                 AnsiToUtf8(config.ErrorCode) + ")");
    // The first row holds the alias name, user, password and, in column 4, the database.
    const AnsiString aliasName = config.DBSettings.At({0, 0}).AsString();
    const std::string user = AnsiToUtf8(config.DBSettings.At({0, 1}).AsString());
    const std::string password = AnsiToUtf8(config.DBSettings.At({0, 2}).AsString());
    const std::string database = AnsiToUtf8(config.DBSettings.At({0, 4}).AsString());
    TAlias alias;
    try {
        alias = ReadAlias(aliasName);
    } catch (const Exception& e) {
        // Rethrown as a standard exception, so that a bad alias reaches the caller as the same
        // type as the other faults raised here.
        throw std::runtime_error(AnsiToUtf8(e.Message));
    }
    switch (alias.Driver) {
    case TDriverKind::Sqlite:
        return OpenSqliteRunDatabase(SqliteRunFile(AnsiToUtf8(alias.Path), database));
    case TDriverKind::Postgres:
        return OpenPostgresTextConnection(AnsiToUtf8(alias.ConnInfo), user, password, database);
    // Leaves the switch for the throw below.
    case TDriverKind::Odbc:
        break;
    }
    throw std::runtime_error("the batch server keeps its runs on SQLite or PostgreSQL; the alias " +
                             AnsiToUtf8(aliasName) + " is an ODBC one");
}
