// Main-thread cost of recording the window (read-back a frame late, copy, hand-over to the encoder)
// and whether the encoder keeps up: the engine demo paced at 60 Hz for 20 s, once without and once
// with a 30 fps recording. "main_cpu_ms" is the main thread's CPU time per frame, so the difference
// of the two runs is what recording costs the game; "recorder_ms" is the recorder's own share
// measured inside it; "dropped" counts frames the encoder could not take in time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "bench/support/DemoRig.h"
#include "platform/core/Time.h"
#include "platform/render/FrameClock.h"
#include "platform/video/GameplayRecorder.h"

namespace {

using kv::bench::CpuSeconds;

void BM_RecordDemo(benchmark::State& state) {
    kv::bench::DemoRig rig(90, 14);
    if (!rig.ok()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("karvolin-recording-bench-" + std::to_string(::getpid()));
    kv::GameplayRecorder::Attach(rig.renderer, {folder, 30, true});
    constexpr int kFrames = 1200;
    for (auto _ : state) {
        const bool record = state.range(0) != 0;
        if (record && !kv::GameplayRecorder::Start()) {
            state.SkipWithError("the recorder did not start");
            break;
        }
        kv::Time::targetFrameRate = 60;
        kv::FrameClock clock;
        double total = 0.0, worst = 0.0;
        const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        for (int i = 0; i < kFrames; ++i) {
            rig.Frame();
            const double cost = kv::GameplayRecorder::LastFrameCostMs();
            total += cost;
            worst = std::max(worst, cost);
            clock.Tick();
        }
        state.counters["main_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1000.0 / kFrames;
        if (!record) continue;
        kv::GameplayRecorder::Stop();
        const auto counts = kv::GameplayRecorder::FrameCounts();
        state.counters["recorder_ms"] = total / kFrames;
        state.counters["recorder_worst_ms"] = worst;
        state.counters["submitted"] = static_cast<double>(counts.submitted);
        state.counters["encoded"] = static_cast<double>(counts.encoded);
        state.counters["dropped"] = static_cast<double>(counts.dropped);
    }
    kv::GameplayRecorder::Detach();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_RecordDemo)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
