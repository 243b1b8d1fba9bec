// The HTTP front's worker pool: it grows so that every task starts at once, and gives the surplus
// threads back when the burst is over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "services/common/WorkerPool.h"

namespace kv::services::test {
namespace {

TEST(WorkerPool, GrowsForABurstThenShrinksBackToItsInitialThreads) {
    WorkerPool pool(2, 64, std::chrono::milliseconds(100));
    EXPECT_EQ(pool.Threads(), 2u);
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    bool release = false;
    for (int i = 0; i < 40; ++i) {
        pool.enqueue([&] {
            std::unique_lock lock(mutex);
            ++running;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            --running;
        });
    }
    {
        // All 40 run at once: none waits behind another.
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return running == 40; })) << running;
        release = true;
        changed.notify_all();
    }
    EXPECT_GE(pool.Threads(), 40u);
    bool shrunk = false;
    for (int i = 0; i < 100 && !shrunk; ++i) {
        shrunk = pool.Threads() == 2;
        if (!shrunk) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shrunk) << pool.Threads();
    // And it still serves.
    std::atomic<bool> ran{false};
    pool.enqueue([&] { ran = true; });
    for (int i = 0; i < 100 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ran);
    pool.shutdown();
}

TEST(WorkerPool, NeverGrowsPastItsCeiling) {
    WorkerPool pool(1, 4, std::chrono::seconds(30));
    std::atomic<int> done{0};
    std::atomic<bool> release{false};
    for (int i = 0; i < 10; ++i)
        pool.enqueue([&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++done;
        });
    EXPECT_EQ(pool.Threads(), 4u);
    release = true;
    pool.shutdown();  // runs what is queued before it returns
    EXPECT_EQ(done, 10);
}

}  // namespace
}  // namespace kv::services::test
