// A jetpack flight of the real game ends over a stretch filled with trains in every lane: the hero
// drops onto a cleared track and runs on, while trains beyond the landing stay where they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/karvolin/GameSystems.h"
#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/PanelShowUseItem.h"
#include "run/TerrainController.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/support/InProcessGame.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr float kTrainLength = 30.0f;
constexpr float kTrainHeight = 4.4f;
constexpr int kTrainsPerLane = 6;
constexpr int kStepsBeforeTheEnd = 15;  // physics steps left on the jetpack timer
constexpr float kTrainsFrom = 30.0f;     // the track covers about that much until the drop
constexpr float kTrainPitch = 45.0f;  // a gap after each train: no roof to run along

class FlightLanding : public test::InProcessGame {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EnterMainGame("landing", true));
        ASSERT_NO_FATAL_FAILURE(StartRun());
        RunSeconds(1.0f);
        hero_ = Modules::mainCharacter->GetComponent<HeroController>();
        ASSERT_TRUE(hero_);
    }
    static const PanelShowUseItem* JetpackTimer() {
        if (!Modules::containMesItems) return nullptr;
        for (Transform* child : Modules::containMesItems->transform()->children()) {
            const auto* timer = child->gameObject()->GetComponent<PanelShowUseItem>();
            if (timer && timer->codeItemNow == TypeItems::jetpack) return timer;
        }
        return nullptr;
    }
    float HeroY() const { return hero_->transform()->position().y; }

    // Trains one after another in all three lanes from `fromZ` on, riding on the far segment of the
    // queue so that they come at the hero with the track.
    void FillWithTrains(float fromZ) {
        const auto* segments = TerrainController::ShownSegments();
        ASSERT_TRUE(segments && !segments->empty());
        Transform* carrier = segments->back()->transform();
        for (int lane = -1; lane <= 1; ++lane) {
            for (int k = 0; k < kTrainsPerLane; ++k) {
                GameObject* train = GameObject::Create("TestTrain");
                train->SetActive(false);
                train->transform()->SetPosition({5.0f * static_cast<float>(lane), 0.5f * kTrainHeight,
                                                 fromZ + static_cast<float>(k) * kTrainPitch + 0.5f * kTrainLength});
                auto* barrier = train->AddComponent<BarrierController>();
                barrier->lengthBarrier = kTrainLength;
                barrier->startNow = true;
                GameObject* volume = GameObject::Create("Volume");
                volume->SetLayer(Layers::Barrier);
                volume->transform()->SetParent(train->transform(), false);
                volume->AddComponent<BoxCollider>()->SetSize({4.2f, kTrainHeight, kTrainLength});
                volume->AddComponent<BarrierInformation>()->typeFalling = TypeFalling::front;
                train->transform()->SetParent(carrier, true);
                train->SetActive(true);
                trains_.push_back(barrier);
            }
        }
    }

    HeroController* hero_ = nullptr;
    std::vector<BarrierController*> trains_;
};

TEST_F(FlightLanding, AJetpackFlightEndingOverTrainsLandsOnAClearTrackAndRunsOn) {
    Modules::timeUseRocket = {3.0f, 3.0f};
    hero_->RunFunctionItem(TypeItems::jetpack, hero_->transform()->position().x, false);
    ASSERT_TRUE(Modules::useRocket);
    for (int i = 0; i < 600 && HeroY() < hero_->jumpRocketHeight - 0.1f; ++i) RunSeconds(1.0f / 60.0f);
    ASSERT_GT(HeroY(), hero_->jumpRocketHeight - 0.5f) << "the hero holds at the flight height";
    ASSERT_TRUE(Modules::useRocket) << "the flight is still on";

    // Shortly before the jetpack runs out, every lane fills with trains from right under the
    // hero to far past where the drop ends.
    bool filled = false;
    for (int i = 0; i < 600 && Modules::useRocket; ++i) {
        const PanelShowUseItem* timer = JetpackTimer();
        if (!filled && (!timer || timer->totalTime - timer->runTimeCool <= kStepsBeforeTheEnd)) {
            ASSERT_TRUE(timer) << "the jetpack timer closed before the trains came";
            FillWithTrains(kTrainsFrom);
            filled = true;
        }
        RunSeconds(1.0f / 60.0f);
    }
    ASSERT_TRUE(filled);
    ASSERT_FALSE(Modules::useRocket) << "the jetpack ran out";

    // The trains in reach of the drop at the track's own pace are gone; those further on still come.
    const float reach = TerrainController::StreamSpeedPerSecond() * BarrierController::kLandingClearSeconds;
    ASSERT_GT(reach, 10.0f);
    int gone = 0, left = 0;
    for (const BarrierController* train : trains_) {
        const float nearZ = train->transform()->position().z - 0.5f * train->lengthBarrier;
        if (!train->gameObject()->activeSelf()) {
            ++gone;
            EXPECT_LE(nearZ, reach + 1.0f) << "only trains in the landing window are taken off";
        } else if (nearZ > 0.0f) {
            ++left;
            EXPECT_GT(nearZ, reach - 1.0f) << "a train in the landing window is still there";
        }
    }
    EXPECT_GT(gone, 3) << "at least one train per lane was in the way";
    EXPECT_GT(left, 3) << "the trains beyond the landing stay";

    // The hero comes down and runs on.
    int landing = 0;
    for (; landing < 240 && (HeroY() > 0.3f || Modules::statusGame != StatusGame::play); ++landing) RunSeconds(1.0f / 60.0f);
    EXPECT_LE(HeroY(), 0.3f) << "back on the track";
    RunSeconds(0.5f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "the landing did not end the run";
    EXPECT_LE(HeroY(), 0.3f);
    EXPECT_EQ(hero_->statusHero, StatusHero::run) << "running";
}

}  // namespace
}  // namespace kv
