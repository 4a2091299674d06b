// TTextConnection: a connection that runs UTF-8 statements with text values, on SQLite or
// PostgreSQL.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Statements are UTF-8 with their parameters written $1, $2, ... (in any order, each as often as
// the statement needs it); values travel as texts (null as nullopt) and rows come back as texts.
// The values are exactly as many as the highest parameter number. Engine errors raise
// std::runtime_error with the engine's message. One thread at a time.
class TTextConnection {
public:
    enum class TEngine { Sqlite, Postgres };
    using TValue = std::optional<std::string>;
    using TRow = std::vector<TValue>;

    TTextConnection() = default;
    TTextConnection(const TTextConnection&) = delete;
    TTextConnection& operator=(const TTextConnection&) = delete;
    virtual ~TTextConnection() = default;

    virtual TEngine Engine() const = 0;
    // One statement and the rows it gives.
    virtual std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) = 0;
    // Statements separated by ";", without parameters, their rows dropped: a schema or a
    // fixture script. Stops at the first failing statement.
    virtual void ExecScript(const std::string& script) = 0;
};
