// The HTTP front's workers: every open connection holds one, so the pool starts small and grows
// on demand up to a ceiling instead of making new connections queue behind idle ones.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::services {

class WorkerPool : public httplib::TaskQueue {
public:
    WorkerPool(size_t initialThreads, size_t maxThreads);
    ~WorkerPool() override;

    void enqueue(std::function<void()> task) override;
    // Runs what is queued, then joins every worker.
    void shutdown() override;

    size_t Threads() const;

private:
    void Work();
    void StartWorker();  // with mutex_ held

    const size_t maxThreads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace kv::services
