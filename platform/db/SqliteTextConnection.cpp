// OpenSqliteTextConnection: a text connection to one SQLite file.
#include "platform/db/SqliteTextConnection.h"

#include "platform/db/NumberedParameters.h"

#include <sqlite3.h>
#include <stdexcept>

namespace {

// Long enough for another connection's transaction of a few statements to end.
constexpr int kBusyTimeoutMs = 10000;

using TStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

class TSqliteTextConnection : public TTextConnection {
public:
    explicit TSqliteTextConnection(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error(file + ": " + message);
        }
        try {
            Check(sqlite3_busy_timeout(db_, kBusyTimeoutMs));
            // A write-ahead log synced at its checkpoints rather than at every commit: a commit
            // survives the end of any process at once, and a crash of the system after its
            // next checkpoint. A file in WAL mode already is left as it is, so that opening it
            // never waits for another connection's transaction.
            if (Exec("PRAGMA journal_mode", {}) != std::vector<TRow>{{"wal"}})
                Exec("PRAGMA journal_mode=WAL", {});
            Exec("PRAGMA synchronous=NORMAL", {});
        } catch (...) {
            sqlite3_close(db_);
            throw;
        }
    }
    ~TSqliteTextConnection() override { sqlite3_close(db_); }

    TEngine Engine() const override { return TEngine::Sqlite; }

    std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) override {
        TStatement statement = Prepare(RenumberedParameters(sql, "?"));
        Bind(statement.get(), params);
        std::vector<TRow> rows;
        for (int status = sqlite3_step(statement.get()); status != SQLITE_DONE;
             status = sqlite3_step(statement.get())) {
            if (status != SQLITE_ROW)
                Raise();
            rows.push_back(Row(statement.get()));
        }
        return rows;
    }

    void ExecScript(const std::string& script) override {
        char* error = nullptr;
        const int status = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        if (status != SQLITE_OK)
            throw std::runtime_error(message.empty() ? sqlite3_errmsg(db_) : message);
    }

private:
    [[noreturn]] void Raise() const { throw std::runtime_error(sqlite3_errmsg(db_)); }

    void Check(int status) const {
        if (status != SQLITE_OK)
            Raise();
    }

    // The one statement of the text; anything but blanks and comments after it is refused, as
    // it would not run.
    TStatement Prepare(const std::string& text) const {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        Check(sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &raw, &tail));
        TStatement statement(raw, sqlite3_finalize);
        if (!statement)
            throw std::runtime_error("the SQL text holds no statement");
        if (!HoldsNoStatement(tail))
            throw std::runtime_error("the SQL text holds more than one statement");
        return statement;
    }

    // The values stay alive until the statement is finalized, so the engine need not copy them.
    void Bind(sqlite3_stmt* statement, const std::vector<TValue>& params) const {
        const int count = sqlite3_bind_parameter_count(statement);
        if (static_cast<size_t>(count) != params.size())
            throw std::runtime_error("the statement takes " + std::to_string(count) +
                                     " parameter(s), " + std::to_string(params.size()) +
                                     " value(s) given");
        for (int index = 1; index <= count; ++index) {
            const TValue& value = params[static_cast<size_t>(index - 1)];
            Check(value ? sqlite3_bind_text(statement, index, value->data(),
                                            static_cast<int>(value->size()), SQLITE_STATIC)
                        : sqlite3_bind_null(statement, index));
        }
    }

    static TRow Row(sqlite3_stmt* statement) {
        TRow row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
            row.push_back(text ? TValue(std::string(text, size)) : std::nullopt);
        }
        return row;
    }

    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<TTextConnection> OpenSqliteTextConnection(const std::string& file) {
    return std::make_unique<TSqliteTextConnection>(file);
}
