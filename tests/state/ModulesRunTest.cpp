/*
 * Checks the bookkeeping of a run: continues, mission rewards, item timers, coin sounds, game over
 * and worn item models. Nearly everything goes through static fields of Modules: a test sets the
 * fields it needs, calls a Modules function and reads the fields back. Where saving matters, the
 * test then calls RestartAndLoad and compares again, so a value that was changed in memory but not
 * stored fails. The saved data must be loaded before a test sets its fields, because loading fills
 * the same fields.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "state/ItemAddHero.h"
#include "state/RunHooks.h"
#include "tests/state/SavedStateFixture.h"

namespace kv::test {
namespace {

// A started game: the store's key is bound to the device, as after start-up.
class RunBookkeeping : public SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        Modules::LoadDataSave();
    }
    // Built anew for each test. The item model test steps it by one frame before it checks that a
    // removed object is gone.
    Engine engine;
};

// A page whose "MainCamera" child records the CallStart it gets.
class PageProbe : public Component {
    KV_COMPONENT(PageProbe)
public:
    // A count, not a flag, so a page opened twice reads 2 and fails the comparison with 1.
    int started = 0;
    void CallStart() { ++started; }
    const MethodTable* Methods() const override {
        // Ties the name "CallStart" to the method, so that it can be reached by name. The table is
        // built at the first call and shared by all probes.
        static const MethodTable t = MethodTable::Of<PageProbe>().Add("CallStart", &PageProbe::CallStart);
        return &t;
    }
};

// Builds a hidden page with a camera child and hands back the probe on that child through the
// second argument. The probe is a plain pointer that keeps nothing alive, so it can be used only
// while the page exists.
Ref<GameObject> MakePage(const std::string& name, PageProbe** probe) {
    GameObject* page = GameObject::Create(name);
    GameObject* cam = GameObject::Create("MainCamera", page->transform());
    *probe = cam->AddComponent<PageProbe>();
    page->SetActive(false);
    return Ref<GameObject>(page);
}

}  // namespace

TEST_F(RunBookkeeping, ContinuesCostDoublingKeysAndRefuseWithoutChange) {
    Modules::totalKey = 7;
    std::vector<int> paid;
    // Ends at the first refusal, so the list holds just the prices of the continues that were
    // granted.
    while (true) {
        const int before = Modules::totalKey;
        if (!Modules::HandleReborn()) break;
        paid.push_back(before - Modules::totalKey);
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 4})) << "the fourth continue costs 8 and 7 - 1 - 2 - 4 = 0 keys are left";
    EXPECT_EQ(Modules::totalKey, 0);
    // The refused fourth call must not count: a 4 here would mean that the counter moves before
    // the price is checked.
    EXPECT_EQ(Modules::timeSaveMe, 3);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    RestartAndLoad();
    EXPECT_EQ(Modules::totalKey, 0) << "each payment is saved at once";
}

TEST_F(RunBookkeeping, CoinBonusIsAtLeastAHundredRoundedHalfToEven) {
    // The value is rounded to whole hundreds, ties going to the even one, and raised to 100 if
    // less. So 40 rounds to 0 and pays 100, 150 is 1.5 hundreds and pays 200, 250 is 2.5 and also
    // pays 200, and 1050 is 10.5 and pays 1000.
    const std::pair<int, int> cases[] = {{40, 100}, {100, 100}, {149, 100}, {150, 200}, {250, 200}, {351, 400}, {1050, 1000}};
    for (auto [value, paid] : cases) {
        Modules::totalCoin = 0;
        Modules::BonusMissionsChallenge(0, "", value, {});
        EXPECT_EQ(Modules::totalCoin, paid) << value;
    }
}

TEST_F(RunBookkeeping, RewardCapsLeaveExactlyTheCap) {
    Modules::totalSkis = 9990;
    // 9990 + 50 would be 10040, so the cap of 9999 cuts the reward short.
    Modules::BonusMissionsChallenge(2, "", 50, {});
    EXPECT_EQ(Modules::totalSkis, 9999);
    Modules::totalScoreBooster = 5;
    Modules::totalHeadStart = 4;
    // Reward kind 4 raises the score boosters, where 5 + 9 is cut to 7, and leaves the head starts
    // alone. Kind 3 then raises those, where 4 + 9 is cut to 10.
    Modules::BonusMissionsChallenge(4, "", 9, {});
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_EQ(Modules::totalHeadStart, 4);
    Modules::BonusMissionsChallenge(3, "", 9, {});
    EXPECT_EQ(Modules::totalHeadStart, 10);
    RestartAndLoad();
    EXPECT_EQ(Modules::totalSkis, 9999);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_EQ(Modules::totalHeadStart, 10);
}

TEST_F(RunBookkeeping, TimerSlotsFollowTheRunStartItems) {
    // Takes slots one after another, passing the ones already chosen, so each choice depends on
    // those before it.
    auto fill = [](int count) {
        std::vector<int> used;
        for (int i = 0; i < count; ++i) used.push_back(Modules::ChooseTimerSlot(used));
        return used;
    };
    Modules::totalHeadStart = 0;
    Modules::totalScoreBooster = 0;
    EXPECT_EQ(fill(3), (std::vector<int>{0, 1, 2})) << "left, right, left";
    // Slots are numbered across two columns, even on the left and odd on the right, so slot 5 is
    // the right one of row 2. With a head start in stock, the choices keep to the odd slots.
    Modules::totalHeadStart = 1;
    EXPECT_EQ(fill(3), (std::vector<int>{1, 3, 5})) << "right column, rows 0 to 2";
    EXPECT_EQ(Modules::ChooseTimerSlot({1, 5}), 3) << "a freed slot is taken again";
}

TEST_F(RunBookkeeping, PowerUpDurationsGrowWithTheirLevel) {
    Modules::levelUpgradePower = 10;
    Modules::levelUpgradeSkis = 10;
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::sneaker), Vector2(35, 40));
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverboard), Vector2(40, 42));
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::coin), Vector2(40, 42)) << "any other kind uses the board's";
    // The test raises the power and board levels but not the magnet's own, and the magnet gives
    // (5, 10).
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), Vector2(5, 10));
    // Durations are counted at 50 frames a second, so 3 seconds make 150.
    EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 150);
}

TEST_F(RunBookkeeping, CoinPitchClimbsInAStreakAndRestartsAfterAPause) {
    auto clip = AudioClip::Create("coin", 1, 44100, std::vector<int16_t>(4410, 1000));
    for (int i = 0; i < 2; ++i) {
        GameObject* go = GameObject::Create("player");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        Modules::audioSource.push_back(Ref<AudioSource>(s));
    }
    std::vector<float> pitches;
    // Sets the clock by hand and takes a change of oldTimePlayCoin as the sign that the coin was
    // heard. A skipped coin leaves that field alone and records no pitch, so the times passed in
    // must differ from each other.
    auto coinAt = [&](double t) {
        Time::time = t;
        const float before = Modules::oldTimePlayCoin;
        Modules::PlayAudioClipFree(clip, true);
        if (Modules::oldTimePlayCoin != before) pitches.push_back(Modules::pitchCoin);
    };
    // The coin at 1.05 is skipped. Those from 1.3 to 2.5 each add 0.04 to the first pitch of 0.75,
    // the one at 2.8 stays at the top of 0.95, and the gap of 0.7 s before 3.5 starts again at
    // 0.75.
    for (double t : {1.0, 1.05, 1.3, 1.6, 1.9, 2.2, 2.5, 2.8, 3.5}) coinAt(t);
    const std::vector<float> expected{0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.75f};
    ASSERT_EQ(pitches.size(), expected.size()) << "the coin 0.05 s after another plays no sound";
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-5) << i;
}

TEST_F(RunBookkeeping, GameOverBooksTheRunAndOpensTheRightPage) {
    struct Case {
        int score, best, boxes;
        int expectHigh, expectBox, expectAch;
    };
    // A new best score wins over a waiting box, a box wins over the achievements, and the
    // achievements come up when there is neither. A score equal to the best counts as no new best.
    const Case cases[] = {{500, 100, 1, 1, 0, 0}, {100, 100, 1, 0, 1, 0}, {100, 100, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        // Pages and probes are made anew for each case, so the counts start at 0.
        PageProbe *high, *box, *ach;
        Modules::containHighScore = MakePage("high", &high);
        Modules::containOpenBox = MakePage("box", &box);
        Modules::containAchievement = MakePage("ach", &ach);
        Modules::containMainGame = GameObject::Create("main");
        Modules::scorePlayer = static_cast<float>(c.score);
        Modules::totalScore = static_cast<float>(c.best);
        Modules::totalMysteryBox = c.boxes;
        Modules::totalCoin = 10;
        Modules::coinPlayer = 5;
        Modules::HandleGameOver();
        EXPECT_EQ(high->started, c.expectHigh) << c.score;
        EXPECT_EQ(box->started, c.expectBox) << c.score;
        EXPECT_EQ(ach->started, c.expectAch) << c.score;
        EXPECT_FALSE(Modules::containMainGame->activeSelf());
        EXPECT_EQ(Modules::totalCoin, 15);
    }
    // The last two cases set the best score to 100 in memory only. The store must still hold the
    // 500 booked by the first case, which shows that an equal score does not overwrite it.
    RestartAndLoad();
    EXPECT_EQ(Modules::totalScore, 500.0f) << "the best score is saved, an equal one is no new best";
    EXPECT_EQ(Modules::totalCoin, 15);
}

TEST_F(RunBookkeeping, PickupsOfTheRunAreSavedWhenItIsBooked) {
    Modules::containMainGame = GameObject::Create("main");
    Modules::totalKey += 3;  // picked up during the run, not saved yet
    Modules::totalSkis += 1;
    Modules::totalHeadStart = 2;
    Modules::totalScoreBooster = 1;
    // Noted before the run is booked, since the amounts start from whatever loading gave.
    const int keys = Modules::totalKey, skis = Modules::totalSkis;
    Modules::HandleGameOver();
    RestartAndLoad();
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_EQ(Modules::totalSkis, skis);
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::totalScoreBooster, 1);
}

TEST_F(RunBookkeeping, RewardTagsPayKeysOrHoverboards) {
    // Each known tag pays two of its own kind and nothing of the other. An unknown or empty tag
    // pays nothing.
    const std::tuple<const char*, int, int> cases[] = {{"Key", 2, 0}, {"Skis", 0, 2}, {"DoubleCoins", 0, 0}, {"", 0, 0}};
    for (auto [tag, keys, skis] : cases) {
        Modules::totalKey = 0;
        Modules::totalSkis = 0;
        Modules::itemBonusViewAds = tag;
        Modules::RewardKeysSkis();
        EXPECT_EQ(Modules::totalKey, keys) << tag;
        EXPECT_EQ(Modules::totalSkis, skis) << tag;
    }
}

TEST_F(RunBookkeeping, FirstBonusPaysOnceAndUnlocksItsBoard) {
    Modules::ShowBonusFirst();
    EXPECT_EQ(Modules::totalCoin, 5000);
    EXPECT_EQ(Modules::bonusFirst, 1);
    // The mark and the unlocked board are read after a restart, so ShowBonusFirst has to save both
    // itself.
    RestartAndLoad();
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_NE(std::find(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"),
              Modules::listSkisUnlock.end());
}

TEST_F(RunBookkeeping, ItemModelsAttachToTheNamedBoneOfTheirBody) {
    GameObject* hero = GameObject::Create("hero");
    GameObject* spine = GameObject::Create("Spine", hero->transform());
    // The bone lies two levels below the hero, so a search of the direct children alone would miss
    // it.
    GameObject* back = GameObject::Create("Back", spine->transform());
    back->transform()->SetLocalPosition({0, 1, 0});
    GameObject* jetpack = GameObject::Create("Jetpack");
    jetpack->SetActive(false);
    // One entry says how the item sits on body B01: the bone's name, then position, angles and
    // scale relative to that bone.
    jetpack->AddComponent<ItemAddHero>()->setupItem = {{"B01", "Back", {0, 0, -0.2f}, {0, 180, 0}, {2, 2, 2}}};

    GameObject* worn = Modules::SetModelUseItem(hero, "B01", jetpack, "Rocket", true);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->transform()->parent(), back->transform());
    EXPECT_EQ(worn->name(), "Rocket");
    EXPECT_TRUE(worn->activeInHierarchy());
    EXPECT_NEAR(worn->transform()->localPosition().z, -0.2f, 1e-5);
    EXPECT_EQ(worn->transform()->localScale(), Vector3(2, 2, 2));
    // The item has no entry for this body, so nothing is attached and the result is null.
    EXPECT_EQ(Modules::SetModelUseItem(hero, "OTHER", jetpack, "Rocket", true), nullptr);
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Rocket"), worn);
    EXPECT_FALSE(worn->activeSelf());
    Modules::RemoveModelUseItem(hero, "Rocket");
    // Removal is complete only after a frame, so the lookup by name has to wait for it.
    engine.Frame(0.016f);
    EXPECT_EQ(Modules::GetChildObject(hero, "Rocket"), nullptr);
}

}  // namespace kv::test
