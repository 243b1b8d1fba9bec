#pragma once
// The engine demo in a real window, for the benchmarks that draw it: the window, the engine with
// input and the renderer, and the demo scene with the given numbers of coins and barriers.
#include <ctime>
#include <memory>
#include <string>

#include "content/demo/DemoScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace kv::bench {

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct DemoRig {
    std::unique_ptr<Window> window;
    std::string error;  // why the window did not open
    Engine engine{EngineConfig{false, 1}};
    InputSystem input;
    Renderer renderer;

    DemoRig(int coins, int barriers) : window(Window::Open({}, &error)) {
        if (!window) return;
        engine.AddSystem(&input);
        engine.AddSystem(&renderer);
        DemoScene::options = {coins, barriers};
        RegisterDemoScene();
        SceneManager::LoadSceneNow("EngineDemo");
    }
    bool ok() const { return window != nullptr; }
    void Frame() {
        window->PumpEvents();
        engine.Frame(1.0f / 60.0f);
        window->Present();
    }
};

}  // namespace kv::bench
