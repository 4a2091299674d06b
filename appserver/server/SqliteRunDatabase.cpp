// The batch server's database on SQLite: one file of the runs, owned by one server.
#include "appserver/server/RunDatabase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kBusyTimeoutMs = 10000;

class TSqliteRunDatabase : public TRunDatabase {
public:
    explicit TSqliteRunDatabase(const std::string& file) {
        TakeOwnership(file);
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            Close();
            throw std::runtime_error(file + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // A write-ahead log synced at its checkpoints rather than at every commit: a commit
        // survives the end of any process at once, and a crash of the system after its next
        // checkpoint; the runs' states change several times a second on a busy server.
        Exec("PRAGMA journal_mode=WAL", {});
        Exec("PRAGMA synchronous=NORMAL", {});
    }
    ~TSqliteRunDatabase() override { Close(); }

    TEngine Engine() const override { return TEngine::Sqlite; }

    std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, SqliteText(sql).c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement, sqlite3_finalize);
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (params[i])
                sqlite3_bind_text(statement, index, params[i]->data(),
                                  static_cast<int>(params[i]->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
        std::vector<TRow> rows;
        for (;;) {
            const int status = sqlite3_step(statement);
            if (status == SQLITE_DONE)
                return rows;
            if (status != SQLITE_ROW)
                throw std::runtime_error(sqlite3_errmsg(db_));
            TRow& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.push_back(text ? TValue(std::string(text, sqlite3_column_bytes(statement, c)))
                                   : std::nullopt);
            }
        }
    }

private:
    // "$1" becomes "?1": SQLite's numbered parameters.
    static std::string SqliteText(std::string sql) {
        for (char& c : sql)
            if (c == '$')
                c = '?';
        return sql;
    }

    // An exclusive lock on a file beside the database, held while this server lives; the
    // system releases it when the process ends, however it ends.
    void TakeOwnership(const std::string& file) {
        const std::string lockFile = file + "-server.lock";
        lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ < 0)
            throw std::runtime_error(lockFile + ": " + std::strerror(errno));
        if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockFd_);
            throw std::runtime_error("another batch server already uses " + file +
                                     "; on SQLite one server owns the runs");
        }
    }

    void Close() {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        if (lockFd_ >= 0)
            ::close(lockFd_);
        lockFd_ = -1;
    }

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
};

} // namespace

std::unique_ptr<TRunDatabase> OpenSqliteRunDatabase(const std::string& file) {
    return std::make_unique<TSqliteRunDatabase>(file);
}
