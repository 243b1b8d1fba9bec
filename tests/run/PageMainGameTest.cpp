#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"
#include "tests/run/RunFakes.h"

namespace kv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A main page with its menu and run roots, a hero and a chaser template, on a 1080 x 1920 screen.
class PageMainGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        Time::Reset();
        Input::Reset();
        Debug::SetEcho(false);
        Debug::ClearLines();
        Device::SetScreenSize(1080, 1920);
        engine.AddSystem(&input);

        GameObject* heroTemplate = GameObject::Create("Hero");
        heroTemplate->SetActive(false);
        // The log is held by shared pointer, so the fixture keeps reading it without having to
        // find the hero object that the page puts into play.
        heroLog = heroTemplate->AddComponent<FakeHero>()->log;
        Modules::listHeroUse = {heroTemplate};
        GameObject* chaserTemplate = GameObject::Create("Chaser");
        chaserTemplate->SetActive(false);
        chaserLog = chaserTemplate->AddComponent<FakeChaser>()->log;

        GameObject* camera = GameObject::Create("MainCamera");
        // The camera object stays inactive while the page is wired up and is activated last, so
        // the page does not come alive with its roots and templates still unset.
        camera->SetActive(false);
        page = camera->AddComponent<PageMainGame>();
        page->containMainGame = Root("containMainGame", true);
        page->containUIMenu = Root("containUIMenu", true);
        page->containUIPlay = Root("containUIPlay", false);
        page->containAchievement = Root("containAchievement", false);
        page->containShopItem = Root("containShopItem", false);
        page->panelGameGuide = Root("panelGameGuide", false);
        page->mesSetting = Root("mesSetting", false);
        page->rateBox = Root("rateBox", false);
        page->enemyLeft = chaserTemplate;
        GameObject* counter = GameObject::Create("TextSkis");
        page->textSkis = counter->AddComponent<Text>();
        page->textTotalKeys = GameObject::Create("TextTotalKeys")->AddComponent<Text>();
        camera->SetActive(true);
    }
    void TearDown() override {
        // The input member is declared after the engine and so is destroyed before it; taking it
        // out here keeps the engine from holding a pointer to a dead system.
        engine.RemoveSystem(&input);
        Modules::ResetToDefaults();
        Time::Reset();
        Input::Reset();
    }

    // The dialog is added to every root, so a test can read from it which calls and triggers the
    // page sent there.
    GameObject* Root(const char* name, bool shown) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<FakeDialog>();
        go->SetActive(shown);
        return go;
    }
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }
    // The page's first frame builds the menu state; then a tap starts the run.
    void StartRun() {
        engine.Frame(kFrame);
        page->ClickPlayGame(true);
    }
    FakeDialog* DialogOf(const Ref<GameObject>& go) { return go->GetComponent<FakeDialog>(); }

    Engine engine;
    InputSystem input;
    PageMainGame* page = nullptr;
    std::shared_ptr<CommandLog> heroLog, chaserLog;
};

TEST_F(PageMainGameTest, FirstFrameBuildsTheMenuStateWithHeroAndChaser) {
    // A status other than menu is set beforehand, so that finding menu afterwards proves the first
    // frame set it.
    Modules::statusGame = StatusGame::over;
    Modules::totalKey = 7;
    engine.Frame(kFrame);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
    ASSERT_TRUE(Modules::mainCharacter);
    EXPECT_TRUE(Modules::mainCharacter->transform()->IsChildOf(page->containMainGame->transform()));
    EXPECT_EQ(heroLog->count("clip actionMenu"), 1);
    ASSERT_TRUE(page->createEnemyLeft);
    EXPECT_EQ(chaserLog->count("clip idleStart"), 1);
    EXPECT_EQ(page->textTotalKeys->text, "7");
    EXPECT_EQ(Modules::containMainGame, page->containMainGame);
}

TEST_F(PageMainGameTest, HeroCodeWithoutTemplateFallsBackToTheFirstHeroWithALogLine) {
    Modules::codeHeroUse = "999";  // an older save or an edited file
    engine.Frame(kFrame);
    ASSERT_TRUE(Modules::mainCharacter);
    // The fallback also rewrites the chosen code in Modules, so later readers of it do not meet
    // the unknown one again.
    EXPECT_EQ(Modules::codeHeroUse, "001");
    const auto& lines = Debug::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hero code 999 is not in the catalogue: using 001"), lines.end());
    StartRun();
    RunSeconds(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(Modules::mainCharacter);
}

TEST_F(PageMainGameTest, TapStartsTheSequenceAfterThePlayTransitionThenGoesLive) {
    Modules::gameGuide = "NO";
    StartRun();
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    // The extra 0.05 s is three frames, enough to step past the transition and into the start
    // sequence.
    RunSeconds(page->timePlayTransition + 0.05f);
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    EXPECT_TRUE(page->mesAniStart);
    EXPECT_EQ(heroLog->count("clip ohNo"), 1);
    EXPECT_EQ(chaserLog->count("clip run"), 1);
    // With the 0.05 s already spent this makes at most 0.85 s of the clip, so the run must not be
    // live yet; the 0.3 s that follow bring it to about 1.15 s, past the end.
    RunSeconds(0.8f);  // the dismay clip lasts 1 s
    EXPECT_EQ(Modules::statusGame, StatusGame::start);
    RunSeconds(0.3f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(page->mesAniStart);
    EXPECT_TRUE(page->containUIPlay->activeSelf());
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    EXPECT_EQ(heroLog->count("ReStart"), 1);
    EXPECT_EQ(chaserLog->count("ReStart"), 1);
    EXPECT_FALSE(page->panelGameGuide->activeSelf());
}

TEST_F(PageMainGameTest, StartSequenceMovesTheChaserAtMostSevenAndAHalfUnitsASecond) {
    // Starting 17 units behind the target depth of -3 keeps the chaser on the move for over two
    // seconds at this speed, so the measured frame is a full step of 7.5 / 60 = 0.125 units and
    // not a shorter last one.
    page->pointStartEnemyLeft = {-1.0f, 0.0f, -20.0f};
    StartRun();
    RunSeconds(page->timePlayTransition + 0.05f);
    const Vector3 before = page->createEnemyLeft->transform()->position();
    engine.Frame(kFrame);
    const Vector3 after = page->createEnemyLeft->transform()->position();
    EXPECT_NEAR(glm::distance(before, after), 7.5f * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(page->pointEnemyLeftTarget.z, -3.0f);
}

TEST_F(PageMainGameTest, ResetGameReturnsFromARunToTheMenu) {
    StartRun();
    RunSeconds(2.0f);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    Modules::statusGame = StatusGame::over;
    page->ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    EXPECT_FALSE(page->containUIPlay->activeSelf());
}

TEST_F(PageMainGameTest, AutoTapPlayStartsTheNextRunWithoutATap) {
    engine.Frame(kFrame);
    Modules::autoTapPlay = true;
    page->ResetGame();
    // The reset uses the flag up, so one request starts one run.
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_FALSE(page->containUIMenu->activeSelf());
    RunSeconds(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(PageMainGameTest, FirstRunStartsTheTutorialUnlessRacingOnline) {
    StartRun();
    RunSeconds(2.0f);
    EXPECT_TRUE(page->panelGameGuide->activeSelf());
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_FALSE(Modules::allowUseHoverbike);

    page->ResetGame();
    // The first run left the panel open; it is hidden by hand so that finding it hidden later
    // shows the second run did not open it.
    page->panelGameGuide->SetActive(false);
    page->ClickPlayGame(false);
    // The online flag goes up after the click but before the start sequence has ended, in time for
    // the choice about the tutorial.
    Modules::startViewOnline = true;
    RunSeconds(2.0f);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_FALSE(page->panelGameGuide->activeSelf());
}

// Starts with a live run, the tutorial off and an empty hero log, so a test can compare the whole
// list of calls with the moves it made.
class PageSwipeTest : public PageMainGameTest {
protected:
    void SetUp() override {
        PageMainGameTest::SetUp();
        Modules::gameGuide = "NO";
        StartRun();
        RunSeconds(2.0f);
        heroLog->calls.clear();
    }
};

// The press sets the starting point and the stays are measured from it. A swipe needs more than
// the threshold, so 108 px does nothing and 109 px fires; the later stay at 400 px adds no second
// call because this touch has had its swipe.
TEST_F(PageSwipeTest, OneSwipePerTouchPastTheScaledThreshold) {
    ASSERT_FLOAT_EQ(page->minSwipeDistX, 48.0f);  // default sensitivity lowers 50 by 2
    page->InputButtonDown({500.0f, 900.0f});
    page->InputButtonStay({608.0f, 900.0f});  // exactly 108 px: not yet
    EXPECT_TRUE(heroLog->calls.empty());
    page->InputButtonStay({609.0f, 900.0f});
    page->InputButtonStay({900.0f, 900.0f});
    ASSERT_EQ(heroLog->calls, std::vector<std::string>{"right first"});
    page->InputButtonUp();
    EXPECT_EQ(page->oldSwipe, "");
}

// Screen y grows upwards, so going from 900 to 785 is a move down. A threshold of 48 in the 480 x
// 800 reference comes to 48 * 1920 / 800 = 115.2 px here, which is why 115 px is too short and 116
// px counts.
TEST_F(PageSwipeTest, VerticalSwipesUseTheScreenHeight) {
    page->InputButtonDown({500.0f, 900.0f});
    page->InputButtonStay({500.0f, 900.0f - 115.0f});
    EXPECT_TRUE(heroLog->calls.empty());
    page->InputButtonStay({500.0f, 900.0f - 116.0f});
    page->InputButtonUp();
    // The pause outlasts the double-tap window, so the next press counts as a touch of its own.
    RunSeconds(0.3f);
    page->InputButtonDown({100.0f, 100.0f});
    // Both axes move 200 px, past either threshold, and the tie goes to the vertical.
    page->InputButtonStay({300.0f, 300.0f});  // exact diagonal
    EXPECT_EQ(heroLog->calls, (std::vector<std::string>{"down first", "up first"}));
}

// Taps are paired when the finger goes down, so the later presses need no release between them.
// The second press uses up the pair: the third finds no partner and the fourth completes a new
// one, which gives two calls for four presses.
TEST_F(PageSwipeTest, TwoQuickNearTapsCallAHoverboardAndAThirdStartsANewPair) {
    const Vector2 at{540.0f, 960.0f};
    page->InputButtonDown(at);
    page->InputButtonUp();
    engine.Frame(kFrame);
    page->InputButtonDown(at + Vector2(22.0f, 0.0f));
    EXPECT_EQ(heroLog->count("UseSkis"), 1);
    page->InputButtonDown(at);
    EXPECT_EQ(heroLog->count("UseSkis"), 1);
    page->InputButtonDown(at);
    EXPECT_EQ(heroLog->count("UseSkis"), 2);
}

// Each pair fails on one condition alone. The first two presses come with no time between them but
// 30 px apart, while the third falls on the very spot of the second but 0.3 s later.
TEST_F(PageSwipeTest, TapsFartherApartOrSlowerAreNoDoubleTap) {
    page->InputButtonDown({540.0f, 960.0f});
    page->InputButtonDown({540.0f, 990.0f});  // 30 px apart
    RunSeconds(0.3f);  // past the 0.25 s window
    page->InputButtonDown({540.0f, 990.0f});
    EXPECT_EQ(heroLog->count("UseSkis"), 0);
}

TEST_F(PageSwipeTest, StoppedTimeClearsTheSwipeStateSoAHeldFingerDoesNothing) {
    page->InputButtonDown({500.0f, 900.0f});
    Time::timeScale = 0.0f;
    // The frame with time stopped is what clears the touch. The stay after time resumes is 400 px
    // from the old press and would be a swipe to the right if that press were still remembered.
    engine.Frame(kFrame);
    EXPECT_FALSE(page->firstSwipe);
    page->InputButtonStay({900.0f, 900.0f});
    Time::timeScale = 1.0f;
    page->InputButtonStay({900.0f, 900.0f});
    EXPECT_TRUE(heroLog->calls.empty());
}

TEST_F(PageSwipeTest, KeyGesturesSteerTheHero) {
    Input::InjectGesture(Gesture::SwipeLeft);
    Input::InjectGesture(Gesture::DoubleTap);
    // Both gestures are injected before this one frame, which handles them in the order they came.
    engine.Frame(kFrame);
    EXPECT_EQ(heroLog->calls, (std::vector<std::string>{"left first", "UseSkis"}));
}

// A higher sensitivity asks for a shorter swipe: the threshold falls from 60 at 0 to 40 at 100,
// and the default of 48 lies between them.
TEST_F(PageMainGameTest, SensitivityMovesBothThresholds) {
    Modules::valueSensitivity = 0;
    page->UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 60.0f);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, 60.0f);
    Modules::valueSensitivity = 100;
    page->UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 40.0f);
}

TEST_F(PageMainGameTest, BackKeyOpensSettingsInTheMenuButNotOverADialog) {
    engine.Frame(kFrame);
    Input::InjectKey(KeyCode::Escape, true);
    engine.Frame(kFrame);
    EXPECT_TRUE(page->mesSetting->activeSelf());
    EXPECT_EQ(DialogOf(page->mesSetting)->calls, std::vector<std::string>{"StartShowMessage"});
    EXPECT_EQ(Debug::Lines().back(), "Settings open");
    // The key has to be released first, or the second injection would not be a new press. The call
    // count staying at one then shows that the open dialog held the key back.
    Input::InjectKey(KeyCode::Escape, false);
    engine.Frame(kFrame);
    Input::InjectKey(KeyCode::Escape, true);
    engine.Frame(kFrame);
    EXPECT_EQ(DialogOf(page->mesSetting)->calls.size(), 1u);
}

TEST_F(PageMainGameTest, RateDialogOpensASecondAfterTheMenuOnlyWhenNothingElseIsOpen) {
    Modules::totalUseGame = 3;
    engine.Frame(kFrame);
    RunSeconds(1.1f);
    EXPECT_TRUE(page->rateBox->activeSelf());
    EXPECT_EQ(DialogOf(page->rateBox)->triggers, std::vector<std::string>{"TriOpen"});

    // The box is closed by hand before each further case, since it would otherwise still be open
    // from the first one.
    page->rateBox->SetActive(false);
    page->mesSetting->SetActive(true);
    page->ResetGame();
    RunSeconds(1.1f);
    EXPECT_FALSE(page->rateBox->activeSelf());

    page->mesSetting->SetActive(false);
    page->ResetGame();
    page->ClickPlayGame(false);  // the run started before the second passed
    RunSeconds(1.1f);
    EXPECT_FALSE(page->rateBox->activeSelf());
}

TEST_F(PageMainGameTest, PageButtonsSwapTheMainRootForTheirPageAndStartIt) {
    // The page's controller sits on a child named MainCamera, and it is this child that gets
    // CallStart. The shop root has no such child, which makes it the case of a page without a
    // controller.
    GameObject* inner = GameObject::Create("MainCamera", page->containAchievement->transform());
    FakeDialog* scorePage = inner->AddComponent<FakeDialog>();
    engine.Frame(kFrame);
    page->ButtonRankingClick();
    EXPECT_FALSE(page->containMainGame->activeSelf());
    EXPECT_TRUE(page->containAchievement->activeSelf());
    EXPECT_EQ(scorePage->calls, std::vector<std::string>{"CallStart"});
    page->ButtonShopClick();  // a page without its controller yet still opens
    EXPECT_TRUE(page->containShopItem->activeSelf());
}

TEST_F(PageMainGameTest, MenuCounterEffectShowsTheStockFirstThenOnlyChanges) {
    Modules::totalSkis = 5;
    engine.Frame(kFrame);
    RunSeconds(2.0f);
    // The new stock is noted before the label shows it: after 2 s the old value is already 5 while
    // the text is still empty, and the digits come within the next 0.35 s.
    EXPECT_EQ(page->oldValueSkis, 5);
    EXPECT_EQ(page->textSkis->text, "");
    RunSeconds(0.35f);
    EXPECT_EQ(page->textSkis->text, "5");
    Modules::totalSkis = 3;
    RunSeconds(2.0f);
    EXPECT_EQ(page->oldValueSkis, 3);
    Modules::statusGame = StatusGame::play;  // no effect outside the menu
    Modules::totalSkis = 9;
    RunSeconds(2.0f);
    EXPECT_EQ(page->oldValueSkis, 3);
}

// The first click takes one game from the allowance. Once the limit is reported, the second click
// takes none, logs the reason and leaves the menu up.
TEST_F(PageMainGameTest, TournamentLimitStopsTheRunWithALogLine) {
    GameObject* controller = GameObject::Create("TournamentStart");
    FakeTournament* gate = controller->AddComponent<FakeTournament>();
    page->_isTournament = true;
    page->tournamentStart = controller;
    engine.Frame(kFrame);
    page->ClickPlayGame(true);
    EXPECT_EQ(gate->reduced, 1);
    gate->reached = true;
    page->ResetGame();
    page->ClickPlayGame(true);
    EXPECT_EQ(gate->reduced, 1);
    EXPECT_EQ(Debug::Lines().back(), "Reached Max Games Today");
    EXPECT_TRUE(page->containUIMenu->activeSelf());
    // Two seconds are enough for a start to go live in the other tests. Still being in the menu
    // shows that the refused click began nothing and that the start begun by the first click was
    // dropped by the reset.
    RunSeconds(2.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

}  // namespace
}  // namespace kv
