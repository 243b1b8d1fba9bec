/*
 * Drives BackendClient against a scripted fake service and checks both directions: the JSON body
 * and authorization header that go out, and the typed result or BackendError that comes back. A
 * typical test sets a reply for a route, starts the call with the two handlers of an Outcome, lets
 * Await poll until one of them has run, then inspects the Outcome and fake_.last(). The reply must
 * be set before the call, and last() read before the next call, because it reflects the latest
 * request. The session lives in the client, so a test that needs a token logs in first. The
 * unreachable-service and address tests do without the fixture.
 */
#include "platform/backend/BackendClient.h"

#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "tests/backend/BackendOutcome.h"
#include "tests/support/FakeBackend.h"
#include "tests/web/support/HeldPort.h"

namespace kv {
namespace {

using nlohmann::json;
using test::Await;
using test::FakeBackend;
using test::Outcome;

// Builds a login reply for player P1. Without a name the profile object is still there but has no
// displayName key, and newlyCreated turns true, as for a first login.
json LoginAnswer(bool withName) {
    json profile = {{"playerId", "P1"}};
    if (withName) profile["displayName"] = "Runner_1";
    return {{"playerId", "P1"}, {"sessionToken", FakeBackend::kToken}, {"newlyCreated", !withName}, {"profile", profile}};
}

class BackendClientTest : public testing::Test {
protected:
    // Gives client_ a session for tests whose subject comes after login. The assertion leaves only
    // this helper, so a failed login is reported but the calling test still runs on.
    void LogIn() {
        fake_.Reply("login/custom-id", 200, LoginAnswer(true));
        Outcome<LoginResult> login;
        client_.LoginWithCustomId({"device-1", true, true}, login.ok(), login.fail());
        Await(login);
        ASSERT_TRUE(login.result);
    }

    // Runs before the fixture's members are destroyed, so a request left over from a failed test
    // is aborted while the client and the fake still exist.
    void TearDown() override { WebRequests::AbortAll(); }

    // Must be declared before client_, whose initializer reads the fake's address. Destruction
    // runs the other way round, so the client goes first.
    FakeBackend fake_;
    BackendClient client_{fake_.address()};
};

TEST_F(BackendClientTest, CustomIdLoginSendsTheRequestAndReadsAProfileWithoutName) {
    fake_.Reply("login/custom-id", 200, LoginAnswer(false));
    Outcome<LoginResult> login;
    client_.LoginWithCustomId({"device-1", true, true}, login.ok(), login.fail());
    Await(login);
    // The streamed text is evaluated only when the assertion fails, so login.error is not
    // dereferenced on success.
    ASSERT_TRUE(login.result) << login.error->Report();
    EXPECT_EQ(login.result->playerId, "P1");
    EXPECT_TRUE(login.result->newlyCreated);
    ASSERT_TRUE(login.result->profile);
    // The profile itself is present and only its name is missing. The client has to keep these two
    // cases apart.
    EXPECT_FALSE(login.result->profile->displayName);
    EXPECT_TRUE(client_.IsLoggedIn());
    const auto sent = fake_.last();
    EXPECT_EQ(sent.call, "login/custom-id");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(sent.body, (json{{"customId", "device-1"}, {"createAccount", true}, {"getPlayerProfile", true}}));
    EXPECT_EQ(sent.authorization, "");
}

TEST_F(BackendClientTest, LoginWithoutProfileLeavesItAbsent) {
    // Neither newlyCreated nor profile is in this reply, and the login must still succeed: only
    // playerId and sessionToken are supplied.
    fake_.Reply("login/email", 200, {{"playerId", "P2"}, {"sessionToken", FakeBackend::kToken}});
    Outcome<LoginResult> login;
    client_.LoginWithEmail({"a@b.example", "secret-pass", false}, login.ok(), login.fail());
    Await(login);
    ASSERT_TRUE(login.result);
    EXPECT_FALSE(login.result->profile);
    EXPECT_EQ(fake_.last().body,
              (json{{"email", "a@b.example"}, {"password", "secret-pass"}, {"getPlayerProfile", false}}));
}

TEST_F(BackendClientTest, AuthenticatedCallsSendTheSessionToken) {
    LogIn();
    fake_.Reply("display-name/update", 200, {{"displayName", "Runner_2"}});
    Outcome<UpdateDisplayNameResult> update;
    client_.UpdateDisplayName({"Runner_2"}, update.ok(), update.fail());
    Await(update);
    ASSERT_TRUE(update.result) << update.error->Report();
    EXPECT_EQ(update.result->displayName, "Runner_2");
    // The token from the login reply comes back as a Bearer header on the next call, which shows
    // that the client stored it.
    EXPECT_EQ(fake_.last().authorization, std::string("Bearer ") + FakeBackend::kToken);
    EXPECT_EQ(fake_.last().body, (json{{"displayName", "Runner_2"}}));
}

TEST_F(BackendClientTest, CallBeforeLoginIsRefusedByTheServiceWithoutAToken) {
    // No LogIn() and no scripted reply here, so the 401 is not something this test set up. The
    // empty authorization checked below shows that no token was sent.
    Outcome<GetInventoryResult> inventory;
    client_.GetInventory(inventory.ok(), inventory.fail());
    Await(inventory);
    ASSERT_TRUE(inventory.error);
    EXPECT_EQ(inventory.error->code, "NotAuthenticated");
    EXPECT_EQ(inventory.error->httpStatus, 401);
    EXPECT_EQ(fake_.last().authorization, "");
}

TEST_F(BackendClientTest, ServiceErrorCarriesCodeAndReadableMessage) {
    LogIn();
    fake_.Reply("display-name/update", 409, FakeBackend::Error("NameNotAvailable", "That name is already taken."));
    Outcome<UpdateDisplayNameResult> update;
    client_.UpdateDisplayName({"Taken"}, update.ok(), update.fail());
    Await(update);
    ASSERT_TRUE(update.error);
    EXPECT_EQ(update.error->code, "NameNotAvailable");
    EXPECT_EQ(update.error->message, "That name is already taken.");
    EXPECT_EQ(update.error->httpStatus, 409);
    // Pins the whole report format: code, colon, message, then the HTTP status in brackets.
    EXPECT_EQ(update.error->Report(), "NameNotAvailable: That name is already taken. (HTTP 409)");
    EXPECT_TRUE(client_.IsLoggedIn()) << "a refused name keeps the session";
}

TEST_F(BackendClientTest, ExpiredSessionDropsTheToken) {
    LogIn();
    // Unlike the 409 for a refused name, a 401 with SessionExpired must make the client forget its
    // token, so IsLoggedIn() turns false without a logout call.
    fake_.Reply("user-data/get", 401, FakeBackend::Error("SessionExpired", "Log in again."));
    Outcome<GetUserDataResult> data;
    client_.GetUserData({}, data.ok(), data.fail());
    Await(data);
    ASSERT_TRUE(data.error);
    EXPECT_EQ(data.error->code, "SessionExpired");
    EXPECT_FALSE(client_.IsLoggedIn());
}

// One login reply that the client must reject. The name becomes the test's suffix, so it must be
// unique and made of letters, digits or underscores.
struct BadAnswer {
    const char* name;
    int status;
    std::string body;
};

class BackendBadAnswerTest : public BackendClientTest, public testing::WithParamInterface<BadAnswer> {};

TEST_P(BackendBadAnswerTest, LoginFailsAsInvalidResponseAndKeepsNoToken) {
    // ReplyRaw takes the body as text, which allows replies that are not JSON at all.
    fake_.ReplyRaw("login/custom-id", GetParam().status, GetParam().body);
    Outcome<LoginResult> login;
    client_.LoginWithCustomId({"device-1", true, true}, login.ok(), login.fail());
    Await(login);
    ASSERT_TRUE(login.error);
    EXPECT_EQ(login.error->code, "InvalidResponse");
    // The status received is kept even when it is 200: the body is at fault there, not the HTTP
    // exchange.
    EXPECT_EQ(login.error->httpStatus, GetParam().status);
    EXPECT_FALSE(login.error->message.empty());
    EXPECT_FALSE(client_.IsLoggedIn());
}

// The first two cases are error statuses without a usable error object; the others arrive with
// status 200 and fail on their content. In wrongType the playerId is a number instead of a string.
// In tokenWithLineBreak the raw literal leaves \r\n for the JSON parser, which turns it into a
// real line break; put into the authorization header, such a token would start a second header
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackendBadAnswerTest,
    testing::Values(BadAnswer{"proxyPage", 502, "<html>Bad gateway</html>"},
                    BadAnswer{"errorWithoutObject", 500, R"({"error":"boom"})"},
                    BadAnswer{"notJson", 200, "Done"},
                    BadAnswer{"missingToken", 200, R"({"playerId":"P1"})"},
                    BadAnswer{"wrongType", 200, R"({"playerId":7,"sessionToken":"abc"})"},
                    BadAnswer{"tokenWithLineBreak", 200, R"({"playerId":"P1","sessionToken":"abc\r\nX: 1"})"},
                    BadAnswer{"emptyToken", 200, R"({"playerId":"P1","sessionToken":""})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackendClientUnreachableTest, NoServiceGivesATransportError) {
    test::HeldPort refusing(false);
    BackendClient client(refusing.Url("/"));
    Outcome<GetServerTimeResult> time;
    client.GetServerTime(time.ok(), time.fail());
    // Polls directly instead of through Await, so this does not check for a second handler call.
    // If no handler runs at all, the assertion on time.error fails.
    test::PollUntil([&] { return time.calls > 0; });
    ASSERT_TRUE(time.error);
    EXPECT_EQ(time.error->code, "ServiceUnreachable");
    // Zero means that no HTTP answer arrived; the reason is in transportError instead.
    EXPECT_EQ(time.error->httpStatus, 0);
    EXPECT_FALSE(time.error->transportError.empty());
}

TEST(BackendClientAddressTest, DefaultsToLocalServiceAndTrimsTrailingSlashes) {
    EXPECT_EQ(BackendClient().address(), "http://127.0.0.1:8080");
    BackendClient client;
    // Both slashes must go, not just the last one.
    client.SetAddress("https://games.example.org//");
    EXPECT_EQ(client.address(), "https://games.example.org");
    EXPECT_FALSE(client.IsLoggedIn());
}

TEST_F(BackendClientTest, LeaderboardComesBackInRankOrder) {
    LogIn();
    // In these nested braces a list of string-keyed pairs becomes a JSON object, and the list
    // around the three rows becomes an array. Player C has no displayName, which must read as an
    // empty string and not reject the whole reply.
    fake_.Reply("leaderboard/get", 200,
                {{"leaderboard",
                  {{{"position", 0}, {"playerId", "A"}, {"displayName", "Ann"}, {"statValue", 900}},
                   {{"position", 1}, {"playerId", "B"}, {"displayName", "Bob"}, {"statValue", 500}},
                   {{"position", 2}, {"playerId", "C"}, {"statValue", 20}}}}});
    Outcome<GetLeaderboardResult> board;
    client_.GetLeaderboard({"TestLeaderBoard", 0, 100}, board.ok(), board.fail());
    Await(board);
    ASSERT_TRUE(board.result) << board.error->Report();
    EXPECT_EQ(fake_.last().body, (json{{"statisticName", "TestLeaderBoard"}, {"startPosition", 0}, {"maxResultsCount", 100}}));
    const auto& rows = board.result->leaderboard;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].displayName, "Ann");
    EXPECT_EQ(rows[0].statValue, 900);
    EXPECT_EQ(rows[1].position, 1);
    EXPECT_EQ(rows[1].playerId, "B");
    EXPECT_EQ(rows[2].displayName, "") << "a player without a name";
    EXPECT_EQ(rows[2].statValue, 20);
}

TEST_F(BackendClientTest, StatisticsUserDataAndCurrencyShapes) {
    LogIn();
    fake_.Reply("statistics/update", 200, json::object());
    Outcome<EmptyResult> stats;
    // The empty third member is the ticket. The body expected below has no key for it, so an empty
    // ticket is left out rather than sent as an empty string.
    client_.UpdateStatistics({{{"Tournament", 1234, {}}}}, stats.ok(), stats.fail());
    Await(stats);
    EXPECT_TRUE(stats.result);
    EXPECT_EQ(fake_.last().body, (json{{"statistics", {{{"statisticName", "Tournament"}, {"value", 1234}}}}}));

    fake_.Reply("user-data/update", 200, {{"dataVersion", 3}});
    Outcome<UpdateUserDataResult> update;
    client_.UpdateUserData({{{"email", "a@b.example"}}}, update.ok(), update.fail());
    Await(update);
    ASSERT_TRUE(update.result);
    EXPECT_EQ(update.result->dataVersion, 3);
    EXPECT_EQ(fake_.last().body, (json{{"data", {{"email", "a@b.example"}}}}));

    // Reading has a different shape from writing: the update sent email as a plain string, while
    // the answer wraps it in an object with value and lastUpdated.
    fake_.Reply("user-data/get", 200,
                {{"data", {{"email", {{"value", "a@b.example"}, {"lastUpdated", "2024-01-02T03:04:05.000Z"}}}}}});
    Outcome<GetUserDataResult> data;
    client_.GetUserData({}, data.ok(), data.fail());
    Await(data);
    ASSERT_TRUE(data.result);
    EXPECT_EQ(data.result->data.at("email").value, "a@b.example");
    EXPECT_EQ(fake_.last().body, json::object()) << "no keys asks for all";

    fake_.Reply("inventory/get", 200, {{"inventory", json::array()}, {"virtualCurrency", {{"GM", 2}}}});
    Outcome<GetInventoryResult> inventory;
    client_.GetInventory(inventory.ok(), inventory.fail());
    Await(inventory);
    ASSERT_TRUE(inventory.result);
    EXPECT_EQ(inventory.result->virtualCurrency.at("GM"), 2);

    fake_.Reply("currency/subtract", 400, FakeBackend::Error("InsufficientFunds", "No games left today."));
    Outcome<SubtractCurrencyResult> subtract;
    client_.SubtractCurrency({"GM", 1}, subtract.ok(), subtract.fail());
    Await(subtract);
    ASSERT_TRUE(subtract.error);
    EXPECT_EQ(subtract.error->code, "InsufficientFunds");
    EXPECT_EQ(fake_.last().body, (json{{"virtualCurrency", "GM"}, {"amount", 1}}));
}

TEST_F(BackendClientTest, RegisterKeepsTheSessionAndSendsTheNameOnlyWhenGiven) {
    fake_.Reply("register", 200, {{"playerId", "P3"}, {"sessionToken", FakeBackend::kToken}});
    Outcome<RegisterResult> reg;
    // The nullopt is the display name. It must be missing from the body, not sent as null.
    client_.Register({"new@b.example", "123456", std::nullopt, false}, reg.ok(), reg.fail());
    Await(reg);
    ASSERT_TRUE(reg.result);
    EXPECT_EQ(reg.result->playerId, "P3");
    EXPECT_TRUE(client_.IsLoggedIn());
    EXPECT_EQ(fake_.last().body,
              (json{{"email", "new@b.example"}, {"password", "123456"}, {"requireBothUsernameAndEmail", false}}));

    fake_.Reply("account/recovery", 200, json::object());
    Outcome<EmptyResult> recovery;
    client_.SendRecoveryEmail({"new@b.example", "KV01"}, recovery.ok(), recovery.fail());
    Await(recovery);
    EXPECT_TRUE(recovery.result);
    EXPECT_EQ(fake_.last().body, (json{{"email", "new@b.example"}, {"titleId", "KV01"}}));
}

// A timestamp as the service sends it, with the instant it must be read as.
struct TimeCase {
    const char* text;
    long long millisSinceEpoch;  // -1: refused
};

class BackendTimeTest : public BackendClientTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(BackendTimeTest, ServerTimeIsReadAsUtc) {
    // No login comes first: the server time has to be readable without a session.
    fake_.Reply("time/get", 200, {{"time", GetParam().text}});
    Outcome<GetServerTimeResult> time;
    client_.GetServerTime(time.ok(), time.fail());
    Await(time);
    if (GetParam().millisSinceEpoch < 0) {
        ASSERT_TRUE(time.error);
        EXPECT_EQ(time.error->code, "InvalidResponse");
        return;
    }
    ASSERT_TRUE(time.result) << time.error->Report();
    // The cast fixes the unit to milliseconds, whatever the clock's own tick is.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(time.result->time.time_since_epoch()).count(),
              GetParam().millisSinceEpoch);
}

// The leap day of 2024 is accepted and equals 19782 whole days of 86400000 ms, which also shows
// that no local time offset slips in. The same day in 2023 does not exist and is refused, as are a
// text without the T and zone, and a valid time followed by more text.
INSTANTIATE_TEST_SUITE_P(Cases, BackendTimeTest,
                         testing::Values(TimeCase{"2022-10-08T13:45:30.250Z", 1665236730250LL},
                                         TimeCase{"2024-02-29T00:00:00.000Z", 1709164800000LL},
                                         TimeCase{"2023-02-29T00:00:00.000Z", -1},
                                         TimeCase{"2022-10-08 13:45:30", -1},
                                         TimeCase{"2022-10-08T13:45:30.250Z trailing", -1}));

TEST_F(BackendClientTest, SecretsNeverReachTheLogOrTheErrorReports) {
    // Cleared before LogIn(), so that the lines searched below include those of the successful
    // login, when the token arrives, but none from earlier tests.
    Debug::ClearLines();
    LogIn();
    fake_.Reply("login/email", 401, FakeBackend::Error("InvalidCredentials", "Wrong e-mail or password."));
    Outcome<LoginResult> login;
    client_.LoginWithEmail({"a@b.example", "hunter2-pass", false}, login.ok(), login.fail());
    Await(login);
    ASSERT_TRUE(login.error);
    // Checks each text of the error separately, since a secret could be in one and not in the
    // others.
    for (const std::string& text : {login.error->Report(), login.error->message, login.error->transportError}) {
        EXPECT_EQ(text.find(FakeBackend::kToken), std::string::npos);
        EXPECT_EQ(text.find("hunter2-pass"), std::string::npos);
    }
    for (const std::string& line : Debug::Lines()) {
        EXPECT_EQ(line.find(FakeBackend::kToken), std::string::npos) << line;
        EXPECT_EQ(line.find("hunter2-pass"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kv
