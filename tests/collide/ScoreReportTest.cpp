// The crash's score report to the back-end service.
#include <memory>

#include "platform/backend/BackendClient.h"
#include "tests/backend/BackendOutcome.h"
#include "tests/support/FakeBackend.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

// The tests look these two texts up in the log exactly as spelled, so a change here must go with a
// change of the logged text.
constexpr const char* kSent = "Successufull leaderboard sent";
constexpr const char* kFailed = "Error while logging in/creating accunt !";

class ScoreReport : public CollideFixture {
protected:
    void SetUp() override {
        CollideFixture::SetUp();
        // A fresh client for each test, so none starts with the session another test opened.
        hero->backendClient = std::make_shared<BackendClient>(backend.address());
    }
    void TearDown() override {
        // Comes before the base teardown and before backend is destroyed, so that no request is
        // still under way when they go.
        WebRequests::AbortAll();
        CollideFixture::TearDown();
    }
    // Queues the service's answer before asking for it, then waits for the outcome, so the session
    // is settled before the caller goes on.
    void LogIn() {
        backend.Reply("login/custom-id", 200, {{"playerId", "P1"}, {"sessionToken", FakeBackend::kToken}});
        Outcome<LoginResult> login;
        hero->backendClient->LoginWithCustomId({"device-1", true, false}, login.ok(), login.fail());
        Await(login);
    }
    void CrashWithScore(float score) {
        Modules::scorePlayer = score;
        hero->ColliderWithBarrier(TypeFalling::front);
        Seconds(1.1f);
        ASSERT_EQ(saveMe->offers, 1);
    }

    FakeBackend backend;
};

TEST_F(ScoreReport, CrashReportsTheTruncatedScoreAsTheTournamentStatistic) {
    LogIn();
    backend.Reply("statistics/update", 200, nlohmann::json::object());
    // The fraction is cut off, not rounded: 1234.9 must arrive as 1234, where rounding would give
    // 1235.
    CrashWithScore(1234.9f);
    ASSERT_TRUE(PollUntil([&] { return LogHas(kSent); }));
    EXPECT_EQ(backend.last().call, "statistics/update");
    EXPECT_EQ(backend.last().body,
              (nlohmann::json{{"statistics", {{{"statisticName", "Tournament"}, {"value", 1234}}}}}));
    EXPECT_FALSE(LogHas(kFailed));
}

TEST_F(ScoreReport, RefusedReportIsOnlyLogged) {
    CrashWithScore(50.0f);  // never logged in: the service refuses
    ASSERT_TRUE(PollUntil([&] { return LogHas(kFailed); }));
    EXPECT_FALSE(LogHas(kSent));
    // A failed report must not disturb the crash itself: the run is still over and the single
    // offer checked in CrashWithScore has been made.
    EXPECT_EQ(Modules::statusGame, StatusGame::over) << "the offer stands";
}

}  // namespace
}  // namespace kv::test
