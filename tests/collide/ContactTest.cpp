// Which side a contact counts as, by where its last point lies on the hero's collision volume.
#include "platform/render/Camera.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "run/ItemInformation.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

using Contacts = CollideFixture;

// One contact and the side it must count as. The hero stands in the lane at x = 0, so `object`
// decides both the lane test and whether the thing is ahead of him or behind. Its y and
// `objectHeight` together give the top, which matters only for barriers.
struct SideCase {
    const char* what;
    Vector3 object;       // where the touched object stands
    float objectHeight;   // its y scale (a barrier box is that tall)
    bool barrier;
    TypeBarrier type;
    Vector2 local;        // the point in the hero volume's frame (x, y)
    bool rolling;
    TypeCollider expected;
};

TEST_F(Contacts, ClassifiesBySideWithTheGivenThresholds) {
    using B = TypeBarrier;
    using C = TypeCollider;
    // Low points on barriers depend on the top: centre 2 with height 4 puts it at 4, far above the
    // feet, so the touch is head-on; centre 0.5 with height 1 puts it at 1, near enough to land
    // on. For the lane, 1.4 from the hero still counts as his own, while 5 does not.
    const SideCase cases[] = {
        {"point 0.4 below the centre is a landing", {0, -0.5f, 0}, 1, false, B::normal, {0, -0.41f}, false, C::bottom},
        {"just above the floor threshold is head-on", {0, 1, 3}, 2, false, B::normal, {0, -0.39f}, false, C::front},
        {"rolling lifts the threshold to 0.1", {0, -0.5f, 0}, 1, false, B::normal, {0, -0.15f}, true, C::bottom},
        {"low on a tall barrier is head-on", {0, 2, 1}, 4, true, B::normal, {0, -0.5f}, false, C::front},
        {"low on a never-fall barrier is a landing", {0, 2, 1}, 4, true, B::neverFall, {0, -0.5f}, false, C::bottom},
        {"near the top of a barrier is a landing", {0, 0.5f, 1}, 1, true, B::normal, {0, -0.5f}, false, C::bottom},
        {"left side from another lane", {-5, 1, 0}, 2, true, B::normal, {-0.1f, 0}, false, C::left},
        {"right side from another lane", {5, 1, 0}, 2, true, B::normal, {0.1f, 0}, false, C::right},
        {"a side touch in the hero's own lane is head-on", {1.4f, 1, 0}, 2, true, B::normal, {0.1f, 0}, false, C::front},
        {"behind the hero is a landing", {0, 1, -2}, 2, false, B::normal, {0, 0}, false, C::bottom},
        {"a never-fall barrier ahead in the lane is a landing", {0, 1, 2}, 2, true, B::neverFall, {0, 0}, false, C::bottom},
        {"a slow-down barrier is a stumble whatever the side", {-5, 1, 0}, 2, true, B::slowSpeed, {-0.1f, 0}, false, C::slower},
    };
    Modules::useRocket = true;  // flights classify but act on nothing, so each case stands alone
    for (const SideCase& c : cases) {
        // The barrier is created with `moving` false so that it is still where the row put it when
        // the contact is delivered. The plain object stands for track or scenery, which has no
        // barrier record.
        GameObject* other = c.barrier ? AddBarrier(c.object, {2, c.objectHeight, 1}, TypeFalling::front, c.type, false)
                                      : GameObject::Create("Ground");
        // Set for both kinds, since the plain object has had no position or size yet.
        other->transform()->SetPosition(c.object);
        other->transform()->SetLocalScale({2, c.objectHeight, 1});
        // Only the flag is set, without `MoveDown`, so the row tests the changed threshold alone
        // and no roll has to run its course. It is cleared again below before a frame passes.
        hero->isDown = c.rolling;
        // Going through the volume's transform keeps the local thresholds exact wherever the
        // volume stands and however it is scaled.
        const Vector3 world = hero->myCollider->transform()->TransformPoint({c.local.x, c.local.y, 0});
        Touch(other, world);
        EXPECT_EQ(hero->typeCollider, c.expected) << c.what;
        hero->isDown = false;
        Destroy(other);
        Frames(1);
    }
}

// A wall flag replaces a head-on or landing result by the wall's side. The wall stands at x = -5,
// outside the hero's lane, so that points to the left or right could count as side hits in the
// first place.
TEST_F(Contacts, WallFlagsTurnHeadOnAndLandingIntoSideHits) {
    struct Case {
        bool wallLeft, wallRight;
        TypeBarrier type;
        Vector2 local;
        TypeCollider expected;
    };
    // The last two rows show the order of the rules. An always-fall barrier first turns a side
    // touch into a head-on one; then the wall flag acts on that result. So a touch at the right
    // (0.1) of an always-fall left wall ends as left, not right.
    const Case cases[] = {
        {true, false, TypeBarrier::normal, {0, 0}, TypeCollider::left},
        {false, true, TypeBarrier::normal, {0, -0.5f}, TypeCollider::right},
        {false, false, TypeBarrier::alwaysFall, {-0.1f, 0}, TypeCollider::front},
        {true, false, TypeBarrier::alwaysFall, {0.1f, 0}, TypeCollider::left},
    };
    Modules::useRocket = true;
    for (const Case& c : cases) {
        GameObject* wall = AddBarrier({-5, 1, 1}, {1, 2, 1}, TypeFalling::back, c.type, false);
        auto* info = wall->GetComponent<BarrierInformation>();
        info->isWallLeft = c.wallLeft;
        info->isWallRight = c.wallRight;
        Touch(wall, hero->myCollider->transform()->TransformPoint({c.local.x, c.local.y, 0}));
        EXPECT_EQ(hero->typeCollider, c.expected) << static_cast<int>(c.type) << c.wallLeft << c.wallRight;
        Destroy(wall);
        Frames(1);
    }
}

// The id in `checkEnterExitCol` is stored before the game status matters, whereas the crash needs
// `StatusGame::play`. The barrier is tall and the point lies in front, so during play this same
// touch would end the run.
TEST_F(Contacts, OutsidePlayAContactOnlyRecordsTheObject) {
    GameObject* barrier = AddBarrier({0, 2, 1}, {2, 4, 1}, TypeFalling::front, TypeBarrier::normal, false);
    Modules::statusGame = StatusGame::menu;
    Touch(barrier, hero->myCollider->transform()->TransformPoint({0, 0, 0.4f}));
    EXPECT_EQ(hero->checkEnterExitCol, barrier->id());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_NE(hero->mesAniRunNow, TypeAniRun::dieFront);
}

// The side is still classified as front, but with no `BarrierInformation` there is no crash kind
// to act on. The wait of 1.5 s outlasts the 1 s delay of a front crash, so a wrongly started offer
// would show up.
TEST_F(Contacts, HeadOnWithoutBarrierRecordDoesNothing) {
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 1, 2});
    Touch(crate, hero->myCollider->transform()->TransformPoint({0, 0, 0.4f}));
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    Seconds(1.5f);
    EXPECT_EQ(saveMe->offers, 0);
}

TEST_F(Contacts, FallingHeroLandsOnTheGroundItTouches) {
    hero->MoveUp(false);
    RunUntil([&] { return hero->checkFalling; });
    ASSERT_TRUE(hero->checkFalling) << "the jump ends in a fall";
    // The wait may also end by running out of frames, so the flag is checked again afterwards.
    RunUntil([&] { return !hero->checkFalling; });
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(hero->checkEnterExitCol, floor->id()) << "the floor is what the hero stands on";
    Frames(10);
    EXPECT_NEAR(Y(), 0.05f, 0.1f) << "stands on the floor";
}

// The gate rides on a moving segment, and touching it hands the camera to its `pointFllow` object.
// Meanwhile the gate is taken off the segment so that the view does not move with the track;
// afterwards camera and gate both return to where they belong.
TEST_F(Contacts, GateShowsItsViewThenGoesBackOnItsSegment) {
    GameObject* cameraObject = GameObject::Create("MainCamera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    auto* camera = cameraObject->AddComponent<CameraController>();
    camera->objectFollow = Modules::mainCharacter;
    GameObject* segment = GameObject::Create("Segment");
    segment->transform()->SetPosition({0, 0, 6});
    segment->AddComponent<TowardsHero>();
    // Not moving by itself: the segment carries it, and a mover of its own would add a second
    // motion.
    GameObject* gate = AddPickup(TypeItems::nextGate, Vector3(0.0f), false);
    gate->transform()->SetParent(segment->transform(), false);
    gate->transform()->SetLocalPosition({0, 1, 0});
    GameObject* view = GameObject::Create("Follow", gate->transform());
    gate->GetComponent<ItemInformation>()->pointFllow = view;

    // `RunUntil` gives -1 on a timeout, so a result of 0 or more proves the touch happened. Six
    // units at 12 units a second take about half a second, well within the 120 frames.
    ASSERT_GE(RunUntil([&] { return static_cast<bool>(hero->itemCamera); }, 120), 0);
    EXPECT_EQ(gate->transform()->parent(), nullptr) << "the view holds still";
    EXPECT_EQ(camera->objectFollow.get(), view);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.5f);
    EXPECT_TRUE(gate->activeSelf()) << "a gate is never hidden";
    Seconds(2.1f);
    EXPECT_EQ(camera->objectFollow.get(), Modules::mainCharacter.get());
    EXPECT_FALSE(gate->destroyed());
    EXPECT_EQ(gate->transform()->parent(), segment->transform()) << "back on its pooled segment";
    // The local position has to come back exactly, or the gate would sit in a different place when
    // the segment is used again.
    EXPECT_EQ(gate->transform()->localPosition(), Vector3(0, 1, 0));
}

// The markers start 3 units ahead and arrive after about a quarter of a second; 60 frames leave
// room for that. They act as switches only: the start marker stays visible and no coins are
// counted.
TEST_F(Contacts, TunnelMarkersSwitchTheHoverbikeOffAndOn) {
    GameObject* start = AddPickup(TypeItems::startTunner, {0, 1, 3});
    RunUntil([] { return !Modules::allowUseHoverbike; }, 60);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(start->activeSelf());
    AddPickup(TypeItems::endTunner, {0, 1, 3});
    RunUntil([] { return Modules::allowUseHoverbike; }, 60);
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::coinPlayer, 0);
}

}  // namespace
}  // namespace kv::test
