// TFd: a file descriptor that its owner closes.
#pragma once

#include <unistd.h>
#include <utility>

// Owns one descriptor and closes it on destruction or replacement; -1 means none. Moving passes
// ownership on, so one object closes it.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : fd_(fd) {}
    TFd(TFd&& other) noexcept : fd_(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept {
        // Release runs before Reset, so assigning an object to itself keeps its descriptor open.
        Reset(other.Release());
        return *this;
    }
    ~TFd() { Reset(-1); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};
