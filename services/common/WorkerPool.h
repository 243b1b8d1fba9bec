// The HTTP front's workers: each complete request holds one while its route runs and its answer is
// written, so the pool starts small and grows on demand up to a ceiling instead of making requests
// queue behind slow ones. Workers beyond the initial ones end after idleExit without work, so a
// burst leaves no threads behind.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::services {

class WorkerPool : public httplib::TaskQueue {
public:
    WorkerPool(size_t initialThreads, size_t maxThreads,
               std::chrono::milliseconds idleExit = std::chrono::seconds(30));
    ~WorkerPool() override;

    void enqueue(std::function<void()> task) override;
    // A task of a client not served yet (a new connection's first request). Newcomers and the
    // others take turns, so a burst of requests on kept-alive connections never queues a new
    // client behind all of it.
    void EnqueueNewcomer(std::function<void()> task);
    // Runs what is queued, then joins every worker.
    void shutdown() override;

    size_t Threads() const;

private:
    void Work();
    void StartWorker();  // with mutex_ held
    void Push(std::deque<std::function<void()>>& queue, std::function<void()> task);

    const size_t initialThreads_, maxThreads_;
    const std::chrono::milliseconds idleExit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::deque<std::function<void()>> newcomers_;
    bool newcomerLast_ = false;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace kv::services
