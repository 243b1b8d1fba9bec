// The HTTP front's worker pool: it grows so that every task starts at once, gives the surplus
// threads back when the burst is over, and lets a newcomer take turns with a burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

TEST(WorkerPool, ANewcomerTakesTurnsWithABurstInsteadOfWaitingItOut) {
    WorkerPool pool(1, 1, std::chrono::seconds(30));
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> release{false};
    pool.enqueue([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int i = 0; i < 10; ++i)
        pool.enqueue([&, i] {
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
    pool.EnqueueNewcomer([&] {
        std::lock_guard lock(mutex);
        order.push_back(-1);
    });
    release = true;
    pool.shutdown();
    ASSERT_EQ(order.size(), 11u);
    // One worker: after the blocking task, the newcomer comes within the next two, not last.
    auto at = std::find(order.begin(), order.end(), -1) - order.begin();
    EXPECT_LE(at, 1) << "the newcomer ran " << at << "th";
    // The others keep their own order.
    order.erase(order.begin() + at);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

}  // namespace
}  // namespace kv::services::test
