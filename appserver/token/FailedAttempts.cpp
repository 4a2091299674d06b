// TFailedAttempts: wrong tokens counted per client address, and how long one must wait.
#include "appserver/token/FailedAttempts.h"

// Counts failures per address in a window that starts at the first failure and is not extended by
// later ones. Record starts a new window once the old one has passed, while RetryAfter only reads.
// DropPast takes no lock itself, so its caller must hold mutex_.
void TFailedAttempts::Record(const std::string& address, TClock::time_point now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= kMaxAddresses)
        DropPast(now);
    TWindow& window = windows_[address];
    if (window.Failures == 0 || now - window.Start >= kWindow)
        window = {now, 0};
    ++window.Failures;
}

int TFailedAttempts::RetryAfter(const std::string& address, TClock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto found = windows_.find(address);
    if (found == windows_.end() || found->second.Failures < kAllowed)
        return 0;
    const auto left = found->second.Start + kWindow - now;
    if (left <= TClock::duration::zero())
        return 0;
    // Rounded up: 0.2 seconds left gives 1, since 0 would mean no wait.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

void TFailedAttempts::DropPast(TClock::time_point now) {
    for (auto it = windows_.begin(); it != windows_.end();)
        it = now - it->second.Start >= kWindow ? windows_.erase(it) : std::next(it);
}
