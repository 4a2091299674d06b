// THttpStream: the bytes of a streamed answer, written by one thread and sent by the server.
#include "appserver/http/HttpStream.h"

#include <utility>

void THttpStream::Write(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (ended_)
        return;
    pending_ += bytes;
    WakeLocked();
}

void THttpStream::End() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    WakeLocked();
}

void THttpStream::Abandon() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    wake_ = nullptr;
}

bool THttpStream::Ended() {
    std::lock_guard lock(mutex_);
    return ended_;
}

std::optional<std::string> THttpStream::Take(const std::function<void()>& park,
                                             std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    if (!pending_.empty())
        return std::exchange(pending_, std::string());
    if (ended_)
        return std::nullopt;
    park();
    wake_ = std::move(wake);
    return std::string();
}

void THttpStream::WakeLocked() {
    if (wake_)
        std::exchange(wake_, nullptr)();
}
