// The bearer token of the batch server: its stored hash and the check of a presented token.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>

// The slow salted hash of a token (libsodium's password hash string) for [Server] TokenHash.
// Raises std::runtime_error when libsodium cannot start or runs out of memory.
std::string HashToken(const std::string& token);

// A fresh random token of 32 bytes, hex-encoded.
std::string RandomToken();

// Checks presented tokens against the stored hash. The slow hash is verified once per distinct
// presented token at most: a token it accepted is remembered as a fast digest, and later
// requests compare digests in constant time. Wrong tokens each take a full verification, one at
// a time, so that a flood of them cannot occupy every core.
class TTokenCheck {
public:
    explicit TTokenCheck(std::string tokenHash);
    bool Accepts(const std::string& token);

private:
    using TDigest = std::array<unsigned char, 32>;
    static TDigest Digest(const std::string& token);

    const std::string tokenHash_;
    std::mutex mutex_;
    std::optional<TDigest> accepted_;
};
