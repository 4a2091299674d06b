// TSqliteConnection: the SQLite driver, one database file per database name.
#include "platform/db/SqliteDriver.h"

#include "platform/db/Param.h"
#include "platform/db/RowBuffer.h"
#include "platform/db/ValueText.h"
#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"

#include <sqlite3.h>

namespace {

// How long a statement waits for another connection's write lock before it fails. A batch step
// holds the lock for the whole of its transaction, so runs of several jobs on one database queue
// behind each other's steps, as they would wait for each other's locks on a server; the bound only
// ends a wait for a process that never lets go.
constexpr int kBusyTimeoutMs = 10 * 60 * 1000;

[[noreturn]] void RaiseSqliteError(sqlite3* db, const std::string& context = std::string()) {
    std::string message = Utf8ToAnsi(sqlite3_errmsg(db));
    if (!context.empty())
        message += ": " + Utf8ToAnsi(context);
    throw EDBEngineError(static_cast<uint16_t>(sqlite3_extended_errcode(db)), message);
}

void Check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK)
        RaiseSqliteError(db);
}

// A file name as an SQLite URI that opens an existing file only.
std::string ExistingFileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '.' || c == '-' || c == '_' || c >= 0x80;
        if (plain) {
            uri += static_cast<char>(c);
            continue;
        }
        uri += '%';
        uri += kHex[c >> 4];
        uri += kHex[c & 15];
    }
    return uri + "?mode=rw";
}

std::string QuotedName(const std::string& name) {
    return "\"" + name + "\"";
}

class TSqliteStatement : public TDbStatement {
public:
    TSqliteStatement(AnsiString sourceText, sqlite3* db, sqlite3_stmt* statement,
                     TEngineSql engineSql)
        : TDbStatement(std::move(sourceText)), db_(db), statement_(statement),
          engineSql_(std::move(engineSql)) {
        boundTexts_.resize(static_cast<size_t>(engineSql_.ParamCount));
        int count = sqlite3_column_count(statement_);
        for (int i = 0; i < count; ++i)
            columnNames_.push_back(engineSql_.ColumnName(sqlite3_column_name(statement_, i)));
    }
    ~TSqliteStatement() override { sqlite3_finalize(statement_); }

    void Execute(const TParams& params) override {
        sqlite3_reset(statement_);
        for (int i = 0; i < engineSql_.ParamCount; ++i)
            Bind(i + 1, *params.Items(i));
        Step();
        // The connection's change count is that of its last data change, whatever ran since.
        changes_ = sqlite3_stmt_readonly(statement_) ? 0 : sqlite3_changes64(db_);
    }

    const std::string& EngineText() const override { return engineSql_.Text; }
    const std::vector<AnsiString>& ColumnNames() const override { return columnNames_; }

    bool Fetch(TRowBuffer& row) override {
        if (!pendingRow_)
            return false;
        row.Clear();
        for (size_t i = 0; i < columnNames_.size(); ++i)
            AddColumn(static_cast<int>(i), row);
        Step();
        return true;
    }

    // The statement's error, if any, was raised by Step already.
    void CloseCursor() noexcept override { sqlite3_reset(statement_); }
    int64_t RowsAffected() const override { return changes_; }

private:
    void Step() {
        int rc = sqlite3_step(statement_);
        pendingRow_ = rc == SQLITE_ROW;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            RaiseSqliteError(db_);
    }

    void Bind(int position, const TParam& param) {
        const Variant& value = param.Value();
        if (param.IsNull()) {
            Check(db_, sqlite3_bind_null(statement_, position));
            return;
        }
        switch (param.DataType()) {
        case ftInteger:
            Check(db_, sqlite3_bind_int64(statement_, position, value.AsInt64()));
            return;
        case ftFloat:
            Check(db_, sqlite3_bind_double(statement_, position, value.AsDouble()));
            return;
        case ftDateTime:
        case ftString:
        case ftUnknown:
            break;
        }
        // The statement keeps the text until its next run, so the engine need not copy it.
        std::string& text = boundTexts_[static_cast<size_t>(position - 1)];
        text = ParamText(param);
        Check(db_, sqlite3_bind_text(statement_, position, text.data(),
                                     static_cast<int>(text.size()), SQLITE_STATIC));
    }

    void AddColumn(int column, TRowBuffer& row) const {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            row.AddNull();
            return;
        case SQLITE_INTEGER:
            row.AddInteger(sqlite3_column_int64(statement_, column));
            return;
        case SQLITE_FLOAT:
            row.AddFloat(sqlite3_column_double(statement_, column));
            return;
        default:
            break;
        }
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        int size = sqlite3_column_bytes(statement_, column);
        row.AddUtf8(std::string_view(text, static_cast<size_t>(size)));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_;
    TEngineSql engineSql_;
    std::vector<AnsiString> columnNames_;
    std::vector<std::string> boundTexts_; // the text values bound to the placeholders
    bool pendingRow_ = false;
    int64_t changes_ = 0;
};

} // namespace

TSqliteConnection::TSqliteConnection(const std::string& directory, const AnsiString& databaseName,
                                     bool create, TSqliteMemory memory)
    : directory_(ToNativePath(directory)), databaseName_(AnsiToUtf8(databaseName)),
      dialect_({[this](const std::string& qualifier) { return SchemaFor(qualifier); },
                [this](const std::string& schema, const std::string& table,
                       const std::string& column) { return HasColumn(schema, table, column); }}),
      memory_(memory) {
    if (Trim(databaseName).empty())
        throw EDBEngineError(SQLITE_CANTOPEN, "No database name given for the SQLite database");
    std::string file = IncludeTrailingPathDelimiter(directory_) + databaseName_ + ".db";
    // A connection serves one thread at a time (its database component's), so the engine need
    // not lock it on every call.
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                                 SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string message = Utf8ToAnsi(sqlite3_errstr(rc)) + ": " + Utf8ToAnsi(file);
        sqlite3_close(db_);
        throw EDBEngineError(static_cast<uint16_t>(rc), message);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        Check(db_, sqlite3_busy_timeout(db_, kBusyTimeoutMs));
        UseWal("main");
        SizeMemory("main");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

TSqliteConnection::~TSqliteConnection() {
    // Closing a connection with an open transaction rolls it back; statements are gone by now.
    sqlite3_close(db_);
}

std::unique_ptr<TDbStatement> TSqliteConnection::Prepare(const AnsiString& sql) {
    TEngineSql engineSql = dialect_.Translate(AnsiToUtf8(sql));
    sqlite3_stmt* statement = nullptr;
    int rc =
        sqlite3_prepare_v3(db_, engineSql.Text.c_str(), static_cast<int>(engineSql.Text.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqliteError(db_);
    if (statement == nullptr)
        throw EDBEngineError(SQLITE_MISUSE, "The SQL text holds no statement");
    return std::make_unique<TSqliteStatement>(sql, db_, statement, std::move(engineSql));
}

void TSqliteConnection::StartTransaction() {
    ExecuteDirect("BEGIN IMMEDIATE");
}

void TSqliteConnection::Commit() {
    try {
        ExecuteDirect("COMMIT");
    } catch (const EDBEngineError&) {
        if (!sqlite3_get_autocommit(db_))
            ExecuteDirect("ROLLBACK");
        throw;
    }
}

void TSqliteConnection::Rollback() {
    ExecuteDirect("ROLLBACK");
}

// On SQLITE_FULL, SQLITE_IOERR, SQLITE_NOMEM and a few others the engine may roll the whole
// transaction back; the connection is then in autocommit mode again.
bool TSqliteConnection::HoldsTransaction(const std::exception&) const {
    return sqlite3_get_autocommit(db_) == 0;
}

void TSqliteConnection::ExecuteDirect(std::string_view sql) {
    Check(db_, sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr));
}

std::string TSqliteConnection::SchemaFor(const std::string& qualifier) {
    if (SameText(qualifier, databaseName_, kCodePageUtf8))
        return "main";
    if (attached_.count(UpperCase(qualifier, kCodePageUtf8)) == 0)
        Attach(qualifier);
    return qualifier;
}

void TSqliteConnection::Attach(const std::string& qualifier) {
    std::string file = IncludeTrailingPathDelimiter(directory_) + qualifier + ".db";
    sqlite3_stmt* statement = nullptr;
    std::string sql = "ATTACH DATABASE ?1 AS " + QuotedName(qualifier);
    Check(db_, sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr));
    std::string uri = ExistingFileUri(file);
    sqlite3_bind_text(statement, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        RaiseSqliteError(db_, file);
    attached_.insert(UpperCase(qualifier, kCodePageUtf8));
    UseWal(qualifier);
    SizeMemory(qualifier);
}

void TSqliteConnection::SizeMemory(const std::string& schema) {
    std::string pragma = "PRAGMA " + QuotedName(schema);
    // A negative cache size counts KiB instead of pages.
    ExecuteDirect(pragma + ".cache_size=-" + std::to_string(int64_t{memory_.CacheMB} * 1024));
    ExecuteDirect(pragma + ".mmap_size=" + std::to_string(int64_t{memory_.MapMB} << 20));
}

void TSqliteConnection::UseWal(const std::string& schema) {
    std::string pragma = "PRAGMA " + QuotedName(schema) + ".journal_mode";
    if (JournalMode(pragma) == "wal")
        return;
    // The journal mode cannot change inside a transaction, nor while another connection writes
    // to the file; the file then keeps the mode it has, which serves the same statements with
    // less concurrency, and the next connection that finds the file idle switches it.
    if (!sqlite3_get_autocommit(db_))
        return;
    sqlite3_stmt* statement = nullptr;
    std::string change = pragma + "=WAL";
    Check(db_, sqlite3_prepare_v2(db_, change.c_str(), -1, &statement, nullptr));
    int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && (rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED)
        RaiseSqliteError(db_);
}

std::string TSqliteConnection::JournalMode(const std::string& pragma) {
    sqlite3_stmt* statement = nullptr;
    Check(db_, sqlite3_prepare_v2(db_, pragma.c_str(), -1, &statement, nullptr));
    std::string mode;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        mode = LowerCase(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                         kCodePageUtf8);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        RaiseSqliteError(db_);
    return mode;
}

bool TSqliteConnection::HasColumn(const std::string& schema, const std::string& table,
                                  const std::string& column) {
    std::string key = UpperCase(schema, kCodePageUtf8) + "." + UpperCase(table, kCodePageUtf8);
    auto known = columns_.find(key);
    if (known == columns_.end()) {
        sqlite3_stmt* statement = nullptr;
        const char* sql = schema.empty() ? "SELECT name FROM pragma_table_info(?1)"
                                         : "SELECT name FROM pragma_table_info(?1, ?2)";
        Check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (!schema.empty())
            sqlite3_bind_text(statement, 2, schema.c_str(), -1, SQLITE_TRANSIENT);
        std::set<std::string> names;
        while (sqlite3_step(statement) == SQLITE_ROW)
            names.insert(UpperCase(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                   kCodePageUtf8));
        sqlite3_finalize(statement);
        // A table that does not exist (yet) is asked again next time.
        if (names.empty())
            return false;
        known = columns_.emplace(key, std::move(names)).first;
    }
    return known->second.count(UpperCase(column, kCodePageUtf8)) > 0;
}
