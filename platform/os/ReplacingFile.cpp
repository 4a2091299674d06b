// TReplacingFile: a file written under a temporary name and put in place only when complete.
#include "platform/os/ReplacingFile.h"

#include "platform/os/Files.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 1 << 16;
// Written bytes are handed to the disk in ranges of this size while the file grows, so that the
// sync of the commit finds little left to write.
constexpr off_t kWritebackRange = 1 << 20;
constexpr int kNameAttempts = 100;

[[noreturn]] void RaiseFileError(const std::string& action, const std::string& path, int error) {
    throw EInOutError(action + " \"" + path + "\": " + SysErrorMessage(error), error);
}

// ".<name>.<random>.tmp" in the target's directory: hidden from listings of the pages.
std::string TemporaryName(const std::string& path, std::mt19937_64& random) {
    char suffix[32];
    // The buffer holds the longest text.
    (void)std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                        static_cast<unsigned long long>(random()));
    return ExtractFilePath(path) + "." + ExtractFileName(path) + suffix;
}

int OpenNew(const std::string& path) {
    // O_EXCL: the name must not exist, not even as a symbolic link; O_NOFOLLOW says the same
    // for systems that would otherwise resolve one.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

TReplacingFile::TReplacingFile(std::string path) : path_(std::move(path)) {
    std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(getpid()));
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        temporaryPath_ = TemporaryName(path_, random);
        fd_ = OpenNew(temporaryPath_);
        if (fd_ < 0 && errno != EEXIST)
            RaiseFileError("Cannot create file", temporaryPath_, errno);
    }
    if (fd_ < 0)
        RaiseFileError("Cannot create file", temporaryPath_, EEXIST);
    pending_.reserve(kBlockSize);
}

TReplacingFile::~TReplacingFile() {
    Discard();
}

void TReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0 || writeError_ != 0)
        return;
    pending_.append(bytes);
    if (pending_.size() >= kBlockSize)
        Flush();
}

void TReplacingFile::Flush() {
    std::string_view rest = pending_;
    while (!rest.empty() && writeError_ == 0) {
        ssize_t written = write(fd_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            writeError_ = written < 0 ? errno : EIO;
        } else {
            rest.remove_prefix(static_cast<size_t>(written));
            written_ += written;
        }
    }
    pending_.clear();
    StartWriteback();
}

// Starts (without waiting for) the writing of the range written since the last call, once it has
// grown to kWritebackRange. A file system that cannot do this only leaves the work to the sync.
void TReplacingFile::StartWriteback() {
    const off_t length = written_ - writebackStart_;
    if (writeError_ != 0 || length < kWritebackRange)
        return;
    if (sync_file_range(fd_, writebackStart_, length, SYNC_FILE_RANGE_WRITE) != 0 &&
        errno != EINVAL && errno != ESPIPE && errno != ENOSYS)
        writeError_ = errno;
    writebackStart_ = written_;
}

void TReplacingFile::Commit() {
    if (fd_ < 0)
        RaiseFileError("Cannot write file", path_, EBADF);
    Flush();
    if (writeError_ == 0 && fsync(fd_) != 0)
        writeError_ = errno;
    if (close(fd_) != 0 && writeError_ == 0)
        writeError_ = errno;
    fd_ = -1;
    if (writeError_ == 0 && std::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        writeError_ = errno;
    if (writeError_ != 0) {
        const int error = writeError_;
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
        RaiseFileError("Cannot write file", path_, error);
    }
    temporaryPath_.clear();
}

void TReplacingFile::Discard() noexcept {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporaryPath_.empty())
        unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}
