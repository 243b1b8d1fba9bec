#include "services/common/WorkerPool.h"

#include <algorithm>

namespace kv::services {

WorkerPool::WorkerPool(size_t initialThreads, size_t maxThreads) : maxThreads_(std::max<size_t>(1, maxThreads)) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < std::min(initialThreads, maxThreads_); ++i) StartWorker();
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::StartWorker() { threads_.emplace_back([this] { Work(); }); }

void WorkerPool::enqueue(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ < tasks_.size() && threads_.size() < maxThreads_) StartWorker();
    wake_.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
}

size_t WorkerPool::Threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            --idle_;
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace kv::services
