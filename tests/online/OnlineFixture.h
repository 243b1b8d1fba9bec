#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/geo/LocationService.h"
#include "platform/store/PreferenceStore.h"
#include "platform/web/WebRequests.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "tests/store/TempFolder.h"

namespace kv::test {

// Web completions arrive at the start of each frame, as in the game.
class WebPolling final : public EngineSystem {
public:
    void BeginFrame() override { WebRequests::Poll(); }
};

// A headless engine over an empty data folder with the static defaults and a fixed device.
class OnlineFixture : public ::testing::Test {
protected:
    static constexpr const char* kDevice = "device-0123456789abcdef";
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        Time::Reset();
        Modules::ResetToDefaults();
        SaveLoadData::ResetKey();
        Device::SetUniqueIdentifier(kDevice);
        Device::SetSystemLanguage("en");
        PreferenceStore::OpenShared(folder_.path());
        LocationService::UseDesktopPosition(std::nullopt);
        engine_ = std::make_unique<Engine>();
        engine_->AddSystem(&polling_);
    }
    void TearDown() override {
        WebRequests::AbortAll();
        engine_->RemoveSystem(&polling_);
        engine_.reset();
        LocationService::UseDesktopPosition(std::nullopt);
    }

    // Runs frames until `done` holds. The wall-clock limit only keeps a broken test from hanging.
    bool RunUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            engine_->Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    void RunSeconds(float seconds) { engine_->RunFrames(static_cast<int>(seconds / kFrame) + 1, kFrame); }

    bool Logged(const std::string& part) const {
        for (const std::string& line : Debug::Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TempFolder folder_;
    WebPolling polling_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace kv::test
