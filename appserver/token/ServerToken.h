// The bearer token of the batch server: its stored hash and the check of a presented token.
#pragma once

#include "appserver/token/FailedAttempts.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>

// The slow salted hash of a token (libsodium's password hash string) for [Server] TokenHash.
// Raises std::runtime_error when libsodium cannot start or runs out of memory.
std::string HashToken(const std::string& token);

// A fresh random token of 32 bytes, hex-encoded.
std::string RandomToken();

// What a check of a presented token found. Limited: not checked, since the address presented
// too many wrong tokens or too many checks run already; RetryAfter says when to come back.
struct TTokenVerdict {
    enum class TKind { Accepted, Refused, Limited };
    TKind Kind = TKind::Refused;
    int RetryAfter = 0;
    bool Accepted() const { return Kind == TKind::Accepted; }
};

// Checks presented tokens against the stored hash. A token the slow hash accepted is
// remembered as a fast digest, which later requests compare in constant time, under a lock
// that no slow hash ever holds. Wrong tokens are counted per client address (TFailedAttempts),
// at most kSlowChecks slow hashes run at once and at most kSlowCheckers requests run or wait
// for one (the others get Limited at once), so that a flood of wrong tokens costs a few
// cores and a few handler threads at most and never delays a request with the right token.
class TTokenCheck {
public:
    static constexpr int kSlowChecks = 2;
    static constexpr int kSlowCheckers = 4;

    // Raises std::runtime_error when tokenHash is not a hash that `vantrel token` prints.
    explicit TTokenCheck(const std::string& tokenHash);
    TTokenVerdict Check(const std::string& token, const std::string& clientAddress);

private:
    using TDigest = std::array<unsigned char, 32>;
    static TDigest Digest(const std::string& token);
    bool IsAccepted(const TDigest& presented);

    std::array<char, 128> tokenHash_{}; // as libsodium reads it: a full buffer
    std::mutex mutex_;                  // guards accepted_ alone
    std::optional<TDigest> accepted_;
    std::atomic<int> slowCheckers_ = 0;
    std::counting_semaphore<kSlowChecks> slowChecks_{kSlowChecks};
    TFailedAttempts failures_;
};
