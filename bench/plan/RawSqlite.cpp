// TRawSqliteConnection: the engine-only connection on the SQLite C API.
#include "bench/plan/RawConnection.h"

#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// How long a statement waits for another connection's write lock (the run that the replay
// follows holds none by then).
constexpr int kBusyTimeoutMs = 10000;

// A statement handle is an index into statements_. Finalize empties a slot but keeps it, so the
// handles given out earlier stay valid.
class TRawSqliteConnection : public TRawConnection {
public:
    TRawSqliteConnection(const std::string& directory, const std::string& databaseName, int cacheMB,
                         int mapMB) {
        std::filesystem::path main = std::filesystem::path(directory) / (databaseName + ".db");
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database.
        // SQLITE_OPEN_NOMUTEX leaves out the connection's lock, so two threads must not use it at
        // the same time.
        if (sqlite3_open_v2(main.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open can still hand back a handle that has to be closed. The message
            // belongs to that handle, so it is copied first.
            std::string message = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error(main.string() + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        SizeMemory("main", cacheMB, mapMB);
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            // The main file is already open, and attaching it again would give it a second schema
            // name. Side files such as COMP01.db-wal have another extension and are passed over.
            if (entry.path().extension() != ".db" || entry.path() == main)
                continue;
            Attach(entry.path());
            SizeMemory(entry.path().stem().string(), cacheMB, mapMB);
        }
    }
    ~TRawSqliteConnection() override {
        // sqlite3_close refuses to close a connection that still has statements, so they go first.
        // Slots emptied by Finalize are null, which sqlite3_finalize ignores.
        for (sqlite3_stmt* statement : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    // A DELETE without WHERE lets SQLite drop the table's pages at once.
    void EmptyTable(const std::string& table) override { Run("DELETE FROM " + table); }

    void Run(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
            return;
        // SQLite allocates the text in error, so it is copied before sqlite3_free releases it.
        std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw std::runtime_error(message + ": " + sql);
    }

    int64_t Number(const std::string& sql) override {
        sqlite3_stmt* statement = PrepareRaw(sql);
        // A query without rows gives 0, and so does a NULL in the column.
        int64_t value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
        sqlite3_finalize(statement);
        return value;
    }

    int Prepare(std::string_view sql) override {
        statements_.push_back(PrepareRaw(sql));
        return static_cast<int>(statements_.size() - 1);
    }

    bool Execute(int handle, const std::vector<TTraceValueView>& values, uint32_t rows) override {
        sqlite3_stmt* statement = statements_[static_cast<size_t>(handle)];
        // SQLite numbers placeholders from 1. Bindings outlive sqlite3_reset, so a placeholder
        // that values does not cover would keep its value from the previous run.
        for (size_t i = 0; i < values.size(); ++i)
            Bind(statement, static_cast<int>(i + 1), values[i]);
        // The layer steps once to run the statement and once more after each row it reads.
        int rc = SQLITE_DONE;
        // With rows = 2 there are up to three steps: the first two each read a row and the third
        // only looks past them. With rows = 0 the single step still runs the statement.
        for (uint32_t step = 0; step <= rows; ++step) {
            rc = sqlite3_step(statement);
            if (rc != SQLITE_ROW)
                break;
            if (step < rows)
                ReadColumns(statement);
        }
        // The reset ends the run and makes the statement ready for new bindings. rc keeps the
        // outcome of the last step: SQLITE_ROW when the result has more rows than were asked for,
        // SQLITE_DONE at its end.
        sqlite3_reset(statement);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    void Finalize(int handle) override {
        // A reference to the slot, so that setting it to null keeps the destructor from finalizing
        // the statement a second time.
        sqlite3_stmt*& statement = statements_[static_cast<size_t>(handle)];
        sqlite3_finalize(statement);
        statement = nullptr;
    }

    // IMMEDIATE takes the write lock at once, so any wait for another writer happens here and not
    // at the first write inside the transaction.
    void Begin() override { Run("BEGIN IMMEDIATE"); }
    void Commit() override { Run("COMMIT"); }
    void Rollback() override { Run("ROLLBACK"); }

private:
    void SizeMemory(const std::string& schema, int cacheMB, int mapMB) {
        std::string pragma = "PRAGMA \"" + schema + "\".";
        // A negative cache_size counts KiB and mmap_size counts bytes: 64 MB become -65536 and
        // 67108864. The sums are done in 64 bits because 2048 MB in bytes no longer fits an int.
        Run(pragma + "cache_size=-" + std::to_string(int64_t{cacheMB} * 1024));
        Run(pragma + "mmap_size=" + std::to_string(int64_t{mapMB} << 20));
    }

    // The file under its name, as the database layer attaches a database that a statement names.
    void Attach(const std::filesystem::path& file) {
        // Bound values need no quoting, whatever characters the path holds. SQLITE_TRANSIENT makes
        // SQLite copy them, which the name needs because stem() returns a temporary.
        sqlite3_stmt* statement = PrepareRaw("ATTACH DATABASE ?1 AS ?2");
        sqlite3_bind_text(statement, 1, file.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, file.stem().c_str(), -1, SQLITE_TRANSIENT);
        int rc = sqlite3_step(statement);
        // Finalized before the result is tested, so that the throw leaves no statement behind.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(file.string() + ": " + sqlite3_errmsg(db_));
    }

    sqlite3_stmt* PrepareRaw(std::string_view sql) {
        sqlite3_stmt* statement = nullptr;
        // The length is passed because a string_view need not end in a zero byte.
        // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and run many
        // times.
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + ": " + std::string(sql));
        return statement;
    }

    static void Bind(sqlite3_stmt* statement, int position, const TTraceValueView& value) {
        switch (value.Kind) {
        case TTraceValue::Null:
            sqlite3_bind_null(statement, position);
            return;
        case TTraceValue::Integer:
            sqlite3_bind_int64(statement, position, value.Integer);
            return;
        case TTraceValue::Float:
            sqlite3_bind_double(statement, position, value.Float);
            return;
        case TTraceValue::Text:
            // The text lives in the mapped trace for the whole replay.
            sqlite3_bind_text(statement, position, value.Text.data(),
                              static_cast<int>(value.Text.size()), SQLITE_STATIC);
            return;
        }
    }

    // Reads every column as its own type, as a caller that keeps the values would.
    void ReadColumns(sqlite3_stmt* statement) {
        int count = sqlite3_column_count(statement);
        for (int column = 0; column < count; ++column) {
            // The type is asked before any value is fetched, since a fetch as another type may
            // convert the column in place.
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                checksum_ += static_cast<double>(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                checksum_ += sqlite3_column_double(statement, column);
                break;
            case SQLITE_NULL:
                break;
            default:
                // Fetched as text first, so that sqlite3_column_bytes gives the length of the
                // UTF-8 form. Blobs take this branch too.
                sqlite3_column_text(statement, column);
                checksum_ += sqlite3_column_bytes(statement, column);
            }
        }
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    double checksum_ = 0;
};

} // namespace

std::unique_ptr<TRawConnection> ConnectRawSqlite(const std::string& directory,
                                                 const std::string& databaseName, int cacheMB,
                                                 int mapMB) {
    return std::make_unique<TRawSqliteConnection>(directory, databaseName, cacheMB, mapMB);
}
