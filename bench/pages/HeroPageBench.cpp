// The hero page's list building in the real main game scene: the page opens on the hero tab, its
// seven entries appear one per physics step, then the board tab builds its ten. Reported per
// opening: the worst and the mean frame (wall time of one engine frame, the tab click included in
// the frame that follows it) while a list is being built. Argument 0 runs headless (game thread
// only), 1 in a 480 x 800 window with the renderer (skipped without a display). For comparison,
// "shown_*" are the frames of the same page standing with both lists built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "content/heroes/HeroCatalog.h"
#include "content/scenes/MainGameScene.h"
#include "meta/PageConstructHero.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

kv::PageConstructHero* Page() {
    return kv::Modules::containHeroConstruct->transform()->Find("MainCamera")->gameObject()->GetComponent<kv::PageConstructHero>();
}

struct Frames {
    double worst = 0.0, total = 0.0;
    int count = 0;
};

void BM_HeroPageListBuild(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    std::string error;
    std::unique_ptr<kv::Window> window;
    if (windowed && !(window = kv::Window::Open({}, &error))) {
        state.SkipWithError(error.c_str());
        return;
    }
    kv::Debug::SetEcho(false);
    kv::Engine engine(kv::EngineConfig{!windowed, 1});
    kv::InputSystem input;
    std::unique_ptr<kv::Renderer> renderer;
    engine.AddSystem(&input);
    if (windowed) {
        renderer = std::make_unique<kv::Renderer>();
        engine.AddSystem(renderer.get());
    }
    kv::AllLanguages::Load(kv::ContentPath("lang"));
    kv::HeroCatalog::Register();
    kv::MainGameScene::Build(false);
    const auto frame = [&] {
        if (window) window->PumpEvents();
        engine.Frame(kFrame);
        if (window) window->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // warm-up: the menu, uploads, shader compiles

    Frames building, shown;
    int opened = 0;
    const auto timed = [&](Frames& into) {
        const Clock::time_point begin = Clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        into.worst = std::max(into.worst, ms);
        into.total += ms;
        ++into.count;
    };
    for (auto _ : state) {
        // One opening: the hero tab's list, then the board tab's, then home.
        for (const char* tab : {"ButtonHero", "TabSkis"}) {
            const Clock::time_point start = Clock::now();
            kv::Button::FindClickable(tab)->Click();
            bool first = true;
            while (Page()->mesLoadListHero || Page()->mesLoadListSkis) {
                const Clock::time_point begin = first ? start : Clock::now();
                frame();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                building.worst = std::max(building.worst, ms);
                building.total += ms;
                ++building.count;
                first = false;
            }
        }
        for (int i = 0; i < 10; ++i) timed(shown);
        kv::Button::FindClickable("ButtonGoHome")->Click();
        frame();
        ++opened;
    }
    state.counters["worst_frame_ms"] = building.worst;
    state.counters["mean_frame_ms"] = building.count ? building.total / building.count : 0.0;
    state.counters["shown_worst_frame_ms"] = shown.worst;
    state.counters["shown_mean_frame_ms"] = shown.count ? shown.total / shown.count : 0.0;
    state.counters["building_frames_per_opening"] = opened ? static_cast<double>(building.count) / opened : 0.0;
    engine.DestroyAll();
}

}  // namespace

BENCHMARK(BM_HeroPageListBuild)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
