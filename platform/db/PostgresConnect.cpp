// ConnectPostgres: a connection to a PostgreSQL server, opened the one way the system opens it.
#include "platform/db/PostgresConnect.h"

#include "platform/rtl/AnsiString.h"

#include <libpq-fe.h>
#include <stdexcept>

// Opens a libpq connection in UTF-8 and returns it to the caller, who must close it with PQfinish;
// a failed attempt throws.
PGconn* ConnectPostgres(const std::string& connInfo, const std::string& user,
                        const std::string& password, const std::string& database) {
    // The first dbname is expanded as a connection string; later entries override what it sets,
    // but libpq skips empty ones.
    const char* keywords[] = {"dbname", "user", "password", "dbname", "client_encoding", nullptr};
    const char* values[] = {connInfo.c_str(), user.c_str(), password.c_str(),
                            database.c_str(), "UTF8",       nullptr};
    PGconn* conn = PQconnectdbParams(keywords, values, 1);
    if (conn == nullptr)
        throw std::runtime_error("Out of memory while connecting to PostgreSQL");
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied first, as PQfinish frees the message.
        std::string message = Trim(PQerrorMessage(conn));
        PQfinish(conn);
        throw std::runtime_error(message);
    }
    return conn;
}
