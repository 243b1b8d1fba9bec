// karvolin-demo: the engine demo scene in a window.
//   --screenshot FILE --at SECONDS   save a PNG at that game time and exit
//   --frames N                       run N frames as fast as possible, print the frame rate, exit
//   --coins N --boxes M              how many coins and barriers the track holds
#include <CLI/CLI.hpp>

#include <ctime>
#include <iostream>
#include <memory>
#include <string>

#include "content/demo/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/FrameClock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

// Counts only the calling thread, so it has to be read on the same thread at the start and end of
// a measurement.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds up all threads of the process, so it can grow faster than wall time.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The monotonic clock does not jump when the system time is set; only differences between two
// readings mean anything.
double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Karvolin engine demo"};
    std::string screenshot;
    double at = 2.0;
    int frames = 0;
    app.add_option("--screenshot", screenshot, "save a PNG of the window and exit");
    app.add_option("--at", at, "game time of the screenshot, seconds");
    app.add_option("--frames", frames, "run this many frames uncapped and print the frame rate");
    // Parsing writes straight into the scene's static options, so it has to happen before the
    // scene is loaded below.
    app.add_option("--coins", kv::DemoScene::options.coins, "coins on the track");
    app.add_option("--boxes", kv::DemoScene::options.boxes, "barriers on the track");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    auto window = kv::Window::Open({}, &error);
    if (!window) {
        std::cerr << error << "\n";
        return 1;
    }
    window->SetEventSink(&kv::SdlInput::HandleEvent);
    kv::Engine engine(kv::EngineConfig{false, 1});
    kv::InputSystem input;
    kv::Renderer renderer;
    if (!renderer.ok()) {
        std::cerr << renderer.error() << "\n";
        return 1;
    }
    engine.AddSystem(&input);
    engine.AddSystem(&renderer);
    kv::RegisterDemoScene();
    kv::SceneManager::LoadSceneNow("EngineDemo");

    // Screenshots and measured runs step game time by exact frames so they repeat.
    const bool fixedStep = !screenshot.empty() || frames > 0;
    if (fixedStep) kv::Time::targetFrameRate = 0;
    kv::FrameClock clock;
    // Taken after the scene is loaded, so loading time stays out of the averages.
    const double wall0 = WallSeconds(), thread0 = ThreadCpuSeconds(), process0 = ProcessCpuSeconds();
    int drawn = 0;
    while (window->PumpEvents()) {
        const float dt = clock.Tick();
        // In a fixed run the measured time is dropped and each frame counts as 1/60 s, however
        // long it took.
        engine.Frame(fixedStep ? 1.0f / 60.0f : dt);
        ++drawn;
        // At the default of 2 s about 120 steps are needed; the small margin keeps a rounding
        // error from costing one more frame.
        if (!screenshot.empty() && kv::Time::time + 1e-6 >= at) {
            // Saved before Present, and the exit code tells whether the file was written.
            const bool saved = window->SaveScreenshot(screenshot);
            if (!saved) std::cerr << "could not write " << screenshot << "\n";
            return saved ? 0 : 1;
        }
        window->Present();
        if (frames > 0 && drawn >= frames) break;
    }
    // Divides by the frames really drawn, so a window closed early still gives proper averages.
    // For example, 600 frames in 2.5 s are 240 fps, and 1.5 s of main-thread time over them is 2.5
    // ms per frame.
    if (frames > 0) {
        const double wall = WallSeconds() - wall0;
        std::cout << "frames " << drawn << ", fps " << drawn / wall << ", main-thread cpu ms/frame "
                  << (ThreadCpuSeconds() - thread0) * 1000.0 / drawn << ", process cpu ms/frame "
                  << (ProcessCpuSeconds() - process0) * 1000.0 / drawn << ", draw calls " << renderer.stats().drawCalls
                  << ", objects drawn " << renderer.stats().objects << "\n";
    }
    return 0;
}
