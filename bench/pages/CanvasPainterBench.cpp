// The interface painter's cost. BM_PaintCanvas: a canvas of N widgets (a panel, an icon and a
// label each), painted in a 480 x 800 window: CPU time of one Paint (the GL work it queues is
// finished outside the timing), with the draws and buffer uploads it made. BM_WindowedRun: the
// real game played by the bot in a window, measured over frames of play once warm: heap
// allocations per frame on every thread (the driver's included: malloc itself is counted), the
// painter's draws, quads and CPU time per frame. Both need a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 build/bench/pages/canvas_painter_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/karvolin/Autopilot.h"
#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/support/MallocCounter.h"

namespace {

// Measures painting from two sides. The first benchmark builds a canvas by hand and calls the
// painter directly; the second lets the engine drive the painter through a renderer overlay while
// a bot plays. Both open a hidden window before creating anything that uses GL, and both run
// untimed frames first so one-off work stays out of the figures. The totals they gather are
// divided by the paints or frames made and reported as counters.
constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

void BM_PaintCanvas(benchmark::State& state) {
    const int widgets = static_cast<int>(state.range(0));
    std::string error;
    auto window = kv::Window::Open({.width = 480, .height = 800, .title = "painter", .hidden = true}, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    kv::Debug::SetEcho(false);
    kv::Engine engine;
    kv::GameObject* canvas = kv::GameObject::Create("Canvas");
    canvas->AddComponent<kv::Canvas>();
    for (int i = 0; i < widgets; ++i) {
        // Fills a grid of 4 columns by 14 rows: widget 5 gets x = 40 + 1 * 110 = 150 and y = 40 +
        // 1 * 55 = 95. Widget 56 would wrap back onto widget 0, so larger counts overlap.
        const float x = 40.0f + (i % 4) * 110.0f, y = 40.0f + (i / 4 % 14) * 55.0f;
        kv::GameObject* panel = kv::GameObject::Create("Panel", canvas->transform());
        panel->AddComponent<kv::RectTransform>()->Place({0, 0}, {x + 50, y}, {100, 48});
        auto* back = panel->AddComponent<kv::Image>();
        back->sprite = kv::ShapeSprites::RoundedPanel(8);
        back->type = kv::Image::Type::Sliced;
        back->color = kv::Rgba(40, 60, 90);
        kv::GameObject* icon = kv::GameObject::Create("Icon", panel->transform());
        icon->AddComponent<kv::RectTransform>()->Place({0, 0.5f}, {14, 0}, {20, 20});
        icon->AddComponent<kv::Image>()->sprite = kv::ShapeSprites::IconSprite(kv::ShapeSprites::Icon::Play);
        kv::GameObject* label = kv::GameObject::Create("Label", panel->transform());
        label->AddComponent<kv::RectTransform>()->Place({0.5f, 0.5f}, {10, 0}, {70, 40});
        auto* text = label->AddComponent<kv::Text>();
        // The number makes each label's string different, so no label repeats another's text.
        text->text = "Item " + std::to_string(i);
        text->fontSize = 18;
    }
    kv::CanvasPainter painter;
    if (!painter.ok()) {
        state.SkipWithError(painter.error().c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) painter.Paint(480, 800);  // labels made and uploaded
    // Drains the GL work queued by the warm-up paints, so the first measured Paint does not wait
    // behind it.
    glFinish();
    double draws = 0, uploads = 0, quads = 0, allocations = 0;
    for (auto _ : state) {
        const uint64_t before = kv::test::MallocCounter::AllThreads();
        painter.Paint(480, 800);
        // The difference is taken before the timer pauses and glFinish runs, so allocations made
        // by those two are not charged to Paint.
        allocations += static_cast<double>(kv::test::MallocCounter::AllThreads() - before);
        state.PauseTiming();
        glFinish();
        // Stats are read once per Paint and summed here, then divided by the iteration count after
        // the loop.
        draws += painter.stats().draws;
        uploads += painter.stats().bufferUploads;
        quads += painter.stats().quads;
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["quads"] = quads / n;
    state.counters["draws"] = draws / n;
    state.counters["uploads"] = uploads / n;
    state.counters["allocs"] = allocations / n;
    // The draw list alone (the widgets' walk and quads, no GL), for how much of a Paint is GL work.
    kv::DrawList list;
    const Clock::time_point begin = Clock::now();
    constexpr int kBuilds = 200;
    // The widgets must still exist here, since the list is built from the live canvas; DestroyAll
    // comes only afterwards. The mean covers all 200 builds, so 3 ms in total reports as 15 us.
    for (int i = 0; i < kBuilds; ++i) kv::Canvas::BuildDrawList(list);
    state.counters["list_us"] = std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / kBuilds;
    engine.DestroyAll();
}
BENCHMARK(BM_PaintCanvas)->Arg(8)->Arg(32)->Arg(56)->Unit(benchmark::kMicrosecond);

void BM_WindowedRun(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string error;
    // With vsync on, Present could wait for the display's refresh and stretch every frame.
    auto window = kv::Window::Open({.width = 480, .height = 800, .title = "painter", .hidden = true, .vsync = false}, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    kv::Debug::SetEcho(false);
    // The process id keeps benchmarks running at the same time in separate folders; a leftover
    // folder with the same name is removed before use.
    const fs::path dir = fs::temp_directory_path() / ("karvolin-painter-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Held by pointer, like the systems and the renderer, so that the end of the function can
    // release them in a chosen order.
    auto engine = std::make_unique<kv::Engine>(kv::EngineConfig{false, 3});
    auto systems = std::make_unique<kv::GameSystems>(*engine, nullptr);
    // The checks short-circuit, so the first step that fails stops the rest and its message is the
    // one reported. Services and relay are set to this machine's own loopback address, not a
    // remote host.
    if (!kv::StartupLoad::OpenDataFolder(dir.string(), &error) || !kv::GameSettings::SetServicesAddress("http://127.0.0.1:9", &error) ||
        !kv::GameSettings::SetRelay("127.0.0.1:9", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    kv::Modules::ResetToDefaults();
    kv::LocalNotifications::Configure(dir, {});
    kv::SceneManager::Clear();
    kv::RegisterGameScenes();
    kv::SceneManager::LoadSceneNow("MainMenu");
    auto renderer = std::make_unique<kv::Renderer>();
    kv::CanvasPainter painter;
    double paintSeconds = 0.0;
    uint64_t paintAllocations = 0;  // while the painter ran (other threads' too, if any allocated then)
    double listSeconds = 0.0;
    uint64_t listAllocations = 0;  // of those, while the widgets made the frame's draw list
    kv::DrawList list;
    // Runs inside engine->Frame and captures this function's locals by reference, so the renderer
    // must not draw after they are gone. Building and painting are called separately to split the
    // cost: list figures are part of the paint figures. With the list ready at 40 us and the end
    // at 100 us, paint gains 100 and list 40.
    renderer->AddOverlay([&](int w, int h) {
        const uint64_t before = kv::test::MallocCounter::AllThreads();
        const Clock::time_point begin = Clock::now();
        kv::Canvas::BuildDrawList(list);
        const uint64_t listed = kv::test::MallocCounter::AllThreads();
        const Clock::time_point built = Clock::now();
        painter.PaintList(list, w, h, kv::Canvas::ScaleFactor(w, h));
        const Clock::time_point end = Clock::now();
        paintSeconds += std::chrono::duration<double>(end - begin).count();
        listSeconds += std::chrono::duration<double>(built - begin).count();
        paintAllocations += kv::test::MallocCounter::AllThreads() - before;
        listAllocations += listed - before;
    });
    engine->AddSystem(renderer.get());
    kv::Autopilot bot;
    engine->AddSystem(&bot);
    const auto frame = [&] {
        window->PumpEvents();
        // The step is fixed whatever the real frame took, so 60 frames are always one second of
        // game time.
        engine->Frame(kFrame);
        window->Present();
    };
    // Waits for play to begin, for at most 2100 frames or 35 seconds of game time. If it never
    // does, the measured loop below plays no frames.
    for (int i = 0; i < 35 * 60 && kv::Modules::statusGame != kv::StatusGame::play; ++i) frame();
    for (int i = 0; i < 5 * 60; ++i) frame();  // the run's first seconds fill pools
    double allocations = 0, draws = 0, quads = 0, uploads = 0, frames = 0;
    for (auto _ : state) {
        // The overlay has been adding to these totals since the first warm-up frame, so they are
        // cleared before measuring.
        paintSeconds = 0.0;
        paintAllocations = 0;
        listSeconds = 0.0;
        listAllocations = 0;
        int played = 0;
        const uint64_t before = kv::test::MallocCounter::AllThreads();
        double d = 0, q = 0, u = 0, l = 0;
        // Up to 600 frames, or 10 seconds of game time, ending early if the run stops. Averages
        // use the frames really played: a run ending after 450 is divided by 450.
        for (int i = 0; i < 600 && kv::Modules::statusGame == kv::StatusGame::play; ++i, ++played) {
            frame();
            d += painter.stats().draws;
            q += painter.stats().quads;
            u += painter.stats().bufferUploads;
            l += painter.stats().labelUploads;
        }
        state.counters["label_uploads"] = played ? l / played : 0.0;
        allocations += static_cast<double>(kv::test::MallocCounter::AllThreads() - before);
        draws += d, quads += q, uploads += u, frames += played;
        // Seconds become microseconds per frame: 0.09 s over 600 frames gives 150. The test on
        // played avoids dividing by zero.
        state.counters["paint_us"] = played ? paintSeconds * 1e6 / played : 0.0;
        state.counters["paint_allocs"] = played ? static_cast<double>(paintAllocations) / played : 0.0;
        state.counters["list_us"] = played ? listSeconds * 1e6 / played : 0.0;
        state.counters["list_allocs"] = played ? static_cast<double>(listAllocations) / played : 0.0;
    }
    if (frames > 0) {
        state.counters["frames"] = frames;
        state.counters["allocs_per_frame"] = allocations / frames;
        state.counters["draws"] = draws / frames;
        state.counters["quads"] = quads / frames;
        state.counters["uploads"] = uploads / frames;
    } else {
        state.SkipWithError("the bot's run never started");
    }
    // The engine was given plain pointers to the bot and the renderer, so both are taken out
    // before either is destroyed. The window, declared first, outlives the painter and renderer
    // that use its GL context.
    engine->RemoveSystem(&bot);
    engine->RemoveSystem(renderer.get());
    engine->DestroyAll();
    kv::SceneManager::Clear();
    systems.reset();
    renderer.reset();
    engine.reset();
    // Module state is static and would otherwise carry over to whatever runs next in this process.
    kv::Modules::ResetToDefaults();
    fs::remove_all(dir);
}
// One iteration already averages hundreds of frames, and the paint and list counters are
// overwritten, not summed, on each pass.
BENCHMARK(BM_WindowedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
