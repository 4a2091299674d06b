// THandlerPool: a fixed number of threads that run the batch server's request handlers.
#include "appserver/http/HandlerPool.h"

THandlerPool::THandlerPool(int threads, std::size_t queueLimit) : queueLimit_(queueLimit) {
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Work(); });
}

THandlerPool::~THandlerPool() {
    {
        // The flag changes under the lock so that a worker between testing its condition and
        // falling asleep cannot miss the wake-up, which would leave join waiting forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

bool THandlerPool::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (tasks_.size() >= queueLimit_)
            return false;
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
    return true;
}

void THandlerPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // After a stop the workers keep taking tasks until the queue is empty, so what Post
            // accepted still runs.
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // The lock is released by now, so a slow task holds up neither Post nor the other workers.
        task();
    }
}
