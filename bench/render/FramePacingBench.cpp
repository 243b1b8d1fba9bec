// Frame pacing of the windowed loop: the mean frame rate and the longest frame that FrameClock
// gives at a 60 Hz target, with a light frame of work (a tenth of the period) in between.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Time.h"
#include "platform/render/FrameClock.h"

namespace {

void BusyFor(std::chrono::microseconds work) {
    const auto end = std::chrono::steady_clock::now() + work;
    while (std::chrono::steady_clock::now() < end) {
    }
}

void BM_PacedFrames(benchmark::State& state) {
    kv::Time::targetFrameRate = 60;
    constexpr int kFrames = 120;
    for (auto _ : state) {
        kv::FrameClock clock;
        float longest = 0.0f;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            BusyFor(std::chrono::microseconds(1600));
            longest = std::max(longest, clock.Tick());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["fps"] = kFrames / seconds;
        state.counters["worst_ms"] = longest * 1000.0f;
    }
}
BENCHMARK(BM_PacedFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
