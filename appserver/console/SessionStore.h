// TSessionStore: the console's signed-in sessions, each a random id that only the server holds.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// A session lives from sign-in until sign-out or until its lifetime has passed, whichever comes
// first; it is held in memory, so a restarted server asks everybody to sign in again. Sessions
// are found by a digest of their id: a lookup compares digests, never the id itself, so that
// its timing tells nothing about the ids held. Thread-safe.
class TSessionStore {
public:
    using TClock = std::chrono::system_clock;

    // At most maxSessions live at once; a sign-in beyond that ends the oldest session.
    explicit TSessionStore(std::chrono::seconds lifetime, std::size_t maxSessions = 1000);

    // A new session; returns its id (64 hex digits from 32 random bytes).
    std::string Open(TClock::time_point now = TClock::now());
    // True while the id names a session that has not ended.
    bool IsOpen(const std::string& id, TClock::time_point now = TClock::now());
    // Ends the session; an unknown id is ignored.
    void Close(const std::string& id);

    std::chrono::seconds Lifetime() const { return lifetime_; }

private:
    using TDigest = std::array<unsigned char, 32>;
    static TDigest Digest(const std::string& id);
    void DropExpired(TClock::time_point now);

    const std::chrono::seconds lifetime_;
    const std::size_t maxSessions_;
    std::mutex mutex_;
    std::map<TDigest, TClock::time_point> expiries_; // by digest of the id
};
