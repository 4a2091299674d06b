// TRunDatabase: the connection of the batch server to the login's default database.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Statements are UTF-8 with the parameters written $1, $2, ...; values travel as texts (null as
// nullopt) and come back as texts. Engine errors raise std::runtime_error with the engine's
// message. One thread at a time.
class TRunDatabase {
public:
    enum class TEngine { Sqlite, Postgres };
    using TValue = std::optional<std::string>;
    using TRow = std::vector<TValue>;

    virtual ~TRunDatabase() = default;
    virtual TEngine Engine() const = 0;
    virtual std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) = 0;
};

// The main database of the server configuration ("VantrelS.ini" through the hive), connected
// as its alias says. On SQLite the server owns the database alone: a second server finds it
// taken and gets std::runtime_error saying so.
std::unique_ptr<TRunDatabase> OpenRunDatabase();

std::unique_ptr<TRunDatabase> OpenSqliteRunDatabase(const std::string& file);
std::unique_ptr<TRunDatabase> OpenPostgresRunDatabase(const std::string& connInfo,
                                                      const std::string& user,
                                                      const std::string& password,
                                                      const std::string& database);
