// TRunLogStore: the server's own copies of its runs' log pages, one file per run.
#include "appserver/server/RunLogStore.h"

#include "appserver/server/FileDescriptor.h"
#include "appserver/server/RunQueue.h"
#include "lib/ProgressReport.h"
#include "platform/os/Files.h"
#include "platform/os/ReplacingFile.h"
#include "platform/rtl/SysErrorMessage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// A page larger than this is not copied: a job's log is text of a few megabytes at most.
constexpr off_t kMaxPageBytes = off_t(256) << 20;

// Builds the exception without throwing it; the text names the page, since TRunQueue::KeepLogPage
// only reports the message and goes on.
std::runtime_error Refusal(const std::string& path, const std::string& why) {
    return std::runtime_error("the log page " + path + " is not kept: " + why);
}

// Takes the result of an open unchecked: a negative descriptor ends in a refusal here, so callers
// need no test of their own.
struct stat StatusOf(const TFd& fd, const std::string& path) {
    struct stat status {};
    if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0)
        throw Refusal(path, SysErrorMessage(errno));
    return status;
}

// Inode numbers repeat across file systems, so the device must match as well. Two spellings of one
// directory compare equal this way.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The page's bytes, read through a descriptor opened in the log directory without following a
// symbolic link, and without blocking on a named pipe planted at the page's name.
std::string ReadPage(const TFd& logDirectory, const std::string& name, const std::string& path,
                     const std::string& reportedFile) {
    TFd page(openat(logDirectory.Get(), name.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // With O_NOFOLLOW a symbolic link as the last component fails with ELOOP; other failures are
    // left to StatusOf.
    if (page.Get() < 0 && errno == ELOOP)
        throw Refusal(path, "it is a symbolic link");
    const struct stat status = StatusOf(page, path);
    if (!S_ISREG(status.st_mode))
        throw Refusal(path, "it is not a regular file");
    if (status.st_nlink != 1)
        throw Refusal(path, "it has other names (hard links)");
    // Checked on the open descriptor, so the file compared is the one read below, even if the next
    // run replaces the name meanwhile.
    if (FileIdentity(status.st_dev, status.st_ino) != reportedFile)
        throw Refusal(path, "another file took its name after the job named it");
    // Tested before the buffer is allocated; a page of exactly 256 MiB still passes.
    if (status.st_size > kMaxPageBytes)
        throw Refusal(path, "it is larger than " + std::to_string(kMaxPageBytes >> 20) + " MiB");
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    // One read may give fewer bytes than asked for, so each continues at done. Bytes added to the
    // page after fstat are not read.
    while (done < bytes.size()) {
        const ssize_t got = ::read(page.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Refusal(path, SysErrorMessage(errno));
        // The page became shorter after fstat; the resize below drops the unread zero bytes.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

TRunLogStore::TRunLogStore(std::string directory, std::string logDirectory)
    : directory_(std::move(directory)), logDirectory_(std::move(logDirectory)) {}

// Run 42 is kept as "42.htm"; Keep and Read must agree on this name.
std::string TRunLogStore::PathOf(int64_t id) const {
    return IncludeTrailingPathDelimiter(directory_) + std::to_string(id) + ".htm";
}

std::string TRunLogStore::Keep(int64_t id, const std::string& reportedPath,
                               const std::string& reportedFile) const {
    const std::filesystem::path path(reportedPath);
    std::string name = path.filename().string();
    // A path ending in a slash has an empty file name and is refused here.
    if (!IsBareFileName(name))
        throw Refusal(reportedPath, "it names no file");
    const TFd logDirectory(::open(logDirectory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const TFd reportedDirectory(
        ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The parent directory is compared by identity, not by text. ReadPage then opens the bare name
    // relative to logDirectory, so the reported path is not resolved a second time.
    if (!SameFile(StatusOf(logDirectory, logDirectory_), StatusOf(reportedDirectory, reportedPath)))
        throw Refusal(reportedPath, "it is not in the log directory " + logDirectory_);
    const std::string page = ReadPage(logDirectory, name, reportedPath, reportedFile);
    if (!ForceDirectories(directory_))
        throw std::runtime_error("cannot make " + directory_ + ": " + SysErrorMessage(errno));
    // Begun only once the page has been accepted and read, so a refusal leaves an earlier copy of
    // this run as it was.
    TReplacingFile copy(PathOf(id));
    copy.Write(page);
    copy.Commit();
    // The page's name in the log directory, not that of the copy; it becomes the outcome's
    // LogFile.
    return name;
}

std::string TRunLogStore::Read(int64_t id) const {
    return ReadFileBytes(PathOf(id));
}
