#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <iostream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "ads/Recorder.h"
#include "app/karvolin/Autopilot.h"
#include "app/karvolin/GameDump.h"
#include "app/karvolin/GameOptions.h"
#include "app/karvolin/GameSystems.h"
#include "app/karvolin/ScenarioRunner.h"
#include "app/karvolin/StartupClock.h"
#include "online/NetworkMagnager.h"
#include "platform/ui/InputField.h"
#include "content/demo/DemoScene.h"
#include "content/sounds/SoundBank.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/UiDump.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/geo/LocationService.h"
#include "platform/input/Input.h"
#include "platform/render/FrameClock.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/web/WebRequests.h"
#include "run/HeroController.h"
#include "platform/notify/LocalNotifications.h"
#include "platform/video/GameplayRecorder.h"
#include "platform/render/ErrorBox.h"
#include "run/HighItemsController.h"
#include "run/CrashFlash.h"
#include "content/scenes/WorldBackdrop.h"
#include "platform/render/RenderSettings.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/DataFolder.h"
#include "platform/store/DataFolderLock.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "state/ModulesDump.h"
#include "state/StartupLoad.h"

namespace {

const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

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
bool ApplyServiceOptions(const kv::GameOptions& o, const std::filesystem::path& folder, std::string* error) {
    std::string why;
    if (!folder.empty() && !kv::GameSettings::LoadFile(folder, &why)) kv::Debug::Log("Settings file ignored: " + why);
    if (!o.services.empty() && !kv::GameSettings::SetServicesAddress(o.services, error)) return false;
    if (!o.relay.empty() && !kv::GameSettings::SetRelay(o.relay, error)) return false;
    kv::Modules::ResetToDefaults();
    kv::LocationService::UseDesktopPosition(kv::GameSettings::DevicePosition());
    return true;
}

// Reminders are armed with the user's session scheduler only by a player's windowed game; a
// headless run (tests, the bot) keeps its plans in its own data folder.
void PlanRemindersIn(const kv::GameOptions& o, const std::filesystem::path& folder) {
    std::vector<std::string> poster;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!o.headless && !ec) poster = {self.string(), "--post-reminder"};
    kv::LocalNotifications::Configure(folder, poster);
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
    input.back = [] {
        kv::Input::InjectKey(kv::KeyCode::Escape, true);
        kv::Input::InjectKey(kv::KeyCode::Escape, false);
    };
    input.type = [](const std::string& name, const std::string& text) {
        kv::InputField* field = kv::InputField::FindActive(name);
        if (!field) return false;
        // As a player who clears the field and types.
        kv::InputField::DeactivateAll();
        field->SetText("");
        field->ActivateInputField();
        kv::Input::InjectText(text);
        return true;
    };
    input.busy = [] { return kv::WebRequests::ActiveCount() > 0; };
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

constexpr int kFolderInUse = 3;

// A second game on one data folder exits rather than playing on without saving: a session that
// looks like any other but loses everything earned in it is the quiet loss this guards against.
bool HoldDataFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) return true;  // start-up says that nothing will be saved
    std::string detail;
    switch (kv::DataFolderLock::Acquire(folder, &detail)) {
        case kv::DataFolderLock::Outcome::Acquired:
            return true;
        case kv::DataFolderLock::Outcome::Unavailable:
            kv::Debug::Log("Data folder not locked: " + detail);
            return true;
        case kv::DataFolderLock::Outcome::HeldByAnother:
            break;
    }
    *error = "another Karvolin (" + detail + ") is already playing on the data folder " + folder.string() +
             "; this one stops so that neither overwrites the other's progress. Close the other game first, or start "
             "this one with another --data-dir.";
    return false;
}

// The resume point the next run starts from, saved as a finished run would save it.
void SaveTrackScene(int scene) {
    if (scene < 0) return;
    kv::SaveLoadData::khoaBiMat = kv::SaveLoadData::KeyForDevice(kv::Device::UniqueIdentifier());
    kv::PreferenceStore::Shared().SetInt("SaveVersionCode", kv::Modules::versionCode);
    kv::SaveLoadData::SaveData("SaveIndexTypeTerrain", std::to_string(scene), true);
    kv::SaveLoadData::SaveData("SaveIndexRunTerrain", "0", true);
    kv::SaveLoadData::SaveData("SavePointRunTerrain", "0", true);
    kv::SaveLoadData::SaveData("SaveCodeRunTerrain", "", true);
    kv::SaveLoadData::ResetKey();
}

int Run(const kv::GameOptions& options) {
    // The loading screen needs every sound; they are made while the window and the menu open.
    kv::SoundBank::MakeAllInBackground();
    std::string error;
    if (!ApplyDeviceOptions(options, &error)) return Fail(error);
    // Empty when it cannot be made: start-up then says that nothing will be saved.
    std::string unusable;
    const std::filesystem::path folder = kv::DataFolder::Resolve(options.dataDir, &unusable);
    if (!HoldDataFolder(folder, &error)) {
        if (!options.headless && options.script.empty()) kv::ErrorBox::Show("Karvolin is already running", error);
        Fail(error);
        return kFolderInUse;
    }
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
        kv::GameDump::AddSection("recorder", [] {
            const kv::Recorder* r = kv::Recorder::Instance;
            const kv::RecordedVideo* last = kv::GameplayRecorder::Last();
            return nlohmann::json{{"isEnable", r && r->isEnable},
                                  {"isAvailableVideo", r && r->isAvailableVideo},
                                  {"recording", kv::GameplayRecorder::IsRecording()},
                                  {"paused", kv::GameplayRecorder::IsPaused()},
                                  {"file", last ? last->file.string() : ""},
                                  {"seconds", last ? last->seconds : 0.0}};
        });
        kv::GameDump::AddSection("air", [] {
            const kv::GameObject* pool = kv::Modules::poolOthers.get();
            const auto* high = pool ? pool->GetComponent<kv::HighItemsController>() : nullptr;
            return high ? nlohmann::json{{"shown", high->ShownCount()}} : nlohmann::json(nullptr);
        });
        kv::GameDump::AddSection("look", [] {
            const kv::GameObject* camera = kv::GameObject::Find("MainCamera");
            const auto* backdrop = camera ? camera->GetComponent<kv::WorldBackdrop>() : nullptr;
            const kv::Color& h = kv::RenderSettings::sky.horizon;
            return nlohmann::json{{"crashFlashes", kv::CrashFlash::flashesShown},
                                  {"palette", backdrop ? backdrop->shownScene() : -1},
                                  {"skyHorizon", {h.r, h.g, h.b}}};
        });
        kv::GameDump::AddSection("audio", [] {
            nlohmann::json clips = nlohmann::json::array();
            for (const kv::Ref<kv::AudioSource>& player : kv::Modules::audioSource)
                if (player && player->clip) clips.push_back(player->clip->name());
            return nlohmann::json{{"players", clips}};
        });
        // The saved progress itself is loaded by the loading scene, once per entry into play.
        if (!kv::StartupLoad::OpenDataFolder(options.dataDir, &error)) return Fail(error);
        SaveTrackScene(options.trackScene);
        // A player at the desktop sees no log: a play session that keeps nothing must say so first.
        if (window && options.script.empty() && !kv::StartupLoad::NothingSavedReason().empty())
            kv::ErrorBox::Warn("Karvolin cannot save", kv::StartupLoad::NothingSavedReason());
        if (!ApplyServiceOptions(options, folder, &error)) return Fail(error);
        PlanRemindersIn(options, folder);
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
        // With a window, the log says how long the start took a player (a headless run's time is its own).
        std::unique_ptr<kv::StartupClock> startup;
        if (window) {
            startup = std::make_unique<kv::StartupClock>(g_programStart);
            engine.AddSystem(startup.get());
        }
        code = window ? RunWindowed(options, engine, *window) : RunHeadless(options, engine);
        if (startup) engine.RemoveSystem(startup.get());
        if (bot) engine.RemoveSystem(bot.get());
        engine.DestroyAll();  // while the systems the objects leave are still there
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the user's file size limit fails that write (a recording stops, a save is kept
    // aside) instead of ending the game.
    ::signal(SIGXFSZ, SIG_IGN);
    kv::GameOptions options;
    if (auto code = kv::ParseGameOptions(argc, argv, &options)) return *code;
    if (!options.postReminder.empty()) return kv::LocalNotifications::PostPlanned(options.postReminder);
    return Run(options);
}
