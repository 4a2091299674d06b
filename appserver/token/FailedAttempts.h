// TFailedAttempts: wrong tokens counted per client address, and how long one must wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

// Each address may present kAllowed wrong tokens in a window of kWindow; beyond that its
// attempts are refused without a check until the window has passed. Thread-safe.
class TFailedAttempts {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr int kAllowed = 10;
    static constexpr std::chrono::seconds kWindow{60};

    void Record(const std::string& address, TClock::time_point now = TClock::now());
    // Seconds the address must wait before its next attempt is checked; 0 when it need not.
    int RetryAfter(const std::string& address, TClock::time_point now = TClock::now());

private:
    struct TWindow {
        TClock::time_point Start;
        int Failures = 0;
    };
    static constexpr std::size_t kMaxAddresses = 10000;
    void DropPast(TClock::time_point now);

    std::mutex mutex_;
    std::map<std::string, TWindow> windows_;
};
