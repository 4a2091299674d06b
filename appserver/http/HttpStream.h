// THttpStream: the bytes of a streamed answer, written by one thread and sent by the server.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

// A producer writes and ends; the server takes what is there and, when nothing is, parks the
// connection until the next write wakes it, so that an idle stream costs no thread and no
// polling. Thread-safe.
class THttpStream {
public:
    void Write(const std::string& bytes);
    void End();
    // Ends the stream for a connection that has gone: nothing is woken any more.
    void Abandon();
    bool Ended();

    // What the server sends next: the bytes written since the last call, or nullopt at the end.
    // When nothing is there, park runs (under the stream's lock, so that no write comes
    // between) and wake is called once, from the next Write or End; the answer is then "".
    std::optional<std::string> Take(const std::function<void()>& park, std::function<void()> wake);

private:
    void WakeLocked();

    std::mutex mutex_;
    std::string pending_;
    bool ended_ = false;
    std::function<void()> wake_;
};
