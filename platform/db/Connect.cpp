// ConnectDatabase: opens the driver connection that an alias names.
#include "platform/db/Connect.h"

#include "platform/db/OdbcDriver.h"
#include "platform/db/PostgresDriver.h"
#include "platform/db/SqliteDriver.h"

std::unique_ptr<TDbConnection> ConnectDatabase(const TAlias& alias, const TLogin& login) {
    switch (alias.Driver) {
    case TDriverKind::Sqlite:
        // SQLite takes only the database name and the create flag from the login; the other
        // drivers receive the whole login.
        return std::make_unique<TSqliteConnection>(alias.Path, login.DatabaseName,
                                                   login.CreateDatabase,
                                                   TSqliteMemory{alias.CacheMB, alias.MapMB});
    case TDriverKind::Postgres:
        return std::make_unique<TPostgresConnection>(alias.ConnInfo, login);
    case TDriverKind::Odbc:
        break;
    }
    // The ODBC case breaks out of the switch to here, so that every path through the function
    // returns a connection.
    return std::make_unique<TOdbcConnection>(alias, login);
}
