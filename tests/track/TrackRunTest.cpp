/*
 * Runs the authored track in a headless engine and checks what a player would meet: steady
 * streaming, barriers that don't pop up close by, and a thinner start. SetUp loads the track data,
 * builds and fills the pools, then makes the hero and the stream; the tests steer that stream
 * through the shared Modules state, above all statusGame, and step it with Frames. The barriers
 * gathered in SetUp are watched in place, since the stream recycles pooled segments. The distance
 * rule is also checked alone, as plain arithmetic on RunDifficulty.
 */
#include <map>

#include "content/track/TrackBuilder.h"
#include "content/track/TrackLoader.h"
#include "platform/core/ContentPath.h"
#include "run/BarrierController.h"
#include "run/HighItemsController.h"
#include "run/RunDifficulty.h"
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
        // Switched off before the templates are built under it, so what is parented here stays
        // inactive in the hierarchy.
        templates->SetActive(false);
        const TrackScenes scenes = TrackBuilder::BuildPools(*data, poolRoot, others, templates->transform(), 40);
        Modules::poolTerrains = poolRoot;
        Modules::poolOthers = others;
        FillPool(poolRoot->GetComponent<CreatePoolTerrains>());
        physics_->WarmUp();
        MakeHero({0.0f, 0.5f, 0.0f});
        stream_ = MakeStream(scenes.normal, scenes.bonus);
        TrackBuilder::ApplyStreamTuning(*data, stream_);
        // Gathered after FillPool, because the clones that carry the barriers don't exist earlier.
        // The pointers are borrowed from the pool.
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
    // The starting visibility is the baseline: without it, a barrier already standing near the
    // hero would count as popped on the first frame.
    for (const auto* b : barriers_) shown[b] = b->gameObject()->activeInHierarchy();
    int recycled = 0;
    int popped = 0;
    float travelled = 0.0f;
    const GameObject* first = stream_->FirstShownSegment();
    // 120 * 60 frames of 1/60 s make the two minutes.
    for (int frame = 0; frame < 120 * 60; ++frame) {
        const float z0 = stream_->listShowTerrain.back()->transform()->position().z;
        const GameObject* back = stream_->listShowTerrain.back().get();
        Frames(1);
        // Distance is how far the last segment moved towards the hero in this frame. When a new
        // segment has taken the last place the two positions belong to different objects, so that
        // frame adds nothing; the 1% tolerance on the score leaves room for this.
        if (stream_->listShowTerrain.back().get() == back) travelled += z0 - back->transform()->position().z;
        if (stream_->FirstShownSegment() != first) {
            ++recycled;
            first = stream_->FirstShownSegment();
        }
        for (const auto* b : barriers_) {
            const bool now = b->gameObject()->activeInHierarchy();
            // The edge facing the hero, not the centre: a barrier of length 4 at z 20 begins at
            // 18. There is no lower bound below, so one that appears behind the hero counts too.
            const float nearZ = b->transform()->position().z - 0.5f * b->lengthBarrier;
            if (now && !shown[b] && nearZ <= Modules::rangeTakeOff) ++popped;
            shown[b] = now;
        }
    }
    EXPECT_EQ(popped, 0);
    EXPECT_GT(recycled, 10);
    // One speed step every timeChangeSpeed seconds of the 120 s, and the score counts the distance.
    const float steps = std::floor(120.0f / stream_->timeChangeSpeed + 1e-3f);
    // The small addition in steps keeps a quotient that rounds to just under a whole number from
    // losing a step. With a step every 30 s, 120 s gives 4.
    EXPECT_NEAR(Modules::speedGame, startSpeed + steps * stream_->stepSpeedMove, 1e-4f);
    EXPECT_NEAR(Modules::scorePlayer, travelled * stream_->pointBySpeed, 0.01f * travelled);
    EXPECT_GT(Modules::scorePlayer, 60.0f);

    Modules::statusGame = StatusGame::over;
    Modules::UpdateIndexRunTerrain();
    ASSERT_GE(Modules::indexRunTerrain, 0);
    // A copy, so the reset below can't alter what the rebuilt queue is compared with.
    const std::string saved = Modules::listCodeTerrain;
    Modules::statusGame = StatusGame::menu;
    stream_->ResetTerrain();
    std::string shownCodes;
    // Joined with semicolons between codes and none in front, the form in which the run's list was
    // saved.
    for (const auto& code : QueueCodes(*stream_)) shownCodes += (shownCodes.empty() ? "" : ";") + code;
    // With no saved codes the order can't be compared; the position check below still applies.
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

// Coming down from a balloon the hero lands on the first segment: in the tunnel scene the stream
// starts at its first open segment, while in play it starts where its code index stands.
TEST_F(TrackRunTest, ABalloonComesDownOnAnOpenSegmentNeverOnATunnelRoof) {
    constexpr int kTunnelScene = 1;
    // A front segment without TerrainInformation counts as closed, so the final check can't pass
    // on missing data.
    const auto firstOpen = [&] {
        const auto* info = stream_->listShowTerrain.front()->GetComponent<TerrainInformation>();
        return info && info->openAbove;
    };
    stream_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    stream_->runCodeTerrain = 0;
    stream_->SetNewScene(kTunnelScene);
    // The control case: if play also began on an open segment, the balloon case would prove
    // nothing.
    ASSERT_FALSE(firstOpen()) << "the tunnel scene opens under its roof";
    Modules::statusGame = StatusGame::flyScene;
    // Back to the same code index as in the first half, so that the status is what makes the two
    // starts differ.
    stream_->runCodeTerrain = 0;
    stream_->SetNewScene(kTunnelScene);
    EXPECT_TRUE(firstOpen()) << QueueCodes(*stream_).front();
    // Skipping the roofed segments must not leave the queue short.
    EXPECT_EQ(stream_->listShowTerrain.size(), static_cast<size_t>(stream_->maxShowTerrainFront));
}

TEST(RunDifficulty, GrowsWithTheDistanceRun) {
    RunDifficulty d;
    d.startShare = 0.5f;
    d.fullDistance = 1000.0f;
    d.movingFrom = 300.0f;
    struct Case {
        float distance, length;
        bool moving;
        int percent, expected;
    };
    // The expected values fit a share rising evenly from 0.5 to 1 over 1000 units: at 500 it is
    // 0.75, so 100 percent becomes 75, and at 5000 it stays at 1. Length 3 is still thinned (80 to
    // 40), length 30 is not. Moving ones give 0 at 299 and the full percent from exactly 300.
    const Case cases[] = {
        {0.0f, 1.0f, false, 100, 50},     {500.0f, 1.0f, false, 100, 75}, {1000.0f, 1.0f, false, 100, 100},
        {5000.0f, 2.0f, false, 60, 60},   {0.0f, 30.0f, false, 100, 100}, {0.0f, 30.0f, true, 100, 0},
        {299.0f, 30.0f, true, 100, 0},    {300.0f, 30.0f, true, 100, 100}, {0.0f, 3.0f, false, 80, 40},
    };
    for (const Case& c : cases) {
        d.distance = c.distance;
        EXPECT_EQ(d.ShowPercent(c.percent, c.length, c.moving), c.expected)
            << c.distance << " units, length " << c.length << (c.moving ? " moving" : "");
    }
    EXPECT_EQ(RunDifficulty{}.ShowPercent(70, 1.0f, true), 70) << "the defaults change nothing";
}

// The authored track at the start of a run and after the full distance: single obstacles stand
// at about the start share, oncoming trains not at all, and later everything as authored.
TEST_F(TrackRunTest, EarlyInARunFewerSingleObstaclesStandAndNoTrainComesTowardsTheHero) {
    stream_->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    // The helper below writes to the stream's own difficulty, which matters only if that object is
    // the one in force.
    ASSERT_EQ(TerrainController::CurrentDifficulty(), &stream_->difficulty);
    EXPECT_FLOAT_EQ(stream_->difficulty.distance, 0.0f);
    Frames(120);
    EXPECT_GT(stream_->difficulty.distance, 10.0f) << "the distance counts as the track streams";
    // Sets the distance, restarts the matching barriers 20 times over and returns the fraction
    // still active. Repeating evens out chance, which is why the start share is checked within
    // 0.08.
    const auto shownShare = [&](float distance, bool moving) {
        stream_->difficulty.distance = distance;
        int tried = 0, shown = 0;
        for (int pass = 0; pass < 20; ++pass)
            for (BarrierController* b : barriers_) {
                // Negative speed marks the oncoming ones. Standing barriers longer than a single
                // obstacle are left out, as are those with a percentShow under 100, whose own
                // chance would blur the share.
                if ((b->speedMove < 0.0f) != moving || (!moving && b->lengthBarrier > RunDifficulty::kSingleObstacle) ||
                    b->percentShow < 100)
                    continue;
                // An earlier pass may have left it switched off, so it is switched on before
                // CallStart decides again. activeSelf is read afterwards because a pooled parent
                // may itself be inactive.
                b->gameObject()->SetActive(true);
                b->CallStart();
                ++tried;
                shown += b->gameObject()->activeSelf() ? 1 : 0;
            }
        // With no match the result is -1, which fails the checks; a 0 would let the test for no
        // oncoming trains pass without any trains.
        return tried ? static_cast<float>(shown) / static_cast<float>(tried) : -1.0f;
    };
    const float start = stream_->difficulty.startShare;
    ASSERT_LT(start, 1.0f) << "the track thins its start";
    EXPECT_NEAR(shownShare(0.0f, false), start, 0.08f);
    EXPECT_NEAR(shownShare(stream_->difficulty.fullDistance, false), 1.0f, 1e-6f);
    EXPECT_EQ(shownShare(0.0f, true), 0.0f) << "no oncoming train at the start";
    EXPECT_NEAR(shownShare(stream_->difficulty.movingFrom, true), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace kv
