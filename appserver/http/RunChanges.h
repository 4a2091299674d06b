// TRunChanges: a count of the changes to the job repository's runs, and a wait for the next.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The repository counts every write that changes a run; a reader (the console's event
// streams) sleeps until the count moves, instead of reading the runs again and again.
// Thread-safe.
class TRunChanges {
public:
    void Count();
    uint64_t Current();
    // Returns once the count is beyond seen, the timeout has passed or Close was called;
    // gives the count then.
    uint64_t WaitBeyond(uint64_t seen, std::chrono::milliseconds timeout);
    // Ends every wait, now and later: for a reader that stops.
    void Close();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t count_ = 0;
    bool closed_ = false;
};
