// THandlerPool: a fixed number of threads that run the batch server's request handlers.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Handlers may block (on the job repository, on a slow hash); they run here, never on the
// threads that read and write the sockets. The queue is bounded: when it is full, Post refuses
// and the caller answers at once.
class THandlerPool {
public:
    THandlerPool(int threads, std::size_t queueLimit);
    // Runs what is queued, then joins the threads.
    ~THandlerPool();
    THandlerPool(const THandlerPool&) = delete;
    THandlerPool& operator=(const THandlerPool&) = delete;

    bool Post(std::function<void()> task);

private:
    void Work();

    const std::size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
