// The account screens as the game builds them, over a fake back-end: a session that has ended is
// renewed silently once, and a failed screen asks again when the player taps its retry button.
#include <gtest/gtest.h>

#include "content/scenes/LeaderboardScene.h"
#include "content/scenes/MenuScene.h"
#include "online/BackendSession.h"
#include "platform/core/ContentPath.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/GameSettings.h"
#include "tests/support/FakeBackend.h"
#include "tests/online/OnlineFixture.h"

namespace kv {
namespace {

using nlohmann::json;

// Adds a scriptable back-end to the headless engine. Session, languages and settings are
// process-wide, so each test starts from a reset session and must choose its own service address.
class AccountScreensTest : public test::OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        BackendSession::Reset();
        // The status tests compare English sentences, so the real language files have to load
        // before a scene is built.
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        backend_.Reply("leaderboard/get", 200,
                       {{"leaderboard", {{{"position", 0}, {"playerId", "P1"}, {"displayName", "Ann"}, {"statValue", 70}}}}});
    }
    void TearDown() override {
        // The base class aborts open web requests and drops the engine first; only then are the
        // session and settings they may use reset.
        OnlineFixture::TearDown();
        BackendSession::Reset();
        GameSettings::Reset();
    }
    void UseAddress(const std::string& address) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(GameSettings::SetServicesAddress(address, &error)) << error;
    }
    // Runs frames until the login callback fires, without looking at its result. The reply set
    // here stays in force for later logins too, until another Reply replaces it.
    void SignIn(const std::string& token) {
        backend_.Reply("login/custom-id", 200, {{"playerId", "P1"}, {"sessionToken", token}});
        bool done = false;
        BackendSession::LoginWithDevice(false, [&](const LoginResult&) { done = true; }, nullptr);
        ASSERT_TRUE(RunUntil([&] { return done; }));
    }
    // Call names in the order received, so comparing the whole list catches extra, missing and
    // reordered requests alike.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& r : backend_.received()) calls.push_back(r.call);
        return calls;
    }
    // Needs a built leaderboard scene, since the Rows object is used without a null check. Only
    // texts on objects named TextName count, which leaves out the other texts of a row.
    static std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (Text* t : GameObject::Find("Rows")->GetComponentsInChildren<Text>())
            if (t->gameObject()->name() == "TextName") names.push_back(t->text);
        return names;
    }
    // A missing or hidden status gives an empty string, so comparing with "" means that no message
    // is on screen.
    static std::string Status(const char* name) {
        GameObject* status = GameObject::Find(name);
        return status && status->activeInHierarchy() ? status->GetComponent<Text>()->text : std::string();
    }

    test::FakeBackend backend_;
};

TEST_F(AccountScreensTest, AnEndedSessionIsRenewedWithTheDeviceOnceAndTheCallRepeated) {
    UseAddress(backend_.address());
    SignIn("stale-token");  // the service no longer knows this one
    // Replaces the login reply only after the first sign-in, so the first login yields the stale
    // token and the renewal yields the one the service accepts.
    backend_.Reply("login/custom-id", 200, {{"playerId", "P1"}, {"sessionToken", test::FakeBackend::kToken}});
    LeaderboardScene::Build();
    ASSERT_TRUE(RunUntil([&] { return !RowNames().empty(); }));
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Ann"});
    // The first leaderboard call is refused, the second login renews the session, and the repeated
    // call then fills the row.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"login/custom-id", "leaderboard/get", "login/custom-id", "leaderboard/get"}));
}

TEST_F(AccountScreensTest, ARenewalThatDoesNotHelpIsReportedNotRetriedAgain) {
    UseAddress(backend_.address());
    SignIn("stale-token");  // and the renewal hands out a stale token again
    LeaderboardScene::Build();
    ASSERT_TRUE(RunUntil([&] { return Logged("Error while received leaderboard value !"); }));
    // About thirty more frames give a third attempt the chance to show up in the call list before
    // it is compared.
    RunSeconds(0.5f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"login/custom-id", "leaderboard/get", "login/custom-id", "leaderboard/get"}));
    EXPECT_TRUE(RowNames().empty());
}

TEST_F(AccountScreensTest, TheLeaderboardSaysTheServiceIsDownAndItsRetryButtonAsksAgain) {
    // Port 1 on the loopback address stands for a service that does not answer, so the failure
    // needs no outside network.
    UseAddress("http://127.0.0.1:1");
    LeaderboardScene::Build();
    ASSERT_TRUE(RunUntil([&] { return Button::FindClickable("ButtonRetryLeaderboard") != nullptr; }));
    EXPECT_EQ(Status("TextLeaderboardStatus"), "The game service cannot be reached. Try again.");
    EXPECT_TRUE(Button::FindClickable("ButtonHome")) << "the way back stays open";

    UseAddress(backend_.address());
    // The session is set up before the click, so the retry goes out with a token the service
    // accepts and no renewal is involved.
    SignIn(test::FakeBackend::kToken);
    Button::FindClickable("ButtonRetryLeaderboard")->Click();
    ASSERT_TRUE(RunUntil([&] { return !RowNames().empty(); }));
    EXPECT_EQ(Status("TextLeaderboardStatus"), "");
    // After a success the button must no longer be clickable, as the wait above only showed that
    // it appeared on failure.
    EXPECT_FALSE(Button::FindClickable("ButtonRetryLeaderboard"));
}

TEST_F(AccountScreensTest, TheMenuSaysTheServiceIsDownAndItsRetryButtonSignsIn) {
    UseAddress("http://127.0.0.1:1");
    MenuScene::Build();
    ASSERT_TRUE(RunUntil([&] { return Button::FindClickable("ButtonRetryLogin") != nullptr; }));
    EXPECT_EQ(Status("TextAccountStatus"), "The game service cannot be reached. Try again.");
    // Being offline must not block play, while the name entry stays away until a login has
    // succeeded.
    EXPECT_TRUE(Button::FindClickable("ButtonPlay"));
    EXPECT_FALSE(Button::FindClickable("ButtonSubmitName"));

    UseAddress(backend_.address());
    // The profile holds an id but no display name, which makes the menu offer the name entry and
    // log that the player data is incomplete.
    backend_.Reply("login/custom-id", 200,
                   {{"playerId", "P1"}, {"sessionToken", test::FakeBackend::kToken}, {"profile", {{"playerId", "P1"}}}});
    Button::FindClickable("ButtonRetryLogin")->Click();
    ASSERT_TRUE(RunUntil([&] { return Button::FindClickable("ButtonSubmitName") != nullptr; }));
    EXPECT_EQ(Status("TextAccountStatus"), "");
    EXPECT_TRUE(Logged("Player data not complete, must play one time"));
}

}  // namespace
}  // namespace kv
