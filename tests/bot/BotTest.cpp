#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/karvolin/Autopilot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

// Turns swipes into hero commands, as the main page does during a run.
class SwipeRouter final : public Component {
    KV_COMPONENT(SwipeRouter)
public:
    Ref<HeroController> hero;
    void Update() override {
        if (Input::GetGesture(Gesture::SwipeLeft)) hero->MoveLeft(true);
        if (Input::GetGesture(Gesture::SwipeRight)) hero->MoveRight(true);
        if (Input::GetGesture(Gesture::SwipeUp)) hero->MoveUp(true);
        if (Input::GetGesture(Gesture::SwipeDown)) hero->MoveDown(true);
    }
};

// The track comes towards the hero, who never travels forward.
class TrackMover final : public Component {
    KV_COMPONENT(TrackMover)
public:
    float speed = 12.0f;
    void Update() override { transform()->Translate({0, 0, -speed * Time::deltaTime}, Space::World); }
};

// The autopilot's test hero, a little wider, quicker and with shorter moves than the plain one.
constexpr HeroTuning kBotHero{0.42f, 1.0f, 0.4f, 11.0f, 9.0f};

class Bot : public HeroFixture {
protected:
    void SetUp() override {
        Input::Reset();
        OpenWorld(7);
        engine->AddSystem(&input);
        engine->AddSystem(&bot);
        AddFloor({0, -0.5f, 50}, {60, 1, 300});
        track = GameObject::Create("Track");
        AddHero(kBotHero);
        hero->gameObject()->AddComponent<SwipeRouter>()->hero = hero;
        track->AddComponent<TrackMover>();
    }

    void TearDown() override {
        engine->RemoveSystem(&bot);
        engine->RemoveSystem(&input);
        HeroFixture::TearDown();
        Input::Reset();
    }

    // Waits for the hero to land, then starts the run.
    void Land() { StartRun(20); }

    GameObject* Barrier(const Vector3& at, const Vector3& size, Transform* parent = nullptr) {
        GameObject* b = GameObject::Create("Barrier", parent ? parent : track->transform());
        b->SetLayer(Layers::Barrier);
        b->transform()->SetPosition(at);
        b->AddComponent<BoxCollider>()->SetSize(size);
        return b;
    }

    void Coin(const Vector3& at) {
        GameObject* c = GameObject::Create("Coin", track->transform());
        c->transform()->SetPosition(at);
        auto* sphere = c->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetTrigger(true);
    }

    // As the queries see it: a front, a roof and two sides around a hollow inside.
    // Returns the front.
    GameObject* Train(float x, float frontZ, Transform* parent = nullptr) {
        constexpr float kLength = 30.0f;
        const float mid = frontZ + kLength * 0.5f;
        GameObject* front = Barrier({x, 2.2f, frontZ + 0.3f}, {4.2f, 4.4f, 0.6f}, parent);
        Barrier({x, 4.6f, mid}, {4.2f, 0.6f, kLength}, parent);
        Barrier({x - 2.1f, 2.2f, mid}, {0.4f, 4.0f, kLength}, parent);
        Barrier({x + 2.1f, 2.2f, mid}, {0.4f, 4.0f, kLength}, parent);
        return front;
    }

    // A train driving towards the hero on top of the track's own motion.
    GameObject* OncomingTrain(float x, float frontZ, float ownSpeed) {
        GameObject* carriage = GameObject::Create("Oncoming", track->transform());
        carriage->AddComponent<TrackMover>()->speed = ownSpeed;
        return Train(x, frontZ, carriage->transform());
    }

    // The slope up onto a train's roof, its high end just short of the train's front.
    void Ramp(float x, float centreZ) {
        GameObject* ramp = Barrier({x, 2.35f, centreZ}, {4.2f, 0.4f, 10.6f});
        ramp->transform()->SetRotation(Quaternion(glm::radians(Vector3(-26.0f, 0.0f, 0.0f))));
    }

    void CoinLine(float x) {
        for (float z = 20.0f; z <= 50.0f; z += 3.0f) Coin({x, 1.0f, z});
    }

    // Runs until the front of `barrier` reaches the hero; what `check` saw on the way.
    template <class Check>
    void RunPast(GameObject* barrier, float halfDepth, Check check) {
        for (int i = 0; i < 600 && barrier->transform()->position().z + halfDepth > 0.0f; ++i) {
            engine->Frame(kFrame);
            check();
        }
        ASSERT_LE(barrier->transform()->position().z + halfDepth, 0.0f) << "the barrier never came";
    }

    InputSystem input;
    Autopilot bot;
    GameObject* track = nullptr;
};

TEST_F(Bot, ChangesLaneBeforeAWall) {
    Land();
    GameObject* wall = Barrier({0, 2.2f, 40}, {4.2f, 4.4f, 0.6f});
    float xAtWall = 0.0f;
    RunPast(wall, 0.3f, [&] { xAtWall = X(); });
    EXPECT_GT(std::fabs(xAtWall), 4.5f) << "the hero is in a side lane when the wall arrives";
    EXPECT_LT(std::fabs(xAtWall), 5.5f);
}

TEST_F(Bot, ChangesToTheFreeSideWhenOneSideIsBlockedToo) {
    Land();
    GameObject* wall = Barrier({0, 2.2f, 40}, {4.2f, 4.4f, 0.6f});
    Barrier({-5, 2.2f, 45}, {4.2f, 4.4f, 20.0f});
    float xAtWall = 0.0f;
    RunPast(wall, 0.3f, [&] { xAtWall = X(); });
    EXPECT_NEAR(xAtWall, 5.0f, 0.5f);
}

TEST_F(Bot, KeepsOutOfALaneWithATrainAlongside) {
    Land();
    // Its front already passed: only its side stands between the hero and the coins.
    Train(-5.0f, -4.0f);
    CoinLine(-5.0f);
    float leftmost = 0.0f;
    RunUntil([&] {
        leftmost = std::min(leftmost, X());
        return false;
    }, 120);
    EXPECT_GT(leftmost, -1.0f);
}

TEST_F(Bot, LeavesTheLaneOfATrainClosingFourTimesFasterThanTheTrack) {
    Land();
    // 12 units a second of track and 36 of its own: the 48 a train closes at in a run.
    GameObject* front = OncomingTrain(0.0f, 58.0f, 36.0f);
    Barrier({5, 2.2f, 45}, {4.2f, 4.4f, 40.0f});
    float xAtFront = 0.0f;
    RunPast(front, 0.3f, [&] { xAtFront = X(); });
    EXPECT_NEAR(xAtFront, -5.0f, 0.5f);
}

TEST_F(Bot, ComparesSideLanesByEachOnesOwnClosingSpeed) {
    Land();
    GameObject* wall = Barrier({0, 2.2f, 17}, {4.2f, 4.4f, 0.6f});
    OncomingTrain(-5.0f, 50.0f, 36.0f);
    Barrier({5, 2.2f, 35}, {4.2f, 4.4f, 0.6f});
    float leftmost = 0.0f, xAtWall = 0.0f;
    RunPast(wall, 0.3f, [&] {
        leftmost = std::min(leftmost, X());
        xAtWall = X();
    });
    EXPECT_GT(leftmost, -1.0f) << "the oncoming train's lane is the one that runs out first";
    EXPECT_NEAR(xAtWall, 5.0f, 0.5f);
}

TEST_F(Bot, NeverJumpsAtATrainsFrontWhenBoxedIn) {
    Land();
    GameObject* front = Train(0.0f, 30.0f);
    Barrier({-5, 2.2f, 40}, {4.2f, 4.4f, 40.0f});
    Barrier({5, 2.2f, 40}, {4.2f, 4.4f, 40.0f});
    float highest = 0.0f;
    RunPast(front, 0.3f, [&] { highest = std::max(highest, Y()); });
    EXPECT_LT(highest, 0.5f) << "a jump cannot clear a front 4.4 high";
}

TEST_F(Bot, SeesATrainsFrontJustPastTheHighEndOfARamp) {
    Land();
    // As a run shows them: the ramp's underside meets the top ray well short of the front.
    Ramp(-5.0f, 0.24f);
    GameObject* front = Train(-5.0f, 5.24f);
    CoinLine(-5.0f);
    float leftmost = 0.0f;
    RunPast(front, 0.3f, [&] { leftmost = std::min(leftmost, X()); });
    EXPECT_GT(leftmost, -1.0f) << "no move into a lane whose train front is a few units ahead";
}

TEST_F(Bot, TakesTheLaneOfARampAwayFromAnOncomingTrain) {
    Land();
    GameObject* front = OncomingTrain(0.0f, 58.0f, 36.0f);
    Barrier({5, 2.2f, 45}, {4.2f, 4.4f, 40.0f});
    // Its low end so near that, read as a barrier, the lane would look too late to enter.
    Ramp(-5.0f, 9.8f);
    Train(-5.0f, 14.8f);
    float xAtFront = 0.0f;
    RunPast(front, 0.3f, [&] { xAtFront = X(); });
    EXPECT_NEAR(xAtFront, -5.0f, 0.5f) << "the ramp's lane is the way out";
}

TEST_F(Bot, JumpsALowBarrier) {
    Land();
    GameObject* low = Barrier({0, 0.65f, 40}, {4.0f, 1.3f, 0.5f});
    float lowest = 100.0f;
    bool jumped = false;
    RunPast(low, 0.25f, [&] { jumped |= Y() > 0.5f; });
    // Over the top while the barrier passes under.
    for (int i = 0; i < 600 && low->transform()->position().z > -0.25f; ++i) {
        lowest = std::min(lowest, Y());
        engine->Frame(kFrame);
    }
    EXPECT_TRUE(jumped);
    EXPECT_GT(lowest, 1.3f);
    EXPECT_NEAR(X(), 0.0f, 0.1f) << "no lane change for a barrier that can be jumped";
}

TEST_F(Bot, RollsUnderAHighBarrier) {
    Land();
    GameObject* high = Barrier({0, 3.3f, 40}, {4.0f, 1.8f, 0.4f});
    bool rollingAtIt = false;
    RunPast(high, 0.2f, [&] { rollingAtIt = hero->isDown; });
    EXPECT_TRUE(rollingAtIt);
    EXPECT_LT(Y(), 0.5f);
    EXPECT_NEAR(X(), 0.0f, 0.1f);
}

TEST_F(Bot, TakesCoinsInTheNextLaneWhenTheWayIsClear) {
    Land();
    CoinLine(5.0f);
    engine->RunFrames(60, kFrame);
    EXPECT_NEAR(X(), 5.0f, 0.1f);
}

TEST_F(Bot, LeavesCoinsBehindAWall) {
    Land();
    CoinLine(5.0f);
    Barrier({5.0f, 2.2f, 12.0f}, {4.2f, 4.4f, 0.6f});
    engine->RunFrames(60, kFrame);
    EXPECT_NEAR(X(), 0.0f, 0.1f);
}

TEST_F(Bot, AfterACrashTurnsDownSaveMeAndNeverPaysForIt) {
    Land();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    int paid = 0, declined = 0;
    auto button = [&](const char* name, Vector2 centre, int* clicks) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->AddComponent<RectTransform>()->Place({0, 0}, centre, {100, 60});
        go->AddComponent<Image>();
        go->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
    };
    button("PanelOutside", {240, 700}, &declined);
    button("ButtonSaveMe", {240, 400}, &paid);
    Modules::statusGame = StatusGame::over;
    Frames(150);
    EXPECT_GE(declined, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(bot.DumpBot()["crashes"], 1);
}

TEST_F(Bot, ReportsTimeToTheFirstCrashCrashesCoinsAndScore) {
    Land();
    engine->RunFrames(120, kFrame);
    Modules::coinPlayer = 7;
    Modules::scorePlayer = 321.0f;
    Modules::statusGame = StatusGame::over;
    engine->RunFrames(30, kFrame);
    Modules::statusGame = StatusGame::play;
    engine->RunFrames(60, kFrame);
    Modules::statusGame = StatusGame::over;
    engine->RunFrames(2, kFrame);
    const nlohmann::json dump = bot.DumpBot();
    EXPECT_NEAR(dump["secondsSurvived"].get<float>(), 125.0f / 60.0f, 2.0f / 60.0f);
    EXPECT_EQ(dump["crashes"], 2);
    EXPECT_EQ(dump["coins"], 7);
    EXPECT_FLOAT_EQ(dump["score"].get<float>(), 321.0f);
}

}  // namespace
}  // namespace kv::test
