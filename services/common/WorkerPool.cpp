/*
 * Runs queued tasks on a set of threads that grows under load and shrinks when idle. Both enqueue
 * calls go through Push, which may add a worker; each worker loops in Work, taking a task under
 * the lock and running it outside. One mutex guards the queues, the thread list, the idle count
 * and the stop flag.
 */
#include "services/common/WorkerPool.h"

#include <algorithm>

namespace kv::services {

WorkerPool::WorkerPool(size_t initialThreads, size_t maxThreads, std::chrono::milliseconds idleExit)
    : initialThreads_(initialThreads), maxThreads_(std::max<size_t>(1, maxThreads)), idleExit_(idleExit) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < std::min(initialThreads, maxThreads_); ++i) StartWorker();
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::StartWorker() { threads_.emplace_back([this] { Work(); }); }

void WorkerPool::enqueue(std::function<void()> task) { Push(tasks_, std::move(task)); }

void WorkerPool::EnqueueNewcomer(std::function<void()> task) { Push(newcomers_, std::move(task)); }

void WorkerPool::Push(std::deque<std::function<void()>>& queue, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue.push_back(std::move(task));
    // Compares waiting tasks with idle workers, because a worker that was notified but has not
    // woken yet still counts as idle. With 2 idle and 3 queued, a third worker is started, up to
    // the ceiling.
    if (idle_ < tasks_.size() + newcomers_.size() && threads_.size() < maxThreads_) StartWorker();
    wake_.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Taken out under the lock and joined outside it, since workers need the mutex to drain
        // the queues and leave. A second call finds an empty list and returns.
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
            bool woken = wake_.wait_for(lock, idleExit_,
                                        [this] { return stopping_ || !tasks_.empty() || !newcomers_.empty(); });
            --idle_;
            if (!woken && !stopping_ && threads_.size() > initialThreads_) {
                // Surplus after a burst: this worker leaves; nothing of the pool is touched after
                // the unlock, so the pool may be destroyed while the thread finishes.
                auto self = std::find_if(threads_.begin(), threads_.end(),
                                         [](const std::thread& t) { return t.get_id() == std::this_thread::get_id(); });
                if (self != threads_.end()) {
                    self->detach();
                    threads_.erase(self);
                    lock.unlock();
                    return;
                }
            }
            // Stopping ends a worker only once both queues are empty, so queued tasks still run.
            if (tasks_.empty() && newcomers_.empty()) {
                if (stopping_) return;
                continue;
            }
            // The two queues take turns, so a burst in one never makes the other wait it out.
            bool newcomer = !newcomers_.empty() && (tasks_.empty() || !newcomerLast_);
            auto& queue = newcomer ? newcomers_ : tasks_;
            newcomerLast_ = newcomer;
            task = std::move(queue.front());
            queue.pop_front();
        }
        // Run without the lock, so a slow task holds up neither Push nor the other workers.
        task();
    }
}

}  // namespace kv::services
