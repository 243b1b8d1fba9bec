#include <fstream>
#include <iostream>
#include <sstream>

#include "app/karvolin/GameDump.h"
#include "app/karvolin/GameOptions.h"
#include "app/karvolin/PlatformPump.h"
#include "app/karvolin/ScenarioRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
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

int RunHeadless(const kv::GameOptions& o, kv::Engine& engine) {
    kv::ScenarioInput input;
    kv::ScenarioRunner runner(engine, input, [](const std::string& f) { return kv::GameDump::Write(f); });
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

}  // namespace

int main(int argc, char** argv) {
    kv::GameOptions options;
    if (auto code = kv::ParseGameOptions(argc, argv, &options)) return *code;
    std::string error;
    if (!ApplyDeviceOptions(options, &error)) return Fail(error);

    kv::Engine engine(kv::EngineConfig{options.headless, options.seed});
    kv::PlatformPump pump;
    engine.AddSystem(&pump);
    kv::GameDump::AddSection("modules", [] { return kv::ModulesToJson(); });
    if (!kv::StartupLoad::Run(options.dataDir, &error)) return Fail(error);
    if (!options.headless) return Fail("the window is not available in this build yet; use --headless");
    return RunHeadless(options, engine);
}
