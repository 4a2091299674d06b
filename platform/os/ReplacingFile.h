// TReplacingFile: a file written under a temporary name and put in place only when complete.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// Writes go to a new file beside the target (same directory, a name of its own), created so
// that a symbolic link standing at that name is never followed. Commit puts the file in place of
// the target in one step, replacing whatever stood at the target's name (a symbolic link there
// is replaced, not followed); until then, and whenever a write fails, the target is untouched.
// A file never committed is removed. Failures raise EInOutError with the system's error number.
class TReplacingFile {
public:
    // Creates the temporary file; path is a native (UTF-8) path.
    explicit TReplacingFile(std::string path);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Appends bytes; they reach the file in blocks, and the disk starts writing them while the
    // file grows, so that Commit seldom waits long for its sync. A failure is kept and raised by
    // Commit, so that a long writer need not check every call.
    void Write(std::string_view bytes);
    // Writes what is pending, syncs it and renames it over the target.
    void Commit();

    const std::string& TemporaryPath() const { return temporaryPath_; }

private:
    void Flush();
    void StartWriteback();
    void Discard() noexcept;

    std::string path_;
    std::string temporaryPath_;
    std::string pending_;
    int fd_ = -1;
    int writeError_ = 0;
    off_t written_ = 0;        // bytes written to the file
    off_t writebackStart_ = 0; // where the range not yet handed to the disk begins
};
