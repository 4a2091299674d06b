// The bearer token of the batch server: its stored hash and the check of a presented token.
#include "appserver/token/ServerToken.h"

#include <sodium.h>

#include <stdexcept>

namespace {

// Makes tokens and their slow hashes, and checks presented tokens against one stored hash. Check
// goes from the cheapest test to the dearest: the remembered digest, the address's failures, then
// the slow hash behind a limit. Each way in starts libsodium first, the checker in its
// constructor.
void StartSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

} // namespace

std::string HashToken(const std::string& token) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    // The resulting string carries its own random salt and limits, so hashing one token twice
    // gives two different strings that both verify.
    if (crypto_pwhash_str(hash, token.data(), token.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the token");
    return hash;
}

std::string RandomToken() {
    StartSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // Two digits per byte and the closing zero: 32 bytes need 65 characters.
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Ties the literal buffer size in the header to libsodium's constant.
static_assert(crypto_pwhash_STRBYTES == 128);

TTokenCheck::TTokenCheck(const std::string& tokenHash) {
    StartSodium();
    // Copied only when shorter than the buffer, which keeps at least one closing zero; a longer
    // text is refused below.
    if (tokenHash.size() < tokenHash_.size())
        tokenHash.copy(tokenHash_.data(), tokenHash.size());
    if (!tokenHash.starts_with(crypto_pwhash_STRPREFIX) || tokenHash.size() >= tokenHash_.size() ||
        crypto_pwhash_str_needs_rehash(tokenHash_.data(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
        throw std::runtime_error("[Server] TokenHash is not a token hash; make one with "
                                 "`vantrel token`");
}

TTokenCheck::TDigest TTokenCheck::Digest(const std::string& token) {
    TDigest digest;
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    return digest;
}

bool TTokenCheck::IsAccepted(const TDigest& presented) {
    std::lock_guard lock(mutex_);
    return accepted_ && sodium_memcmp(accepted_->data(), presented.data(), presented.size()) == 0;
}

TTokenVerdict TTokenCheck::Check(const std::string& token, const std::string& clientAddress) {
    using TKind = TTokenVerdict::TKind;
    const TDigest presented = Digest(token);
    // Comes before the failure count, so the remembered token passes even from an address that is
    // being limited.
    if (IsAccepted(presented))
        return {TKind::Accepted};
    if (const int wait = failures_.RetryAfter(clientAddress); wait > 0)
        return {TKind::Limited, wait};
    // Counting before comparing keeps two threads from taking the same last place: a fifth request
    // sees 5, takes itself off again and is told to wait 1 second.
    if (++slowCheckers_ > kSlowCheckers) {
        --slowCheckers_;
        return {TKind::Limited, 1};
    }
    slowChecks_.acquire();
    const bool verified =
        crypto_pwhash_str_verify(tokenHash_.data(), token.data(), token.size()) == 0;
    slowChecks_.release();
    --slowCheckers_;
    if (!verified) {
        failures_.Record(clientAddress);
        return {TKind::Refused};
    }
    std::lock_guard lock(mutex_);
    accepted_ = presented;
    return {TKind::Accepted};
}
