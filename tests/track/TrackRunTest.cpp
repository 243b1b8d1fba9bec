#include <map>

#include "content/track/TrackBuilder.h"
#include "content/track/TrackLoader.h"
#include "platform/core/ContentPath.h"
#include "run/BarrierController.h"
#include "run/HighItemsController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"
#include "tests/track/TrackFixture.h"

namespace kv {
namespace {

// The authored track streaming under a headless engine, as the run uses it.
class TrackRunTest : public TrackFixture {
protected:
    void SetUp() override {
        std::string error;
        auto data = TrackLoader::Load(ContentPath("track"), &error);
        ASSERT_TRUE(data) << error;
        GameObject* poolRoot = GameObject::Create("PoolTerrains");
        GameObject* others = GameObject::Create("PoolOthers");
        GameObject* templates = GameObject::Create("TrackTemplates");
        templates->SetActive(false);
        const TrackScenes scenes = TrackBuilder::BuildPools(*data, poolRoot, others, templates->transform(), 40);
        Modules::poolTerrains = poolRoot;
        Modules::poolOthers = others;
        FillPool(poolRoot->GetComponent<CreatePoolTerrains>());
        physics_->WarmUp();
        MakeHero({0.0f, 0.5f, 0.0f});
        stream_ = MakeStream(scenes.normal, scenes.bonus);
        TrackBuilder::ApplyStreamTuning(*data, stream_);
        barriers_ = poolRoot->GetComponentsInChildren<BarrierController>(true);
    }

    TerrainController* stream_ = nullptr;
    std::vector<BarrierController*> barriers_;
};

TEST_F(TrackRunTest, TwoMinutesOfTrackStreamScoreAndSpeedUpWithoutBarriersPoppingUpNearTheHero) {
    stream_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    const float startSpeed = Modules::speedGame;
    std::map<const BarrierController*, bool> shown;
    for (const auto* b : barriers_) shown[b] = b->gameObject()->activeInHierarchy();
    int recycled = 0;
    int popped = 0;
    float travelled = 0.0f;
    const GameObject* first = stream_->FirstShownSegment();
    for (int frame = 0; frame < 120 * 60; ++frame) {
        const float z0 = stream_->listShowTerrain.back()->transform()->position().z;
        const GameObject* back = stream_->listShowTerrain.back().get();
        Frames(1);
        if (stream_->listShowTerrain.back().get() == back) travelled += z0 - back->transform()->position().z;
        if (stream_->FirstShownSegment() != first) {
            ++recycled;
            first = stream_->FirstShownSegment();
        }
        for (const auto* b : barriers_) {
            const bool now = b->gameObject()->activeInHierarchy();
            const float nearZ = b->transform()->position().z - 0.5f * b->lengthBarrier;
            if (now && !shown[b] && nearZ <= Modules::rangeTakeOff) ++popped;
            shown[b] = now;
        }
    }
    EXPECT_EQ(popped, 0);
    EXPECT_GT(recycled, 10);
    // Forty speed steps in 120 s, and the score counts the distance travelled.
    EXPECT_NEAR(Modules::speedGame, startSpeed + 40 * stream_->stepSpeedMove, 1e-4f);
    EXPECT_NEAR(Modules::scorePlayer, travelled * stream_->pointBySpeed, 0.01f * travelled);
    EXPECT_GT(Modules::scorePlayer, 60.0f);

    Modules::statusGame = StatusGame::over;
    Modules::UpdateIndexRunTerrain();
    ASSERT_GE(Modules::indexRunTerrain, 0);
    const std::string saved = Modules::listCodeTerrain;
    Modules::statusGame = StatusGame::menu;
    stream_->ResetTerrain();
    std::string shownCodes;
    for (const auto& code : QueueCodes(*stream_)) shownCodes += (shownCodes.empty() ? "" : ";") + code;
    if (!saved.empty()) {
        EXPECT_EQ(shownCodes, saved);
    }
    EXPECT_FLOAT_EQ(QueueZ(*stream_)[0], Modules::pointRunTerrain);
    // Nothing in the menu stands within take-off range.
    Frames(30);
    for (const auto* b : barriers_) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        EXPECT_GT(b->transform()->position().z - 0.5f * b->lengthBarrier, Modules::rangeTakeOff) << b->gameObject()->name();
    }
}

}  // namespace
}  // namespace kv
