#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "state/Modules.h"

namespace kv::test {

// A headless engine on the 480 x 800 reference screen with the game state at its defaults.
class FxFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Debug::SetEcho(false);
        Modules::ResetToDefaults();
        engine_ = std::make_unique<Engine>(EngineConfig{true, 11});
        Random::InitState(11);
        Device::SetScreenSize(480, 800);
    }
    void TearDown() override {
        engine_.reset();
        Modules::ResetToDefaults();
    }

    void Frames(int count) { engine_->RunFrames(count, kFrame); }

    std::unique_ptr<Engine> engine_;
};

}  // namespace kv::test
