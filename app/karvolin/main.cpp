#include <chrono>
#include <fstream>
#include <thread>
#include <iostream>
#include <sstream>

#include "app/karvolin/Autopilot.h"
#include "app/karvolin/GameDump.h"
#include "app/karvolin/GameOptions.h"
#include "app/karvolin/GameSystems.h"
#include "app/karvolin/ScenarioRunner.h"
#include "online/NetworkMagnager.h"
#include "platform/ui/InputField.h"
#include "content/demo/DemoScene.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/UiDump.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/FrameClock.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "run/HeroController.h"
#include "platform/store/DataFolder.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/ModulesDump.h"
#include "state/StartupLoad.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "karvolin: " << message << '\n';
    return 2;
}

bool ApplyDeviceOptions(const kv::GameOptions& o, std::string* error) {
    if (!o.deviceId.empty()) kv::Device::SetUniqueIdentifier(o.deviceId);
    if (!o.lang.empty()) kv::Device::SetSystemLanguage(o.lang);
    if (!o.clock.empty()) {
        kv::DateTime start;
        if (!kv::DateTime::Parse(o.clock, &start)) {
            *error = "--clock must look like 2026-12-23T16:00:00";
            return false;
        }
        kv::Device::SetFixedClock(start);
    }
    return true;
}

// The data folder's settings file first, then the command line over it; the service links of
// Modules are defaults made from these addresses.
bool ApplyServiceOptions(const kv::GameOptions& o, std::string* error) {
    std::string why;
    if (!kv::GameSettings::LoadFile(kv::DataFolder::Resolve(o.dataDir, &why), &why))
        kv::Debug::Log("Settings file ignored: " + why);
    if (!o.services.empty() && !kv::GameSettings::SetServicesAddress(o.services, error)) return false;
    if (!o.relay.empty() && !kv::GameSettings::SetRelay(o.relay, error)) return false;
    kv::Modules::ResetToDefaults();
    return true;
}

// The scenario runner's fingers and keys go through the same input path as a player's.
kv::ScenarioInput ScriptedInput() {
    kv::ScenarioInput input;
    input.tapButton = [](const std::string& name) {
        kv::Button* button = kv::Button::FindClickable(name);
        if (button) button->Click();
        return button != nullptr;
    };
    input.touch = [](kv::ScenarioInput::TouchPhase phase, float x, float y) {
        const kv::Vector2 p = kv::Canvas::ReferenceToScreen({x, y});
        const kv::TouchPhase tp = phase == kv::ScenarioInput::TouchPhase::Began   ? kv::TouchPhase::Began
                                  : phase == kv::ScenarioInput::TouchPhase::Moved ? kv::TouchPhase::Moved
                                                                                  : kv::TouchPhase::Ended;
        kv::Input::InjectTouch(0, tp, p.x, p.y);
    };
    input.typeInto = [](const std::string& name, const std::string& text) {
        kv::GameObject* field = kv::GameObject::Find(name);
        auto* input = field && field->activeInHierarchy() ? field->GetComponent<kv::InputField>() : nullptr;
        if (input) input->SetText(text);
        return input != nullptr;
    };
    input.back = [] {
        kv::Input::InjectKey(kv::KeyCode::Escape, true);
        kv::Input::InjectKey(kv::KeyCode::Escape, false);
    };
    return input;
}

// Frames of the windowed game. The picture of a frame is presented when the next one starts, so a
// screenshot taken between frames reads what the player sees.
class WindowLoop {
public:
    WindowLoop(kv::Engine& engine, kv::Window& window) : engine_(engine), window_(window) {}
    bool Frame(float dt) {
        if (drawn_) window_.Present();
        if (!window_.PumpEvents()) return false;
        engine_.Frame(dt);
        drawn_ = true;
        return true;
    }
    bool Screenshot(const std::string& file) { return drawn_ && window_.SaveScreenshot(file); }

private:
    kv::Engine& engine_;
    kv::Window& window_;
    bool drawn_ = false;
};

int RunScript(const kv::GameOptions& o, kv::ScenarioRunner& runner) {
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) return Fail("cannot read script " + o.script);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto steps = kv::ParseScenario(text.str(), &error);
        if (!steps || !runner.Run(*steps, &error)) return Fail(error);
    } else {
        runner.Frames(o.frames < 0 ? 1 : o.frames);
    }
    if (!o.dump.empty() && !kv::GameDump::Write(o.dump)) return Fail("cannot write " + o.dump);
    return 0;
}

// Two games that race each other over the relay must agree on how long a second is.
class WallPace {
public:
    explicit WallPace(bool on) : on_(on), next_(std::chrono::steady_clock::now()) {}
    void Wait() {
        if (!on_) return;
        next_ += std::chrono::microseconds(static_cast<int64_t>(kv::ScenarioRunner::kFrameTime * 1e6));
        std::this_thread::sleep_until(next_);
    }

private:
    bool on_;
    std::chrono::steady_clock::time_point next_;
};

int RunHeadless(const kv::GameOptions& o, kv::Engine& engine) {
    WallPace pace(o.realtime);
    kv::ScenarioRunner runner([&] { engine.Frame(kv::ScenarioRunner::kFrameTime); pace.Wait(); }, ScriptedInput(),
                              [](const std::string& f) { return kv::GameDump::Write(f); });
    return RunScript(o, runner);
}

int RunWindowed(const kv::GameOptions& o, kv::Engine& engine, kv::Window& window) {
    WindowLoop loop(engine, window);
    if (!o.script.empty()) {
        // A script plays at the fixed frame time, as fast as the picture can be drawn.
        kv::ScenarioInput input = ScriptedInput();
        input.screenshot = [&](const std::string& f) { return loop.Screenshot(f); };
        WallPace pace(o.realtime);
        kv::ScenarioRunner runner([&] { loop.Frame(kv::ScenarioRunner::kFrameTime); pace.Wait(); }, input,
                                  [](const std::string& f) { return kv::GameDump::Write(f); });
        return RunScript(o, runner);
    }
    kv::FrameClock clock;
    for (int frames = 0; loop.Frame(clock.Tick());) {
        if (!o.screenshot.empty() && kv::Time::time >= o.screenshotAt) {
            if (!loop.Screenshot(o.screenshot)) return Fail("cannot write " + o.screenshot);
            break;
        }
        if (o.frames >= 0 && ++frames >= o.frames) break;
    }
    if (!o.dump.empty() && !kv::GameDump::Write(o.dump)) return Fail("cannot write " + o.dump);
    return 0;
}

int Run(const kv::GameOptions& options) {
    std::string error;
    if (!ApplyDeviceOptions(options, &error)) return Fail(error);
    std::unique_ptr<kv::Window> window;
    if (!options.headless) {
        window = kv::Window::Open(kv::WindowConfig{}, &error);
        if (!window) return Fail("cannot open the window: " + error);
    }
    kv::Engine engine(kv::EngineConfig{options.headless, options.seed});
    int code = 0;
    {
        kv::GameSystems systems(engine, window.get());
        if (!systems.ok(&error)) return Fail(error);
        kv::GameDump::AddSection("modules", [] { return kv::ModulesToJson(); });
        kv::GameDump::AddSection("ui", [] { return kv::DumpUi(); });
        kv::GameDump::AddSection("race", [] { return kv::NetworkMagnager::DumpRace(); });
        kv::GameDump::AddSection("hero", [] {
            const kv::GameObject* hero = kv::Modules::mainCharacter.get();
            const auto* controller = hero ? hero->GetComponent<kv::HeroController>() : nullptr;
            return controller ? controller->DumpHero() : nlohmann::json(nullptr);
        });
        // The saved progress itself is loaded by the loading scene, once per entry into play.
        if (!kv::StartupLoad::OpenDataFolder(options.dataDir, &error)) return Fail(error);
        if (!ApplyServiceOptions(options, &error)) return Fail(error);
        kv::RegisterGameScenes();
        kv::RegisterDemoScene();
        if (!kv::SceneManager::LoadSceneNow(options.scene)) return Fail("no scene named " + options.scene);
        // The autopilot plays through the same input a player's fingers reach.
        std::unique_ptr<kv::Autopilot> bot;
        if (options.bot || options.botSteer) {
            bot = std::make_unique<kv::Autopilot>();
            bot->steerOnly = !options.bot;
            engine.AddSystem(bot.get());
            kv::GameDump::AddSection("bot", [&bot] { return bot->DumpBot(); });
        }
        code = window ? RunWindowed(options, engine, *window) : RunHeadless(options, engine);
        if (bot) engine.RemoveSystem(bot.get());
        engine.DestroyAll();  // while the systems the objects leave are still there
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    kv::GameOptions options;
    if (auto code = kv::ParseGameOptions(argc, argv, &options)) return *code;
    return Run(options);
}
