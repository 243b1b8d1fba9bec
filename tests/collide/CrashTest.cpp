// Crashes by barrier kind and the Save Me offer, stumbles and the catch, the board that takes
// the crash instead, flights that ignore contacts.
#include "platform/anim/Animation.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "run/BarrierInformation.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

// Must match the logged text letter for letter, spelling included. One test expects the line and
// another expects its absence, and the second would pass for the wrong reason if the two texts
// drifted apart.
constexpr const char* kReportFailed = "Error while logging in/creating accunt !";

// Stands in for the online manager.
class RoomProbe final : public Component {
    // Makes the class a component that can be attached to an object and looked up by type.
    KV_COMPONENT(RoomProbe)
public:
    int cancels = 0;
    void CancelRoom() { ++cancels; }
    // The table lets `CancelRoom` be called by its name, so the string has to stay equal to the
    // one the caller uses. It is static because a pointer to it is returned and must outlive the
    // call.
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<RoomProbe>().Add("CancelRoom", &RoomProbe::CancelRoom);
        return &t;
    }
};

// What one kind of barrier must lead to; `offerAfter` is the time in seconds from the crash to the
// Save Me offer.
struct CrashCase {
    TypeFalling falling;
    TypeAniRun animation;
    StatusHero status;
    float offerAfter;
};

// The fixture already derives from `::testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class CrashKinds : public CollideFixture, public ::testing::WithParamInterface<CrashCase> {};

// A tall barrier comes down the hero's lane and runs into it.
TEST_P(CrashKinds, HeadOnHitCrashesAndOffersSaveMeAfterTheKindsDelay) {
    const CrashCase c = GetParam();
    // Its top is at 2 + 4 / 2 = 4, too high to land on, so the hit is head-on. From z = 6 it needs
    // about half a second, and the 120 frames allow two.
    AddBarrier({0, 2, 6}, {2, 4, 1}, c.falling);
    const int frames = RunUntil([] { return Modules::statusGame == StatusGame::over; }, 120);
    ASSERT_GE(frames, 0) << "the barrier reaches the hero";
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(hero->mesAniRunNow, c.animation);
    EXPECT_EQ(hero->statusHero, c.status);
    EXPECT_TRUE(hero->aniHero->isPlaying());

    // The offer is boxed in from both sides: for a delay of 1 s nothing may have come after 0.9 s,
    // and exactly one offer must be there after 1.1 s.
    Seconds(c.offerAfter - 0.1f);
    EXPECT_EQ(saveMe->offers, 0) << "not before the delay";
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(saveMe->offers, 1);
    EXPECT_TRUE(Modules::mesSaveMeBox->activeSelf());
    EXPECT_TRUE(LogHas(kReportFailed)) << "no back-end client: the score report fails and says so";
    Seconds(3.0f);
    EXPECT_EQ(saveMe->offers, 1) << "offered once";
}

// The animation's name becomes the test's name, so it must differ between the rows. Front and back
// crashes share status and delay and are told apart by the animation alone.
INSTANTIATE_TEST_SUITE_P(ByFalling, CrashKinds,
                         ::testing::Values(CrashCase{TypeFalling::front, TypeAniRun::dieFront, StatusHero::fallA, 1.0f},
                                           CrashCase{TypeFalling::back, TypeAniRun::dieBack, StatusHero::fallA, 1.0f},
                                           CrashCase{TypeFalling::backScene, TypeAniRun::dieBackScene, StatusHero::fallB, 2.0f},
                                           CrashCase{TypeFalling::policeCatch, TypeAniRun::dieCatch, StatusHero::fallC, 3.0f}),
                         [](const auto& info) { return std::string(ToString(info.param.animation)); });

using Crash = CollideFixture;

// The crash is started directly, without a contact. The calls that keep a run going must be
// dropped, yet `ShowBoxSaveMe` has to be pending afterwards, so clearing old calls must not take
// the new one with it.
TEST_F(Crash, CrashCancelsTheHerosPendingCallsAndHidesTheChallenge) {
    Modules::panelChallenge->SetActive(true);
    ASSERT_TRUE(hero->IsInvoking("CheckCeintBlock"));
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_FALSE(hero->IsInvoking("CheckCeintBlock"));
    EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));
    EXPECT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
    EXPECT_FALSE(Modules::panelChallenge->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

// The wait is longer than the 1 s after which a front crash would make its offer. In a race that
// moment leads to `CancelRoom` on the network manager's object, once, with neither a score report
// nor an offer.
TEST_F(Crash, OnlineRaceCancelsTheRoomInsteadOfOffering) {
    GameObject* online = GameObject::Create("NetworkManager");
    auto* room = online->AddComponent<RoomProbe>();
    Modules::startViewOnline = true;
    Modules::networkManager = online;
    hero->ColliderWithBarrier(TypeFalling::front);
    Seconds(1.5f);
    EXPECT_EQ(saveMe->offers, 0);
    EXPECT_FALSE(LogHas(kReportFailed)) << "no score report in a race";
    EXPECT_EQ(room->cancels, 1);
}

// Only the status changes here and nothing cancels the pending call, so the status has to be
// looked at when the delay ends, not when the crash happens.
TEST_F(Crash, OfferIsSkippedWhenTheRunWentOnMeanwhile) {
    hero->ColliderWithBarrier(TypeFalling::front);
    Modules::statusGame = StatusGame::play;  // a continue came first
    Seconds(1.5f);
    EXPECT_EQ(saveMe->offers, 0);
}

TEST_F(Crash, CrashIsIgnoredOnceTheRaceStopped) {
    Modules::statusGame = StatusGame::stop;
    hero->ColliderWithBarrier(TypeFalling::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    EXPECT_NE(hero->mesAniRunNow, TypeAniRun::dieFront);
}

// `stumbles` are delivered in a row starting from `startDistance`; a distance of 0 means the
// chaser has caught the hero.
struct CatchCase {
    int startDistance;
    int stumbles;
    bool board;
    bool caught;
    int distanceAfter;
};

// Each stumble takes one off the distance: from 2 the first leaves 1 and the second leaves 0,
// which is a catch. With a board the stumble from 1 costs the board instead, and the distance goes
// up to 2.
TEST_F(Crash, StumblesBringTheChaserCloserUntilItCatches) {
    const CatchCase cases[] = {
        {2, 1, false, false, 1},  // one step closer, the run goes on
        {2, 2, false, true, 0},   // two without a step back: caught
        {1, 1, false, true, 0},   // the start of a run: one is enough
        {1, 1, true, false, 2},   // the board is lost instead
    };
    for (const CatchCase& c : cases) {
        Modules::statusGame = StatusGame::play;
        // All rows share one hero, so calls left over from the row before are cancelled here. This
        // must come before the board and the stumbles, whose own timed calls are checked below.
        // The distance is set after the restart so that the stumbles start from the row's value.
        hero->ReStart();
        hero->CancelInvoke();
        Modules::distanceEnemy = c.startDistance;
        if (c.board) hero->UseSkis();
        // No frame passes between the stumbles, so the chaser has no chance to step back in
        // between.
        for (int i = 0; i < c.stumbles; ++i) hero->ColliderObjectSlowSpeed();
        EXPECT_EQ(Modules::distanceEnemy, c.distanceAfter);
        EXPECT_EQ(Modules::statusGame == StatusGame::over, c.caught);
        if (c.caught) {
            EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieCatch);
            Seconds(2.9f);
            EXPECT_EQ(saveMe->offers, 0);
            Seconds(0.2f);
            EXPECT_EQ(saveMe->offers, 1) << "a catch offers after 3 s";
            // The counter and the dialog belong to the fixture and would otherwise carry over into
            // the next row.
            saveMe->offers = 0;
            Modules::mesSaveMeBox->SetActive(false);
        } else if (c.board) {
            Seconds(0.5f);
            EXPECT_FALSE(Modules::useSkis) << "the board goes with its timer";
            EXPECT_EQ(Timer(TypeItems::hoverboard), nullptr);
        } else {
            EXPECT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider) << "the track stands still";
            EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
        }
    }
}

// At distance 1 a single stumble would normally be a catch, so an unchanged distance shows that
// the tutorial skips the whole step.
TEST_F(Crash, StumblesDuringTheTutorialChangeNothing) {
    Modules::gameGuide = "YES";
    Modules::distanceEnemy = 1;
    hero->ColliderObjectSlowSpeed();
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The hero is hit on his left while changing lanes. That costs one step of distance and sends him
// back to x = 0 instead of ending the run.
TEST_F(Crash, SideHitFromAnotherLaneStumblesAndBouncesBack) {
    hero->MoveLeft(false);
    Frames(6);
    ASSERT_LT(X(), -0.5f);
    // At 2 the stumble leaves 1 and the run goes on; from 1 it would be a catch, and no bounce
    // could be observed.
    Modules::distanceEnemy = 2;
    GameObject* side = AddBarrier({-5, 1, 0}, {2, 2, 4}, TypeFalling::back, TypeBarrier::normal, false);
    Touch(side, hero->myCollider->transform()->TransformPoint({-0.2f, 0, 0}));
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_TRUE(hero->mesStartBack);
    EXPECT_FALSE(hero->listCollCheck.empty()) << "barriers near the hero are kept for the bounce";
    RunUntil([&] { return hero->doneBackHero; });
    // The bounce has to end exactly on the lane, not merely close to it, or an offset would remain
    // for the next lane change.
    EXPECT_FLOAT_EQ(X(), 0.0f) << "back in the lane it came from";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// The first touch starts the bounce, and the second arrives while `mesStartBack` is still set. The
// crash is then a back-scene one with its 2 s delay, although the barrier itself is of the front
// kind.
TEST_F(Crash, SideHitDuringABounceIsABackSceneCrash) {
    hero->MoveLeft(false);
    Frames(6);
    Modules::distanceEnemy = 2;
    GameObject* side = AddBarrier({-5, 1, 0}, {2, 2, 4}, TypeFalling::front, TypeBarrier::normal, false);
    const Vector3 point = hero->myCollider->transform()->TransformPoint({-0.2f, 0, 0});
    Touch(side, point);
    ASSERT_TRUE(hero->mesStartBack);
    Touch(side, point);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBackScene);
    Seconds(1.9f);
    EXPECT_EQ(saveMe->offers, 0);
    Seconds(0.2f);
    EXPECT_EQ(saveMe->offers, 1);
}

// The side hit only lowers the distance from 2 to 1, so it cannot end the run itself. The crash
// comes from the barrier standing at x = 0, where the bounce ends, and `mesStartBack` must be
// cleared even then.
TEST_F(Crash, BounceEndingInsideABarrierCrashes) {
    hero->MoveLeft(false);
    Frames(6);
    Modules::distanceEnemy = 2;
    GameObject* side = AddBarrier({-5, 1, 0}, {2, 2, 4}, TypeFalling::front, TypeBarrier::normal, false);
    // Where it bounces to; a trigger, so only the bounce's own test can find it.
    GameObject* behind = AddBarrier({0, 1, 0}, {1, 3, 1}, TypeFalling::front, TypeBarrier::normal, false);
    behind->GetComponent<Collider>()->SetTrigger(true);
    Touch(side, hero->myCollider->transform()->TransformPoint({-0.2f, 0, 0}));
    RunUntil([] { return Modules::statusGame == StatusGame::over; }, 120);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBackScene);
    EXPECT_FALSE(hero->mesStartBack);
}

// With a board, a side hit on a wall marked `supportSkis` becomes a ride instead of a stumble. The
// second touch uses the same point: without the ride, a repeated side hit during a bounce would be
// a crash.
TEST_F(Crash, BoardOnASupportingWallRidesItOnceAndIgnoresMoreSideHits) {
    hero->UseSkis();
    Frames(2);
    Modules::distanceEnemy = 2;
    GameObject* wall = AddBarrier({-5, 1, 0}, {2, 2, 8}, TypeFalling::back, TypeBarrier::normal, false);
    wall->GetComponent<BarrierInformation>()->supportSkis = true;
    hero->MoveLeft(false);
    Frames(3);
    const Vector3 point = hero->myCollider->transform()->TransformPoint({-0.2f, 0, 0});
    Touch(wall, point);
    EXPECT_EQ(hero->handleJumpSkisWall, 1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::wallLeftSkis);
    EXPECT_TRUE(hero->mesStartJump) << "the ride is a jump along the wall";
    Touch(wall, point);
    EXPECT_EQ(Modules::distanceEnemy, 2) << "a second side hit during the ride is ignored";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(Crash, BoardAbsorbsAHeadOnCrashAndTheRunGoesOn) {
    // Read before `UseSkis`, which takes one board from the stock.
    const int stock = Modules::totalSkis;
    hero->UseSkis();
    ASSERT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, stock - 1);
    EXPECT_TRUE(Wears("Skis"));
    ASSERT_NE(Timer(TypeItems::hoverboard), nullptr);
    Frames(30);
    // Starting at 1 makes the change visible: the absorbed crash moves the chaser back to 2.
    Modules::distanceEnemy = 1;
    GameObject* barrier = AddBarrier({0, 2, 6}, {2, 4, 1}, TypeFalling::front);
    // It is 5 units to the side and moves only along z, so the hero cannot collect it. If it
    // disappears, the clearing around the crash did it.
    GameObject* pickup = AddPickup(TypeItems::key, {5, 1, 8});
    RunUntil([&] { return !barrier->activeSelf(); }, 120);
    EXPECT_FALSE(barrier->activeSelf()) << "the barrier is cleared away";
    EXPECT_FALSE(pickup->activeSelf()) << "so are pickups near the hero";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    Seconds(0.5f);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_FALSE(Wears("Skis"));
    EXPECT_EQ(Timer(TypeItems::hoverboard), nullptr);
    // Together with the half second above this exceeds 3 s, the longest delay of any crash kind,
    // so no late offer can slip through.
    Seconds(3.0f);
    EXPECT_EQ(saveMe->offers, 0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

// Without a flight the first touch would be a head-on crash, and the second would cost a step of
// distance and start a bounce. All three flights must suppress both.
TEST_F(Crash, FlightsIgnoreContacts) {
    for (TypeItems flight : {TypeItems::jetpack, TypeItems::trampoline, TypeItems::hoverbike}) {
        Modules::statusGame = StatusGame::play;
        hero->ReStart();
        hero->RunFunctionItem(flight, 0.0f, false);
        Modules::distanceEnemy = 2;
        GameObject* ahead = AddBarrier({0, 2, 1}, {2, 4, 1}, TypeFalling::front, TypeBarrier::normal, false);
        GameObject* side = AddBarrier({-5, 1, 0}, {2, 2, 4}, TypeFalling::front, TypeBarrier::normal, false);
        Touch(ahead, hero->myCollider->transform()->TransformPoint({0, 0, 0.4f}));
        Touch(side, hero->myCollider->transform()->TransformPoint({-0.2f, 0, 0}));
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << static_cast<int>(flight);
        EXPECT_EQ(Modules::distanceEnemy, 2);
        EXPECT_FALSE(hero->mesStartBack);
        Destroy(ahead);
        Destroy(side);
        // All three removals run whichever flight was started, so the next one begins without the
        // last still active.
        hero->RemoveJumperItem(false);
        hero->RemoveRocketItem(false);
        hero->RemoveCableItem(false);
        Frames(1);
    }
}

}  // namespace
}  // namespace kv::test
