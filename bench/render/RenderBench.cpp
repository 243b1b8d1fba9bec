// Frames per second and CPU time per frame of the engine demo with 500 coins and 200 barriers,
// window 480 x 800. Time is real time (the rate a player sees); "main_cpu_ms" is the game
// thread's CPU time and "process_cpu_ms" includes the software rasteriser's worker threads.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "content/demo/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DemoFrame(benchmark::State& state) {
    std::string error;
    auto window = kv::Window::Open({}, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    kv::Engine engine(kv::EngineConfig{false, 1});
    kv::InputSystem input;
    kv::Renderer renderer;
    engine.AddSystem(&input);
    engine.AddSystem(&renderer);
    kv::DemoScene::options = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    kv::RegisterDemoScene();
    kv::SceneManager::LoadSceneNow("EngineDemo");
    for (int i = 0; i < 30; ++i) {  // warm-up: uploads, pools, shader compiles
        window->PumpEvents();
        engine.Frame(1.0f / 60.0f);
        window->Present();
    }
    const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        window->PumpEvents();
        engine.Frame(1.0f / 60.0f);
        window->Present();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1000.0 / frames;
    state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1000.0 / frames;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["objects_drawn"] = renderer.stats().objects;
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Args({500, 200})->Args({90, 14})->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
