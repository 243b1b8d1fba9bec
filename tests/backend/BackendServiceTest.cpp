/*
 * Runs BackendClient against a real service process and checks behaviour that a scripted reply
 * cannot show: accounts that persist between logins, unique names, ranking and the ticket rule for
 * scores. Each test makes its own clients, and each client holds its own session, so LogIn must
 * come before Rename or Score on the same client. The helpers wait for their call to finish before
 * they return, so the steps of a test reach the service in the order written.
 */
#include <gtest/gtest.h>

#include "platform/backend/BackendClient.h"
#include "tests/backend/BackendOutcome.h"
#include "tests/support/ServiceProcess.h"

namespace kv {
namespace {

using test::Await;
using test::Outcome;

// The client against the real service on loopback, one fresh database per test.
class BackendServiceTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, and the service's log is printed
    // as the reason.
    void SetUp() override { ASSERT_TRUE(service_.ready()) << service_.Log(); }
    // The clients are locals of the test bodies and are gone by now, while service_ is destroyed
    // only after this.
    void TearDown() override { WebRequests::Shutdown(); }

    // Creates the account if the device id is new. ASSERT macros need a void function, so a
    // failure is recorded with EXPECT and an empty LoginResult is returned.
    LoginResult LogIn(BackendClient& client, const std::string& deviceId) {
        Outcome<LoginResult> login;
        client.LoginWithCustomId({deviceId, true, true}, login.ok(), login.fail());
        Await(login);
        EXPECT_TRUE(login.result) << login.error->Report();
        return login.result.value_or(LoginResult{});
    }

    // Returns the whole Outcome so that callers can expect either success or refusal. The handlers
    // point at the local object, so the copy may be made only after Await has seen them run.
    Outcome<UpdateDisplayNameResult> Rename(BackendClient& client, const std::string& name) {
        Outcome<UpdateDisplayNameResult> update;
        client.UpdateDisplayName({name}, update.ok(), update.fail());
        Await(update);
        return update;
    }

    // A tournament score goes with the ticket of a game charged just before.
    void Score(BackendClient& client, long long value) {
        // Nothing in these tests grants GM, so a new account must already hold at least one.
        Outcome<SubtractCurrencyResult> charge;
        client.SubtractCurrency({"GM", 1}, charge.ok(), charge.fail());
        Await(charge);
        ASSERT_TRUE(charge.result) << charge.error->Report();
        ASSERT_FALSE(charge.result->ticket.empty());
        Outcome<EmptyResult> stats;
        client.UpdateStatistics({{{"TestLeaderBoard", value, charge.result->ticket}}}, stats.ok(), stats.fail());
        Await(stats);
        ASSERT_TRUE(stats.result) << stats.error->Report();
    }

    // The window covers the whole calendar year, so the result does not depend on the day the
    // tests run.
    test::ServiceProcess service_{KARVOLIN_SERVICES_BINARY, {"--tournament-window", "01-01..12-31"}};
};

TEST_F(BackendServiceTest, FirstLoginCreatesAnAccountWithoutNameThenTheNameShows) {
    BackendClient client(service_.address());
    const LoginResult first = LogIn(client, "device-alpha");
    EXPECT_TRUE(first.newlyCreated);
    ASSERT_TRUE(first.profile);
    EXPECT_FALSE(first.profile->displayName);

    const auto update = Rename(client, "Alpha Runner");
    ASSERT_TRUE(update.result) << update.error->Report();
    EXPECT_EQ(update.result->displayName, "Alpha Runner");

    const LoginResult again = LogIn(client, "device-alpha");
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(again.playerId, first.playerId);
    ASSERT_TRUE(again.profile);
    EXPECT_EQ(again.profile->displayName.value_or(""), "Alpha Runner");
}

TEST_F(BackendServiceTest, TakenNameIsRefusedWithAReadableMessage) {
    BackendClient first(service_.address()), second(service_.address());
    LogIn(first, "device-one");
    LogIn(second, "device-two");
    // The first rename has to succeed, or the name would still be free for the second client.
    ASSERT_TRUE(Rename(first, "Same_Name").result);
    const auto refused = Rename(second, "Same_Name");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, "NameNotAvailable");
    EXPECT_FALSE(refused.error->message.empty());
}

TEST_F(BackendServiceTest, LeaderboardOfThreeComesBackInRankOrder) {
    // Scores are entered as 100, 300, 200, so neither the order of entry nor its reverse gives the
    // expected 300, 200, 100.
    const std::vector<std::pair<std::string, long long>> players = {{"Bronze", 100}, {"Gold", 300}, {"Silver", 200}};
    for (const auto& [name, score] : players) {
        BackendClient client(service_.address());
        LogIn(client, "device-" + name);
        ASSERT_TRUE(Rename(client, name).result);
        Score(client, score);
    }
    BackendClient reader(service_.address());
    // Logs in again as an existing player, so that reading the board adds no fourth account.
    LogIn(reader, "device-Bronze");
    Outcome<GetLeaderboardResult> board;
    reader.GetLeaderboard({"TestLeaderBoard", 0, 100}, board.ok(), board.fail());
    Await(board);
    ASSERT_TRUE(board.result) << board.error->Report();
    const auto& rows = board.result->leaderboard;
    // Stops the test on a wrong size, which keeps expected[i] in range below. Positions count from
    // zero: Gold 0, Silver 1, Bronze 2.
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::pair<std::string, long long>> expected = {{"Gold", 300}, {"Silver", 200}, {"Bronze", 100}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].position, static_cast<int>(i));
        EXPECT_EQ(rows[i].displayName, expected[i].first);
        EXPECT_EQ(rows[i].statValue, expected[i].second);
    }
}

TEST_F(BackendServiceTest, AScoreWithoutTheTicketOfAChargedGameIsRefused) {
    BackendClient client(service_.address());
    LogIn(client, "device-forger");
    // A missing ticket and an invented one must fail alike, with the same code and status.
    for (const std::string& ticket : {std::string(), std::string("made-up-ticket")}) {
        Outcome<EmptyResult> stats;
        client.UpdateStatistics({{{"TestLeaderBoard", 999999, ticket}}}, stats.ok(), stats.fail());
        Await(stats);
        ASSERT_TRUE(stats.error);
        EXPECT_EQ(stats.error->code, "InvalidTicket");
        EXPECT_EQ(stats.error->httpStatus, 403);
    }
    // The refusal alone is not enough: the board must also show that neither attempt left a row.
    Outcome<GetLeaderboardResult> board;
    client.GetLeaderboard({"TestLeaderBoard", 0, 100}, board.ok(), board.fail());
    Await(board);
    ASSERT_TRUE(board.result);
    EXPECT_TRUE(board.result->leaderboard.empty());
}

}  // namespace
}  // namespace kv
