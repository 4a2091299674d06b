// TSessionStore: random session ids from libsodium, kept by their BLAKE2b digest.
#include "appserver/console/SessionStore.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Written as two hex digits per byte, this gives an id of 64 characters, the length IsOpen demands
// before it looks anything up.
constexpr std::size_t kIdBytes = 32;

} // namespace

// A limit of 0 is raised to 1, since Open would otherwise search an empty map for its oldest entry
// and erase the end iterator.
TSessionStore::TSessionStore(std::chrono::seconds lifetime, std::size_t maxSessions)
    : lifetime_(lifetime), maxSessions_(std::max<std::size_t>(1, maxSessions)) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

TSessionStore::TDigest TSessionStore::Digest(const std::string& id) {
    TDigest digest;
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(id.data()), id.size(), nullptr, 0);
    return digest;
}

// The caller must hold mutex_. An expiry equal to now counts as ended, which matches IsOpen, where
// the expiry must be later than now.
void TSessionStore::DropExpired(TClock::time_point now) {
    std::erase_if(expiries_, [now](const auto& entry) { return entry.second <= now; });
}

std::string TSessionStore::Open(TClock::time_point now) {
    std::array<unsigned char, kIdBytes> bytes;
    randombytes_buf(bytes.data(), bytes.size());
    std::string id(kIdBytes * 2 + 1, '\0');
    sodium_bin2hex(id.data(), id.size(), bytes.data(), bytes.size());
    id.pop_back(); // the terminating zero
    std::lock_guard lock(mutex_);
    // Expired entries go before the count is taken, so a live session is ended only when
    // maxSessions_ live ones remain.
    DropExpired(now);
    if (expiries_.size() >= maxSessions_) {
        // Every session has the same lifetime, so the earliest expiry is the oldest sign-in.
        auto oldest =
            std::min_element(expiries_.begin(), expiries_.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        expiries_.erase(oldest);
    }
    expiries_[Digest(id)] = now + lifetime_;
    return id;
}

bool TSessionStore::IsOpen(const std::string& id, TClock::time_point now) {
    if (id.size() != kIdBytes * 2)
        return false;
    // Hashing touches no shared state, so it stays outside the lock.
    TDigest digest = Digest(id);
    std::lock_guard lock(mutex_);
    auto found = expiries_.find(digest);
    if (found == expiries_.end())
        return false;
    if (found->second > now)
        return true;
    expiries_.erase(found);
    return false;
}

void TSessionStore::Close(const std::string& id) {
    TDigest digest = Digest(id);
    std::lock_guard lock(mutex_);
    expiries_.erase(digest);
}
