// Each way a run ends or stumbles, drawn: the hero stays in view in its crash pose and the run is
// in the crash's state.
#include <span>

#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactInfo.h"
#include "run/BarrierInformation.h"
#include "state/Modules.h"
#include "tests/showcase/ShowcaseChecks.h"

namespace kv::test {
namespace {

constexpr int kCrashHeroPixels = 400;
// Lying on the track with the chaser standing over it, less of the hero shows.
constexpr int kLyingHeroPixels = 250;
// Before the Save Me offer covers the track.
constexpr float kBeforeOffer = 0.8f;

using CrashShowcase = ShowcaseFixture;

TEST_F(CrashShowcase, FrontCrashFallsOverTheBarrier) {
    hero()->ColliderWithBarrier(TypeFalling::front);
    Seconds(kBeforeOffer);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero()->statusHero, StatusHero::fallA) << Describe();
    EXPECT_EQ(hero()->mesAniRunNow, TypeAniRun::dieFront) << Describe();
    ExpectDrawn(Capture("crash_front", Modules::mainCharacter.get()), kLyingHeroPixels, "hero");
}

TEST_F(CrashShowcase, BackCrashFallsBackwards) {
    hero()->ColliderWithBarrier(TypeFalling::back);
    Seconds(kBeforeOffer);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero()->statusHero, StatusHero::fallA) << Describe();
    EXPECT_EQ(hero()->mesAniRunNow, TypeAniRun::dieBack) << Describe();
    ExpectDrawn(Capture("crash_back", Modules::mainCharacter.get()), kLyingHeroPixels, "hero");
}

// A barrier in the next lane is touched on the hero's side while it changes lanes.
TEST_F(CrashShowcase, SideHitStumblesAndBouncesBackIntoItsLane) {
    Modules::distanceEnemy = 2;  // the chaser has fallen behind
    const float startX = hero()->transform()->position().x;
    hero()->MoveLeft(false);
    Seconds(0.1f);
    ASSERT_LT(hero()->transform()->position().x, startX - 0.3f) << Describe();

    GameObject* side = GameObject::Create("SideBarrier");
    side->SetActive(false);
    side->SetLayer(Layers::Barrier);
    side->transform()->SetPosition(hero()->transform()->position() + Vector3(-3.0f, 1.0f, 0.0f));
    side->transform()->SetLocalScale({2.0f, 2.0f, 4.0f});
    side->AddComponent<BoxCollider>();
    side->AddComponent<BarrierInformation>()->typeFalling = TypeFalling::back;
    side->SetActive(true);
    ContactPoint point;
    point.point = hero()->myCollider->transform()->TransformPoint({-0.2f, 0.0f, 0.0f});
    ContactInfo contact;
    contact.gameObject = side;
    contact.contacts = std::span<const ContactPoint>(&point, 1);
    hero()->OnCollisionEnter(contact);
    EXPECT_EQ(hero()->typeCollider, TypeCollider::left);
    EXPECT_TRUE(hero()->mesStartBack);
    EXPECT_EQ(Modules::distanceEnemy, 1) << "the chaser comes closer";
    Destroy(side);

    Seconds(0.15f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "a stumble is not a crash";
    ExpectDrawn(Capture("crash_side", Modules::mainCharacter.get()), kCrashHeroPixels, "hero");
    Seconds(1.0f);
    EXPECT_NEAR(hero()->transform()->position().x, startX, 0.05f) << "back in its lane";
}

TEST_F(CrashShowcase, StumbleWithTheChaserCloseIsACatch) {
    for (int i = 0; i < 2 && Modules::statusGame == StatusGame::play; ++i) hero()->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    Seconds(1.5f);
    EXPECT_EQ(hero()->statusHero, StatusHero::fallC) << Describe();
    EXPECT_EQ(hero()->mesAniRunNow, TypeAniRun::dieCatch) << Describe();
    ExpectDrawn(Capture("crash_catch", Modules::mainCharacter.get()), kCrashHeroPixels, "hero");
}

}  // namespace
}  // namespace kv::test
