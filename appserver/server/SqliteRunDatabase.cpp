// The batch server's database on SQLite: one file of the runs, owned by one server.
#include "appserver/server/RunDatabase.h"

#include "platform/db/SqliteTextConnection.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

// An exclusive lock on a file beside the database, held while this server lives; the system
// releases it when the process ends, however it ends.
class TRunFileLock {
public:
    explicit TRunFileLock(const std::string& file) {
        const std::string lockFile = file + "-server.lock";
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw std::runtime_error(lockFile + ": " + std::system_category().message(errno));
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            throw std::runtime_error("another batch server already uses " + file +
                                     "; on SQLite one server owns the runs");
        }
    }
    ~TRunFileLock() { ::close(fd_); }
    TRunFileLock(const TRunFileLock&) = delete;
    TRunFileLock& operator=(const TRunFileLock&) = delete;

private:
    int fd_;
};

// The connection to the file, made once the lock is held and closed before it goes.
class TSqliteRunDatabase : public TRunDatabase {
public:
    explicit TSqliteRunDatabase(const std::string& file)
        : lock_(file), connection_(OpenSqliteTextConnection(file)) {}

    TEngine Engine() const override { return TEngine::Sqlite; }
    std::vector<TRow> Exec(const std::string& sql, const std::vector<TValue>& params) override {
        return connection_->Exec(sql, params);
    }
    void ExecScript(const std::string& script) override { connection_->ExecScript(script); }

private:
    TRunFileLock lock_;
    std::unique_ptr<TRunDatabase> connection_;
};

} // namespace

std::unique_ptr<TRunDatabase> OpenSqliteRunDatabase(const std::string& file) {
    return std::make_unique<TSqliteRunDatabase>(file);
}
