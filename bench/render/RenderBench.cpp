// Frames per second and CPU time per frame of the engine demo with 500 coins and 200 barriers,
// window 480 x 800. Time is real time (the rate a player sees); "main_cpu_ms" is the game
// thread's CPU time and "process_cpu_ms" includes the software rasteriser's worker threads.
#include <benchmark/benchmark.h>

#include "bench/support/DemoRig.h"
#include "platform/core/Device.h"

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
    double drawSeconds = 0.0, presentSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = CpuSeconds(CLOCK_MONOTONIC);
        rig.window->PumpEvents();
        rig.engine.Frame(1.0f / 60.0f);
        const double t1 = CpuSeconds(CLOCK_MONOTONIC);
        rig.window->Present();
        drawSeconds += t1 - t0;
        presentSeconds += CpuSeconds(CLOCK_MONOTONIC) - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    // Real time of the frame's update and draw calls, and of the swap (the rasteriser finishes
    // the frame there, and the picture goes to the display).
    state.counters["draw_ms"] = drawSeconds * 1000.0 / frames;
    state.counters["present_ms"] = presentSeconds * 1000.0 / frames;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000.0 / frames;
    state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1000.0 / frames;
    state.counters["draw_calls"] = rig.renderer.stats().drawCalls;
    state.counters["objects_drawn"] = rig.renderer.stats().objects;
    state.counters["triangles"] = rig.renderer.stats().triangles;
}

// How many pixels each pass shades in one frame of the same scene, per pixel of the window: the
// opaque world above 1 is overdraw the depth test did not stop. The queries stall the pipeline,
// so this is a count, not a timing.
void BM_DemoFragments(benchmark::State& state) {
    kv::bench::DemoRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig.ok()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) rig.Frame();
    rig.renderer.CountFragments(true);
    for (auto _ : state) rig.Frame();
    const kv::Renderer::Stats& s = rig.renderer.stats();
    const double pixels = static_cast<double>(kv::Device::ScreenWidth()) * kv::Device::ScreenHeight();
    state.counters["opaque_per_pixel"] = static_cast<double>(s.opaqueFragments) / pixels;
    state.counters["sky_per_pixel"] = static_cast<double>(s.skyFragments) / pixels;
    state.counters["blended_per_pixel"] = static_cast<double>(s.blendedFragments) / pixels;
    state.counters["triangles"] = s.triangles;
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Args({500, 200})->Args({90, 14})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK(BM_DemoFragments)->Args({500, 200})->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
