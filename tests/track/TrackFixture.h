#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/CreatePoolTerrains.h"
#include "run/TerrainController.h"

namespace kv {

struct SegmentPlan {
    std::string code;
    float length = 10.0f;
    std::vector<std::string> alternatives = {};
    int percentRan = 0;
    bool supportMenu = true;
};

// A headless engine with physics, the shared state at its defaults outside the tutorial, and
// helpers to make a segment pool and the stream on a camera object.
class TrackFixture : public ::testing::Test {
protected:
    TrackFixture();
    ~TrackFixture() override;

    // One template per distinct code; scenes list codes by index.
    CreatePoolTerrains* MakePool(const std::vector<SegmentPlan>& templates, const std::vector<std::vector<std::string>>& scenes);
    // Fills the pool the way the loading screen does, one clone per physics step.
    void FillPool(CreatePoolTerrains* pool);
    TerrainController* MakeStream(std::vector<int> normal, std::vector<int> bonus, int front = 4);
    GameObject* MakeHero(const Vector3& at = Vector3(0.0f));
    void Frames(int count) { engine_->RunFrames(count, 1.0f / 60.0f); }

    static std::vector<std::string> QueueCodes(const TerrainController& stream);
    static std::vector<float> QueueZ(const TerrainController& stream);

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace kv
