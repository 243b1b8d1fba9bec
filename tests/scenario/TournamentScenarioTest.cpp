// The daily tournament in the real tournament scene, in process, against a real karvolin-services
// on loopback: the games left are read before a ranked run is decided, one game is taken per run,
// the score goes to the leaderboard with the charge's ticket, and an empty balance refuses the run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "content/heroes/HeroCatalog.h"
#include "content/scenes/MainGameScene.h"
#include "online/BackendSession.h"
#include "online/PageAchievement.h"
#include "online/TournamentStart.h"
#include "platform/core/ContentPath.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/PageMainGame.h"
#include "run/TournamentGate.h"
#include "state/AllLanguages.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "tests/support/ServiceProcess.h"
#include "tests/online/OnlineFixture.h"

namespace kv {
namespace {

using nlohmann::json;

// Each test starts its own service process and drives the real scene through button taps, while
// Api asks the service directly what it holds. The game and Api log in with the same device id, so
// both see one account.
class TournamentScenarioTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // The session and settings are global state, so they are cleared around each test to keep
        // one test's login or service address from reaching the next.
        BackendSession::Reset();
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        // The tests compare on-screen texts with English sentences, so the language index is
        // fixed.
        Modules::indexLanguage = 0;
    }
    void TearDown() override {
        OnlineFixture::TearDown();
        BackendSession::Reset();
        GameSettings::Reset();
    }

    // The service, and the device signed in and named as the menu leaves it.
    void StartService(const std::vector<std::string>& options) {
        service_ = std::make_unique<test::ServiceProcess>(KARVOLIN_SERVICES_BINARY, options);
        ASSERT_TRUE(service_->ready()) << service_->Log();
        std::string error;
        ASSERT_TRUE(GameSettings::SetServicesAddress(service_->address(), &error)) << error;
        // Callbacks arrive while RunUntil turns the engine, and they write to these locals by
        // reference, so each wait must finish before the function returns.
        bool signedIn = false;
        BackendSession::LoginWithDevice(false, [&](const LoginResult&) { signedIn = true; }, nullptr);
        ASSERT_TRUE(RunUntil([&] { return signedIn; }));
        bool named = false;
        BackendSession::Client()->UpdateDisplayName({"Ranked Rider"}, [&](const UpdateDisplayNameResult&) { named = true; },
                                                    nullptr);
        ASSERT_TRUE(RunUntil([&] { return named; }));
    }
    // Returns null if the scene has no such object or component, which is why each test asserts
    // the pointer before using it.
    TournamentStart* BuildTournamentScene() {
        MainGameScene::Build(true);
        GameObject* object = GameObject::Find("TournamentStart");
        return object ? object->GetComponent<TournamentStart>() : nullptr;
    }
    static void Tap(const char* name) {
        // A failed assertion here ends only Tap, not the test that called it, so the button's name
        // is logged to tell which tap went wrong.
        Button* button = Button::FindClickable(name);
        ASSERT_TRUE(button) << name;
        button->Click();
    }
    // What the service holds, asked the way any client would.
    json Api(const std::string& call, const json& body) {
        // The port is whatever follows the last colon, so an address ending in :8123 gives 8123;
        // searching from the end skips the colon after the scheme.
        httplib::Client client("127.0.0.1", std::stoi(service_->address().substr(service_->address().rfind(':') + 1)));
        auto login = client.Post("/api/login/custom-id", json{{"customId", kDevice}}.dump(), "application/json");
        const std::string token = json::parse(login->body)["sessionToken"];
        auto answer = client.Post("/api/" + call, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
        // No answer gives null, so Board() then yields null too, which counts as empty and keeps a
        // RunUntil on it waiting.
        return answer ? json::parse(answer->body) : json();
    }
    int GamesLeft() { return Api("inventory/get", json::object())["virtualCurrency"]["GM"]; }
    json Board() {
        return Api("leaderboard/get", {{"statisticName", "TestLeaderBoard"}, {"startPosition", 0}, {"maxResultsCount", 100}})
            ["leaderboard"];
    }
    // Ends the run by setting the state and score directly, so the score is exact and no crash has
    // to be played.
    void EndRun(float score) {
        Modules::statusGame = StatusGame::over;
        Modules::scorePlayer = score;
        Modules::HandleGameOver();
        // A first score is a new best: its page hands over to the score page on a tap.
        if (Button::FindClickable("ButtonTapToContinue")) Tap("ButtonTapToContinue");
    }

    std::unique_ptr<test::ServiceProcess> service_;
};

TEST_F(TournamentScenarioTest, OneGameAllowsOneRankedRunWhoseScoreReachesTheLeaderboardThenRunsAreRefused) {
    // A window over the whole year makes the test independent of the real date, and a single game
    // makes the second run the refused one.
    StartService({"--currency", "GM=1", "--tournament-window", "01-01..12-31"});
    TournamentStart* tournament = BuildTournamentScene();
    ASSERT_TRUE(tournament);
    // The text and the tap below depend on the count, so its answer has to arrive first.
    ASSERT_TRUE(RunUntil([&] { return tournament->balanceRead(); }));
    EXPECT_TRUE(Logged("Remaning Games Today is 1"));
    ASSERT_TRUE(tournament->textStatus);
    EXPECT_EQ(tournament->textStatus->text, "Ranked games left today: 1");

    Tap("ButtonTapToPlay");
    RunSeconds(0.6f);
    EXPECT_NE(Modules::statusGame, StatusGame::menu) << "the ranked run started";
    // The run starts without waiting for the charge's answer to be seen here, so the ticket is
    // awaited separately before the balance is checked.
    ASSERT_TRUE(RunUntil([&] { return tournament->hasTicket(); }));
    EXPECT_EQ(GamesLeft(), 0);

    // 1234.4 is sent as 1234; the hero's own crash report further down truncates instead.
    EndRun(1234.4f);
    ASSERT_TRUE(Modules::containAchievement->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return !Board().empty(); }));
    const json board = Board();
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["displayName"], "Ranked Rider");
    EXPECT_EQ(board[0]["statValue"], 1234) << "rounded to the nearest";
    EXPECT_FALSE(tournament->hasTicket()) << "the ticket is spent";

    // No game left: the score page's play and the menu's tap both refuse, and nothing is charged.
    Debug::ClearLines();
    // The log was just cleared, so the refusal found below can only come from this tap; the same
    // is done before the menu's tap.
    Tap("ButtonPlay");
    RunSeconds(0.3f);
    EXPECT_TRUE(Logged("Reached Max Games Today"));
    EXPECT_TRUE(Modules::containAchievement->activeInHierarchy()) << "the player stays on the score page";
    Tap("ButtonGoHome");
    RunSeconds(0.3f);
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    Debug::ClearLines();
    Tap("ButtonTapToPlay");
    RunSeconds(1.0f);
    EXPECT_TRUE(Logged("Reached Max Games Today"));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    // The refused taps left the score on the board as it was.
    EXPECT_EQ(Board()[0]["statValue"], 1234);
}

TEST_F(TournamentScenarioTest, ATapBeforeTheGamesLeftAreReadWaitsForThemInsteadOfRefusing) {
    StartService({"--tournament-window", "01-01..12-31"});
    TournamentStart* tournament = BuildTournamentScene();
    ASSERT_TRUE(tournament);
    engine_->Frame(kFrame);  // the scene's first frame: the count has been asked for, not answered
    ASSERT_FALSE(tournament->balanceRead());
    Tap("ButtonTapToPlay");
    EXPECT_TRUE(tournament->spinner->activeSelf()) << "the wait is shown";
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    ASSERT_TRUE(RunUntil([&] { return tournament->balanceRead(); }));
    RunSeconds(0.6f);
    EXPECT_FALSE(tournament->spinner->activeSelf());
    EXPECT_FALSE(Logged("Reached Max Games Today"));
    EXPECT_NE(Modules::statusGame, StatusGame::menu) << "the waiting tap started the run";
    ASSERT_TRUE(RunUntil([&] { return tournament->hasTicket(); }));
    // The service starts a player with five games by default, so one run leaves four.
    EXPECT_EQ(GamesLeft(), 4);
}

TEST_F(TournamentScenarioTest, ARunStartedFromTheShopIsChargedOnce) {
    StartService({"--tournament-window", "01-01..12-31"});
    TournamentStart* tournament = BuildTournamentScene();
    ASSERT_TRUE(tournament);
    ASSERT_TRUE(RunUntil([&] { return tournament->balanceRead(); }));
    auto* page = GameObject::Find("MainCamera")->GetComponent<PageMainGame>();
    ASSERT_TRUE(page);
    // The shop's play in the tournament: the check and the charge, then the menu starts the run.
    bool sent = false;
    // The callback runs before PlayFromShop returns, as the count is already known; sent is
    // checked right after it without turning the engine.
    TournamentGate::PlayFromShop(tournament->gameObject(), [&] {
        sent = true;
        page->ClickPlayGame(true);
    });
    EXPECT_TRUE(sent);
    RunSeconds(0.6f);
    EXPECT_NE(Modules::statusGame, StatusGame::menu);
    ASSERT_TRUE(RunUntil([&] { return tournament->hasTicket(); }));
    // The extra half second lets a second charge reach the service, if ClickPlayGame made one,
    // before the balance is read.
    RunSeconds(0.5f);
    EXPECT_EQ(GamesLeft(), 4) << "one game for one run";
}

TEST_F(TournamentScenarioTest, AnUnreachableServiceIsToldAndTheNextTapTriesAgain) {
    std::string error;
    // Nothing is expected to listen on port 1, so the request fails instead of being answered.
    ASSERT_TRUE(GameSettings::SetServicesAddress("http://127.0.0.1:1", &error)) << error;
    TournamentStart* tournament = BuildTournamentScene();
    ASSERT_TRUE(tournament);
    Tap("ButtonTapToPlay");
    // The spinner going away marks the end of the failed attempt, after which the message is in
    // place.
    ASSERT_TRUE(RunUntil([&] { return !tournament->spinner->activeSelf(); }));
    EXPECT_EQ(tournament->textStatus->text, "The game service cannot be reached. Try again.");
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Logged("Reached Max Games Today")) << "an unread count refuses nothing";

    // The scene is kept, so the second tap has to recover within the same TournamentStart object.
    // The four games left at the end show that the failed attempt cost nothing.
    StartService({"--tournament-window", "01-01..12-31"});
    Tap("ButtonTapToPlay");
    ASSERT_TRUE(RunUntil([&] { return tournament->hasTicket(); }));
    RunSeconds(0.6f);
    EXPECT_NE(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(GamesLeft(), 4);
}

TEST_F(TournamentScenarioTest, TheHeroReportsItsCrashScoreThroughTheSignedInSession) {
    StartService({"--tournament-window", "01-01..12-31"});
    HeroCatalog::Register();
    TournamentStart* tournament = BuildTournamentScene();
    ASSERT_TRUE(tournament);
    ASSERT_TRUE(RunUntil([&] { return tournament->balanceRead(); }));
    Tap("ButtonTapToPlay");
    // The hero's crash counts only in live play, so this waits for the play state and not merely
    // for leaving the menu.
    ASSERT_TRUE(RunUntil([&] { return Modules::statusGame == StatusGame::play; }));
    auto* hero = Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->backendClient, BackendSession::Client());
    // 321.7 would round to 322, so the 321 expected below can only come from truncation.
    Modules::scorePlayer = 321.7f;
    hero->ColliderWithBarrier(TypeFalling::front);
    ASSERT_TRUE(RunUntil([&] { return Logged("Successufull leaderboard sent"); }));
    // This board is the Tournament statistic, separate from the TestLeaderBoard one that Board()
    // reads.
    const json board =
        Api("leaderboard/get", {{"statisticName", "Tournament"}, {"startPosition", 0}, {"maxResultsCount", 10}})["leaderboard"];
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["statValue"], 321) << "the score so far, truncated";
}

}  // namespace
}  // namespace kv
