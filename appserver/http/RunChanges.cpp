// TRunChanges: a count of the changes to the job repository's runs, and a wait for the next.
#include "appserver/http/RunChanges.h"

void TRunChanges::Count() {
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    changed_.notify_all();
}

uint64_t TRunChanges::Current() {
    std::lock_guard lock(mutex_);
    return count_;
}

uint64_t TRunChanges::WaitBeyond(uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return count_ > seen || closed_; });
    return count_;
}

void TRunChanges::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}
