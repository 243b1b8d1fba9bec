/*
 * Checks when barriers, pickups, the air coin line and the magnet show, move and hide things. A
 * test sets the static Modules state first and builds its objects by hand. It then calls CallStart
 * for the decision made at the start, or runs Frames for what the engine decides over time. Values
 * come in pairs on either side of a limit, so a changed comparison shows up.
 */
#include "platform/core/Time.h"
#include "platform/physics/SphereCollider.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/MagnetController.h"
#include "run/MoveToMagnet.h"
#include "state/Modules.h"
#include "tests/track/TrackFixture.h"

namespace kv {
namespace {

class BarrierItemTest : public TrackFixture {
protected:
    // z is the barrier's middle, so its near end lies at z - length / 2. CallStart is left to the
    // caller, who can set further fields before the decision is made.
    BarrierController* Barrier(float z, float length, float x = 0.0f) {
        GameObject* go = GameObject::Create("Barrier");
        go->transform()->SetPosition({x, 0.0f, z});
        auto* b = go->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        return b;
    }
    ItemInformation* CoinLine(float z, int coins = 3) {
        GameObject* go = GameObject::Create("Coins");
        go->transform()->SetPosition({0.0f, 0.0f, z});
        auto* line = go->AddComponent<ItemInformation>();
        for (int k = 0; k < coins; ++k) GameObject::Create("Coin", go->transform());
        return line;
    }
    // One hidden child is enough for false, so a false result does not mean that the whole line is
    // hidden. An object without children counts as shown.
    static bool AllChildrenShown(const GameObject* go) {
        for (Transform* c : go->transform()->children())
            if (!c->gameObject()->activeSelf()) return false;
        return true;
    }
};

TEST_F(BarrierItemTest, BarrierNearTheHeroStaysHiddenOutsidePlay) {
    struct Case { StatusGame status; float z; bool shown; };
    // The barriers are 1 long, so the near end is z - 0.5. 31 gives 30.5, just past the line at
    // 30, and shows. The play row repeats z 25 so that only the status differs from the first row,
    // and the last row shows that distance does not help once the run is over.
    const std::vector<Case> cases = {
        {StatusGame::menu, 25.0f, false},   // 25 - 0.5 <= 30: would pop up in front of the hero
        {StatusGame::menu, 31.0f, true},
        {StatusGame::start, 30.5f, false},  // 30.5 - 0.5 is on the line: hidden
        {StatusGame::play, 25.0f, true},
        {StatusGame::over, 80.0f, false},
    };
    for (const Case& c : cases) {
        Modules::statusGame = c.status;
        BarrierController* b = Barrier(c.z, 1.0f);
        b->CallStart();
        EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.status) << " z " << c.z;
    }
}

TEST_F(BarrierItemTest, FlyingHidesOnlyShortBarriers) {
    Modules::statusGame = StatusGame::play;
    Modules::useRocket = true;
    // 3.0 and 3.1 stand on either side of the length limit at the same z, so length alone decides:
    // 3.0 still counts as short.
    BarrierController* shortOne = Barrier(60.0f, 3.0f);
    BarrierController* longOne = Barrier(60.0f, 3.1f);
    shortOne->CallStart();
    longOne->CallStart();
    EXPECT_FALSE(shortOne->gameObject()->activeSelf());
    EXPECT_TRUE(longOne->gameObject()->activeSelf());
    EXPECT_TRUE(longOne->startNow);
}

TEST_F(BarrierItemTest, HiddenBarrierShowsItsOtherObjectWithItsOwnDecision) {
    Modules::statusGame = StatusGame::play;
    BarrierController* b = Barrier(60.0f, 1.0f);
    // A chance of zero makes the barrier hide itself every time, so the test does not depend on
    // luck.
    b->percentShow = 0;
    BarrierController* other = Barrier(60.0f, 1.0f);
    // Hidden beforehand, so finding it active at the end proves that b's CallStart switched it on.
    // Its startNow shows that its own start ran as well.
    other->gameObject()->SetActive(false);
    b->objectOther = other->gameObject();
    b->CallStart();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_TRUE(other->startNow);
}

TEST_F(BarrierItemTest, MovingBarrierStartsWithinRunRangeAndHidesBehind) {
    MakeHero();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.0f;
    // The near end is at 120 - 5 = 115, still out of range, so this one must not move.
    BarrierController* far = Barrier(120.0f, 10.0f);
    BarrierController* near = Barrier(104.0f, 10.0f);  // near end at 99: moves
    for (BarrierController* b : {far, near}) {
        b->speedMove = -1.0f;
        b->CallStart();
    }
    Frames(6);  // 5 physics steps at 0.02 s
    // The step count is read from the clock instead of fixed at 5. Adding 0.5 before the cast
    // keeps a quotient just under 5 from dropping to 4. At one unit per step the near barrier goes
    // from 104 to 99.
    const int steps = static_cast<int>(Time::fixedTime / Time::fixedDeltaTime + 0.5);
    EXPECT_FLOAT_EQ(far->transform()->position().z, 120.0f);
    EXPECT_FLOAT_EQ(near->transform()->position().z, 104.0f - steps);
    near->transform()->SetPosition({0.0f, 0.0f, -15.0f});  // near end -20 <= -10 - 10
    Frames(2);
    EXPECT_FALSE(near->gameObject()->activeSelf());
}

TEST_F(BarrierItemTest, HornConsideredOncePerPassAndNeverFarToTheSide) {
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 0.0f;
    GameObject* hero = MakeHero();
    struct Case { float side; bool lights; };
    // The barrier stands at x 0, so side is the sideways gap to the hero. 4.9 lights up and 5.0
    // does not, so the limit itself is already too far. A case gets a barrier of its own, because
    // statusPlay stays set on the one before.
    for (const Case& c : std::vector<Case>{{4.9f, true}, {5.0f, false}}) {
        hero->transform()->SetPosition({c.side, 0.0f, 0.0f});
        BarrierController* b = Barrier(60.0f, 1.0f);
        GameObject* lights = GameObject::Create("Lights", b->transform());
        b->listLights = lights;
        b->CallStart();
        // The lights are off right after CallStart, so lights seen later were switched on during
        // the frames.
        EXPECT_FALSE(lights->activeSelf());
        Frames(3);
        // Set in both cases: the pass counts as decided even when the answer was no.
        EXPECT_TRUE(b->statusPlay);
        EXPECT_EQ(lights->activeSelf(), c.lights) << c.side;
        // Switched off by hand, so that a second decision in the same pass would show as lights
        // coming back on.
        lights->SetActive(false);
        Frames(3);
        EXPECT_FALSE(lights->activeSelf());  // decided once this pass
    }
}

TEST_F(BarrierItemTest, CoinLineIsRevealedAtFiftyUnitsWhileAheadOfTheHero) {
    Modules::statusGame = StatusGame::play;
    GameObject* hero = MakeHero();
    // 51 is just outside the reveal distance and stays hidden through the frames; the move to
    // exactly 50 reveals the line. checkShowItems is set while the line still waits and drops once
    // it has been revealed.
    ItemInformation* line = CoinLine(51.0f);
    line->CallStart();
    EXPECT_TRUE(line->checkShowItems);
    EXPECT_FALSE(AllChildrenShown(line->gameObject()));
    Frames(3);
    EXPECT_FALSE(AllChildrenShown(line->gameObject()));
    line->transform()->SetPosition({0.0f, 0.0f, 50.0f});
    Frames(3);
    EXPECT_TRUE(AllChildrenShown(line->gameObject()));
    EXPECT_FALSE(line->checkShowItems);

    // At z 5 the line is well within 50 units, so nothing but the hero standing level with it can
    // keep it hidden.
    ItemInformation* level = CoinLine(5.0f);
    hero->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    level->CallStart();
    Frames(3);
    EXPECT_FALSE(AllChildrenShown(level->gameObject()));  // level with the hero: stays hidden
}

TEST_F(BarrierItemTest, PickupsFollowTheirShowRules) {
    Modules::statusGame = StatusGame::play;
    GameObject* token = GameObject::Create("TokenStar");
    // The token template is itself hidden, yet the last row expects a shown pickup, so the
    // template's own state must not carry over to it.
    token->SetActive(false);
    Modules::listMissions = {ListMissionsClass(nullptr, token)};
    Modules::indexItemMissions = 0;
    struct Case { TypeItems type; bool height; bool rocket; std::string mission; bool shown; };
    // Neighbouring rows differ in one setting: the first two in the rocket, the next two in the
    // height flag, and the last two in whether there is mission data.
    const std::vector<Case> cases = {
        {TypeItems::magnet, false, false, "", true},
        {TypeItems::magnet, false, true, "", false},   // flying: only air items
        {TypeItems::magnet, true, true, "", true},
        {TypeItems::missions, false, false, "", false},
        {TypeItems::missions, false, false, "1;2;3", true},
    };
    for (const Case& c : cases) {
        Modules::useRocket = c.rocket;
        Modules::dataMissionsUse = c.mission;
        GameObject* go = GameObject::Create("Item");
        go->transform()->SetPosition({0.0f, 0.0f, 60.0f});
        auto* item = go->AddComponent<ItemInformation>();
        item->typeItem = c.type;
        item->heightItem = c.height;
        item->CallStart();
        EXPECT_EQ(go->activeSelf(), c.shown) << static_cast<int>(c.type) << " rocket " << c.rocket;
    }
    // The list is static and outlives this test, so the entry for its token is dropped here.
    Modules::listMissions.clear();
}

// Mission pickups wear the wanted token, challenge pickups the next missing letter; a pickup with
// nothing to show stays hidden.
TEST_F(BarrierItemTest, TokenAndLetterPickupsWearTheModelThatIsWanted) {
    Modules::statusGame = StatusGame::play;
    // The single child lets the check on childCount further down tell a full copy from a bare
    // object.
    auto templateNamed = [](const char* name) {
        GameObject* t = GameObject::Create(name);
        GameObject::Create("Part", t->transform());
        return t;
    };
    Modules::listMissions = {ListMissionsClass(nullptr, templateNamed("TokenStar")),
                             ListMissionsClass(nullptr, templateNamed("TokenGem"))};
    Modules::listChallenge = {ListChallengeClass("R", templateNamed("LetterR")),
                              ListChallengeClass("U", templateNamed("LetterU"))};
    Modules::dataMissionsUse = "m";
    Modules::dataChallengeUse = "c";
    // indexText is the position of the first required letter not yet collected. With R collected
    // it is 1, the U; with R and U it is 2, the N, for which listChallenge has no entry; with the
    // whole word it is 3, one past the end. The last two leave the pickup hidden.
    Modules::listTextRequire = {"R", "U", "N"};
    auto pickup = [](TypeItems type) {
        GameObject* go = GameObject::Create("Pickup");
        go->transform()->SetPosition({0.0f, 0.0f, 60.0f});
        auto* item = go->AddComponent<ItemInformation>();
        item->typeItem = type;
        item->meshShow = GameObject::Create("Model", go->transform());
        return item;
    };
    struct Case { TypeItems type; int kind; std::vector<std::string> collected; const char* wears; int indexText; };
    const std::vector<Case> cases = {
        {TypeItems::missions, 1, {}, "TokenGem", -1},
        {TypeItems::missions, 2, {}, nullptr, -1},   // a kind without a token
        {TypeItems::challenge, 0, {}, "LetterR", 0},
        {TypeItems::challenge, 0, {"R"}, "LetterU", 1},
        {TypeItems::challenge, 0, {"R", "U"}, nullptr, 2},  // no model for N
        {TypeItems::challenge, 0, {"R", "U", "N"}, nullptr, 3},  // word complete
    };
    for (const Case& c : cases) {
        Modules::indexItemMissions = c.kind;
        Modules::listTextColect = c.collected;
        ItemInformation* item = pickup(c.type);
        item->CallStart();
        const std::string what = std::to_string(static_cast<int>(c.type)) + " kind " + std::to_string(c.kind) +
                                 " collected " + std::to_string(c.collected.size());
        EXPECT_EQ(item->gameObject()->activeSelf(), c.wears != nullptr) << what;
        // The -1 in the mission rows is a filler that is not compared.
        if (c.type == TypeItems::challenge) {
            EXPECT_EQ(item->indexText, c.indexText) << what;
        }
        // A hidden pickup wears nothing, so the model checks below do not apply to it.
        if (!c.wears) continue;
        ASSERT_TRUE(item->meshShow) << what;
        EXPECT_EQ(item->meshShow->name(), c.wears) << what;
        EXPECT_EQ(item->meshShow->transform()->parent(), item->transform()) << "a copy on the pickup";
        EXPECT_EQ(item->meshShow->transform()->childCount(), 1);
        // Shown again for the same model, the pickup keeps its copy.
        GameObject* copy = item->meshShow.get();
        // Comparing the pointers catches a second copy that would look the same by name and child
        // count.
        item->CallStart();
        EXPECT_EQ(item->meshShow.get(), copy) << what;
    }
    Modules::listMissions.clear();
    Modules::listChallenge.clear();
    Modules::listTextRequire.clear();
    Modules::listTextColect.clear();
}

TEST_F(BarrierItemTest, ContinueClearsBarriersAndPickupsButNotTrackMarkers) {
    BarrierController* b = Barrier(5.0f, 1.0f);
    // Set by hand, so that false at the end proves the clearing reset it.
    b->startNow = true;
    auto* volume = GameObject::Create("Volume", b->transform())->AddComponent<BarrierInformation>();
    auto* wall = GameObject::Create("Wall", b->transform())->AddComponent<BarrierInformation>();
    wall->neverDestroy = true;
    // The wall goes first, while the barrier is still shown; after the volume has hidden it, this
    // check could no longer tell the two apart.
    wall->ClearForReborn();
    EXPECT_TRUE(b->gameObject()->activeSelf());
    volume->parentBarrier = b->gameObject();
    volume->ClearForReborn();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(b->startNow);
    // The coin stands for pickups that are cleared, the tunnel start for track markers that must
    // survive.
    for (TypeItems type : {TypeItems::coin, TypeItems::startTunner}) {
        auto* item = GameObject::Create("Item")->AddComponent<ItemInformation>();
        item->typeItem = type;
        item->startNow = true;
        item->ClearForReborn();
        EXPECT_EQ(item->gameObject()->activeSelf(), type == TypeItems::startTunner);
    }
}

TEST_F(BarrierItemTest, AirLineOffersPowerUpsWhenTheCoinCountReachesHalfTheLowerBound) {
    struct Case { float lower; int expectedCoin; };
    // Half of 15 is 7.5 and half of 13 is 6.5, and the expected 8 and 6 are what rounding halves
    // to the even number gives. Rounding halves up would turn the second into 7.
    for (const Case& c : std::vector<Case>{{15.0f, 8}, {13.0f, 6}}) {
        Modules::statusGame = StatusGame::play;
        Modules::useJumper = true;  // with the trampoline the power-ups always come
        GameObject* home = GameObject::Create("PoolOthers");
        auto* high = home->AddComponent<HighItemsController>();
        high->rangeChange = {c.lower, 30.0f};
        // Twenty hidden coins are more than either expected count, so the pool does not run dry
        // before the power-ups are due.
        for (int k = 0; k < 20; ++k) {
            GameObject* coin = GameObject::Create("AirCoin", home->transform());
            coin->AddComponent<ItemInformation>()->heightItem = true;
            coin->SetActive(false);
            high->listCoins.emplace_back(coin);
        }
        for (TypeItems type : {TypeItems::magnet, TypeItems::jetpack}) {
            GameObject* item = GameObject::Create("AirItem", home->transform());
            auto* info = item->AddComponent<ItemInformation>();
            info->typeItem = type;
            info->heightItem = true;
            item->SetActive(false);
            high->listItems.emplace_back(item);
        }
        int coinsWhenItems = -1;
        // The loop ends in the step that shows the first power-up. If none comes within 400 frames
        // the count stays at -1 and the comparison below fails, so the test cannot hang.
        for (int step = 0; step < 400 && coinsWhenItems < 0; ++step) {
            // Move shown air coins towards the hero like the track would.
            for (const auto& coin : high->listCoins)
                if (coin->activeSelf()) coin->transform()->Translate({0.0f, 0.0f, -1.0f}, Space::World);
            Frames(1);
            // Read in the very frame the item appears, before further coins can raise the count.
            if (high->listItems[0]->activeSelf()) coinsWhenItems = high->runCoinLane;
        }
        EXPECT_EQ(coinsWhenItems, c.expectedCoin) << c.lower;
        EXPECT_TRUE(high->listItems[1]->activeSelf());  // two items beside the line, in the other lanes
        EXPECT_NE(high->listItems[0]->transform()->position().x, high->listItems[1]->transform()->position().x);
        // Ending the jump has to close the air line: two frames later it is locked and its first
        // coin is hidden again.
        Modules::useJumper = false;
        Frames(2);
        EXPECT_TRUE(high->lockAllItem);
        EXPECT_FALSE(high->listCoins[0]->activeSelf());
        // Clears the finished round, so its controller and coins do not run on beside those of the
        // next case.
        engine_->DestroyAll();
    }
}

TEST_F(BarrierItemTest, MagnetCaptureAddsExactlyOneCoinAndHidesIt) {
    Modules::statusGame = StatusGame::play;
    GameObject* magnet = GameObject::Create("Magnet");
    auto* pull = magnet->AddComponent<MagnetController>();
    pull->speedMove = 0.5f;
    pull->radiusEnd = 0.3f;
    GameObject* track = GameObject::Create("Track");
    GameObject* coin = GameObject::Create("Coin", track->transform());
    coin->transform()->SetPosition({0.0f, 0.0f, 4.0f});
    coin->AddComponent<ItemInformation>();
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->SetTrigger(true);
    GameObject::Create("Model", coin->transform());
    // Ten frames are enough for the capture but not for the arrival. The coin has left its track,
    // so it no longer moves with it, its trigger is off, and a MoveToMagnet component has been
    // added to it.
    Frames(10);
    EXPECT_NE(coin->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(coin->transform()->parent(), nullptr);
    EXPECT_FALSE(trigger->enabled());
    // On arrival the capture is undone apart from the coin being hidden: the parent is back, the
    // trigger is on and the added component is gone, so the same coin can be used again. A count
    // of exactly 1 rules out a second payment along the way.
    Frames(60);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), track->transform());
    EXPECT_TRUE(trigger->enabled());
    EXPECT_EQ(coin->GetComponent<MoveToMagnet>(), nullptr);
}

}  // namespace
}  // namespace kv
