// Frames per second and CPU time per frame of the engine demo with 500 coins and 200 barriers,
// window 480 x 800. Time is real time (the rate a player sees); "main_cpu_ms" is the game
// thread's CPU time and "process_cpu_ms" includes the software rasteriser's worker threads.
#include <benchmark/benchmark.h>

#include "bench/support/DemoRig.h"

namespace {

using kv::bench::CpuSeconds;

void BM_DemoFrame(benchmark::State& state) {
    kv::bench::DemoRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig.ok()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) rig.Frame();  // warm-up: uploads, pools, shader compiles
    const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) rig.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000.0 / frames;
    state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1000.0 / frames;
    state.counters["draw_calls"] = rig.renderer.stats().drawCalls;
    state.counters["objects_drawn"] = rig.renderer.stats().objects;
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Args({500, 200})->Args({90, 14})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
