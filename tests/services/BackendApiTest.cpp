// Every back-end call and its errors, over both storages, with an injected clock.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <nlohmann/json.hpp>

#include "services/backend/ApiError.h"
#include "services/backend/BackendApi.h"
#include "services/backend/TournamentWindow.h"
#include "services/common/UtcTime.h"
#include "tests/services/TestStorage.h"

namespace kv::services::test {
namespace {

using nlohmann::json;

// Day 20,000 after the epoch is 2024-10-04. Starting at 10:00 leaves 14 hours to midnight, which
// the daily refill test counts on.
constexpr int64_t kStart = 20'000 * UtcTime::kDayMs + 10 * 3600'000;  // 10:00 UTC

// Runs each test against the storage named by the parameter, calling BackendApi directly without
// HTTP. The members are declared so that api_ is destroyed first, before the storage, settings and
// clock it was built from. A test that changes settings_ has to call Start() again before the
// change can be relied on.
class BackendApiTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string reason;
        // Skipping returns before storage_ and api_ exist, and the test body is then not run.
        // TearDown still runs, with an empty outbox path that removes nothing.
        if (!TestStorage::Available(GetParam(), &reason)) GTEST_SKIP() << reason;
        storage_ = std::make_unique<TestStorage>(GetParam());
        // A random name gives each test its own outbox, so mails from tests running side by side
        // are not mixed up.
        outbox_ = std::filesystem::temp_directory_path() / ("kvs-outbox-" + Secrets::RandomId());
        settings_.hashKey = std::string(32, 'k');
        // Fast hashing for tests only; the program refuses anything below the production floor.
        settings_.passwordOps = 1;
        // 64 KiB and one pass per hash keep the many logins in these tests quick.
        settings_.passwordMemBytes = 64 * 1024;
        settings_.mail.outboxDir = outbox_.string();
        // Coins adds up and Ranked keeps the highest value; Tournament is left at its default,
        // which the tests show to be the last value sent.
        settings_.statistics["Coins"] = Aggregation::Sum;
        settings_.statistics["Ranked"] = Aggregation::Best;
        Start();
    }
    void TearDown() override { std::filesystem::remove_all(outbox_); }
    // The new service works on the same database, so accounts and balances made before a restart
    // are still there after it.
    void Start() { api_ = std::make_unique<BackendApi>(storage_->Db(), clock_, settings_); }

    // Failures come out as ApiError. The address argument stands for the caller's network address,
    // which the login and sign-up limits count by.
    json Call(const std::string& name, const json& body, const std::string& token = "",
              const std::string& address = "10.0.0.1") {
        return api_->Handle(name, {body, token, address});
    }
    // Turns a refusal into its code, so a test can compare it in one line. A call that
    // unexpectedly succeeds gives "no error", which matches no expected code. Exceptions of other
    // types are not caught and fail the test.
    std::string Error(const std::string& name, const json& body, const std::string& token = "",
                      const std::string& address = "10.0.0.1") {
        try {
            Call(name, body, token, address);
        } catch (const ApiError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
            return error.Code();
        }
        return "no error";
    }
    // Calling this again with a known id logs into the same account and returns a new token. Tests
    // use that to go on after moving the clock far enough for the old session to lapse.
    std::string Device(const std::string& id) {
        return Call("login/custom-id", {{"customId", id}, {"createAccount", true}})["sessionToken"];
    }
    json Registered(const std::string& email, const std::string& password) {
        return Call("register", {{"email", email}, {"password", password}, {"requireBothUsernameAndEmail", false}});
    }
    std::vector<std::filesystem::path> Mails() {
        std::vector<std::filesystem::path> files;
        // Iterating over a missing directory throws, and the outbox may not exist before the first
        // mail, so absence counts as no mail.
        if (std::filesystem::exists(outbox_))
            for (const auto& entry : std::filesystem::directory_iterator(outbox_)) files.push_back(entry.path());
        return files;
    }
    // Expects exactly one mail, takes the token from its reset link and deletes the mail, so a
    // later call sees only newer ones. Without any mail, at(0) throws and ends the test.
    std::string ResetTokenFromMail() {
        auto mails = Mails();
        EXPECT_EQ(mails.size(), 1u);
        std::ifstream in(mails.at(0));
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::smatch match;
        EXPECT_TRUE(std::regex_search(text, match, std::regex("reset-password\\?token=([A-Za-z0-9_-]+)")));
        std::filesystem::remove(mails.at(0));
        return match[1];
    }
    // Joins every cell of a table into one text, with NULL as an empty cell, so one search covers
    // all columns. The table name goes straight into the SQL, so pass only fixed names.
    std::string AllStoredText(const std::string& table) {
        std::string text;
        for (const SqlRow& row : storage_->Db().Query("SELECT * FROM " + table))
            for (const auto& cell : row.cells) text += cell.value_or("") + "|";
        return text;
    }

    // Time stands still unless a test moves it, which makes expiry and day changes exact.
    ManualClock clock_{kStart};
    BackendSettings settings_;
    std::filesystem::path outbox_;
    std::unique_ptr<TestStorage> storage_;
    std::unique_ptr<BackendApi> api_;
};

// Asking to create an account that already exists is an ordinary login: same playerId,
// newlyCreated false and a fresh token. The profile is included only when asked for, and has no
// displayName until one is set.
TEST_P(BackendApiTest, CustomIdLoginCreatesTheAccountOnceWithoutDisplayName) {
    json first = Call("login/custom-id", {{"customId", "device-1"}, {"createAccount", true}, {"getPlayerProfile", true}});
    EXPECT_TRUE(first["newlyCreated"]);
    EXPECT_EQ(first["profile"]["playerId"], first["playerId"]);
    EXPECT_FALSE(first["profile"].contains("displayName"));
    json again = Call("login/custom-id", {{"customId", "device-1"}, {"createAccount", true}, {"getPlayerProfile", false}});
    EXPECT_FALSE(again["newlyCreated"]);
    EXPECT_EQ(again["playerId"], first["playerId"]);
    EXPECT_NE(again["sessionToken"], first["sessionToken"]);
    EXPECT_FALSE(again.contains("profile"));
}

TEST_P(BackendApiTest, CustomIdWithoutCreateIsNotFoundAndBadIdsAreRefused) {
    EXPECT_EQ(Error("login/custom-id", {{"customId", "unknown"}, {"createAccount", false}}), "AccountNotFound");
    EXPECT_EQ(Error("login/custom-id", {{"customId", ""}, {"createAccount", true}}), "InvalidRequest");
    EXPECT_EQ(Error("login/custom-id", {{"customId", 12}, {"createAccount", true}}), "InvalidRequest");
    // The overlong id is refused for its form, with InvalidRequest, and not reported as an unknown
    // account.
    EXPECT_EQ(Error("login/custom-id", {{"customId", std::string(129, 'x')}}), "InvalidRequest");
}

TEST_P(BackendApiTest, CustomIdAndTokensAreStoredOnlyAsHashes) {
    const std::string customId = "secret-device-identifier";
    std::string token = Device(customId);
    std::string accounts = AllStoredText("accounts"), sessions = AllStoredText("sessions");
    EXPECT_EQ(accounts.find(customId), std::string::npos);
    // A device id may be guessable, so a plain hash of it could be matched by hashing candidates;
    // the stored value must depend on the secret hashKey.
    EXPECT_EQ(accounts.find(Secrets::TokenHash(customId)), std::string::npos) << "the identifier's hash must be keyed";
    EXPECT_EQ(sessions.find(token), std::string::npos);
    // Session tokens are stored under their plain hash. Finding it also proves that the dumped
    // text really holds the session row, so the negative check above is not passing on empty text.
    EXPECT_NE(sessions.find(Secrets::TokenHash(token)), std::string::npos);
}

TEST_P(BackendApiTest, RegisterAndEmailLoginUseOneAccount) {
    json registered = Registered("Player@Example.com", "correct horse");
    json login = Call("login/email", {{"email", "player@example.COM"}, {"password", "correct horse"},
                                      {"getPlayerProfile", true}});
    EXPECT_EQ(login["playerId"], registered["playerId"]);
    EXPECT_FALSE(login["newlyCreated"]);
    EXPECT_TRUE(login["profile"].is_object());
    EXPECT_EQ(Error("login/email", {{"email", "player@example.com"}, {"password", "wrong horse"}}), "InvalidCredentials");
    // An unknown address gets the same code as a wrong password, so a login does not tell which of
    // the two was wrong.
    EXPECT_EQ(Error("login/email", {{"email", "nobody@example.com"}, {"password", "correct horse"}}),
              "InvalidCredentials");
    EXPECT_EQ(Error("register", {{"email", "PLAYER@example.com"}, {"password", "another one"}}), "EmailTaken");
    std::string stored = AllStoredText("accounts");
    EXPECT_EQ(stored.find("correct horse"), std::string::npos);
    // The stored form carries the argon2id prefix, which shows that the password went through the
    // password hash and not a plain digest.
    EXPECT_NE(stored.find("$argon2id$"), std::string::npos);
}

TEST_P(BackendApiTest, PasswordAndEmailRules) {
    EXPECT_EQ(Error("register", {{"email", "a@example.com"}, {"password", "12345"}}), "InvalidPassword");
    // Four characters but eight bytes in UTF-8: the minimum is counted in characters, so this is
    // refused, while six digits pass below.
    EXPECT_EQ(Error("register", {{"email", "a@example.com"}, {"password", "éééé"}}), "InvalidPassword");
    EXPECT_NO_THROW(Registered("a@example.com", "123456"));
    // The address with a line break matters because it ends up in a mail, where a break could
    // start a line of its own. The others miss a part, double the @ sign, or hold characters that
    // do not belong.
    for (const char* email : {"", "plain", "@example.com", "a@b", "a@@b.com", "a b@c.com", "a@b.com\r\nRCPT TO:x",
                              "a@example.com.", "<a@b.com>"})
        EXPECT_EQ(Error("register", {{"email", email}, {"password", "long enough"}}), "InvalidEmail") << email;
    EXPECT_EQ(Error("register", {{"email", "b@example.com"}, {"password", "long enough"},
                                 {"requireBothUsernameAndEmail", true}}),
              "InvalidRequest");
    EXPECT_NO_THROW(Call("register", {{"email", "c@example.com"}, {"password", "long enough"}, {"username", "Cee"},
                                      {"requireBothUsernameAndEmail", true}}));
    // The email is new, so only the username can be the cause: CEE clashes with Cee because case
    // is ignored.
    EXPECT_EQ(Error("register", {{"email", "d@example.com"}, {"password", "long enough"}, {"username", "CEE"}}),
              "NameNotAvailable");
}

// Each listed call is tried without a token, with an unknown one and with a live one. The bodies
// are valid, so a refusal can only come from the session check.
TEST_P(BackendApiTest, AuthenticatedCallsNeedALiveSession) {
    const std::vector<std::pair<std::string, json>> calls = {
        {"user-data/get", json::object()},
        {"user-data/update", {{"data", {{"k", "v"}}}}},
        {"display-name/update", {{"displayName", "Someone"}}},
        {"statistics/update", {{"statistics", {{{"statisticName", "Tournament"}, {"value", 1}}}}}},
        {"leaderboard/get", {{"statisticName", "TestLeaderBoard"}, {"startPosition", 0}, {"maxResultsCount", 10}}},
        {"inventory/get", json::object()},
        {"currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}},
    };
    std::string token = Device("dev");
    for (const auto& [name, body] : calls) {
        EXPECT_EQ(Error(name, body), "NotAuthenticated") << name;
        EXPECT_EQ(Error(name, body, "forged-token"), "NotAuthenticated") << name;
        EXPECT_NO_THROW(Call(name, body, token)) << name;
    }
    // Advancing by exactly the lifetime is already enough to expire a session. The first use
    // reports SessionExpired; the second finds no such session and gets NotAuthenticated. time/get
    // works without any session.
    clock_.Advance(settings_.sessionTtlMs);
    EXPECT_EQ(Error("inventory/get", json::object(), token), "SessionExpired");
    EXPECT_EQ(Error("inventory/get", json::object(), token), "NotAuthenticated");
    EXPECT_NO_THROW(Call("time/get", json::object()));
}

// Expired rows go away when a later login comes in, without their owners returning: after a and b
// have lapsed, the login of c leaves one row.
TEST_P(BackendApiTest, ExpiredSessionsAreDroppedFromStorage) {
    Device("a");
    Device("b");
    auto sessions = [&] { return storage_->Db().Query("SELECT COUNT(*) FROM sessions").at(0).Int(0); };
    EXPECT_EQ(sessions(), 2);
    // The step is at least one hour, even if the configured session lifetime is shorter.
    clock_.Advance(std::max<int64_t>(settings_.sessionTtlMs, 3600'000));
    Device("c");
    EXPECT_EQ(sessions(), 1);
}

// The refused names are too short, too long, hold characters outside the permitted set, or begin
// or end with a space. Uniqueness ignores case, so ann-marie_2.0 clashes with Ann-Marie_2.0.
TEST_P(BackendApiTest, DisplayNameRulesAndUniqueness) {
    std::string first = Device("one"), second = Device("two");
    for (const char* bad : {"ab", "abcdefghijklmnopqrstuvwxyz", "bad!", "semi;colon", "\xe5\x90\x8d\xe5\xad\x97\xe5\xad\x97",
                            " lead", "trail ", "tab\there"})
        EXPECT_EQ(Error("display-name/update", {{"displayName", bad}}, first), "InvalidDisplayName") << bad;
    EXPECT_EQ(Call("display-name/update", {{"displayName", "Ann-Marie_2.0"}}, first)["displayName"], "Ann-Marie_2.0");
    EXPECT_EQ(Error("display-name/update", {{"displayName", "ann-marie_2.0"}}, second), "NameNotAvailable");
    // Setting one's own name again is no clash. After the rename on the next line the old name is
    // free, so the second player can take it.
    EXPECT_NO_THROW(Call("display-name/update", {{"displayName", "Ann-Marie_2.0"}}, first));
    EXPECT_NO_THROW(Call("display-name/update", {{"displayName", "Ann Two"}}, first));
    EXPECT_NO_THROW(Call("display-name/update", {{"displayName", "Ann-Marie_2.0"}}, second));
    json profile = Call("login/custom-id", {{"customId", "one"}, {"getPlayerProfile", true}})["profile"];
    EXPECT_EQ(profile["displayName"], "Ann Two");
}

// Each update raises the data version by one, whether it writes or removes; a null value removes
// its key.
TEST_P(BackendApiTest, UserDataRoundTripsWithVersionsAndRemoval) {
    std::string token = Device("dev");
    EXPECT_EQ(Call("user-data/update", {{"data", {{"email", "me@example.com"}, {"theme", "dark"}}}}, token)["dataVersion"], 1);
    clock_.Advance(1500);
    EXPECT_EQ(Call("user-data/update", {{"data", {{"theme", nullptr}}}}, token)["dataVersion"], 2);
    json all = Call("user-data/get", json::object(), token)["data"];
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all["email"]["value"], "me@example.com");
    // lastUpdated belongs to the key and not to the whole record: the second update, 1.5 seconds
    // later, touched only theme, so email keeps its first time.
    EXPECT_EQ(all["email"]["lastUpdated"], UtcTime::Iso8601(kStart));
    EXPECT_TRUE(Call("user-data/get", {{"keys", {"theme"}}}, token)["data"].empty());
    EXPECT_EQ(Error("user-data/update", {{"data", {{"bad key!", "v"}}}}, token), "InvalidRequest");
    EXPECT_EQ(Error("user-data/update", {{"data", {{"k", 5}}}}, token), "InvalidRequest");
    EXPECT_EQ(Error("user-data/update", {{"data", {{"k", std::string(10001, 'v')}}}}, token), "InvalidRequest");
    EXPECT_EQ(Error("user-data/update", {{"data", json::object()}}, token), "InvalidRequest");
    // keys has to be a list; a bare string is refused even though it names an existing key.
    EXPECT_EQ(Error("user-data/get", {{"keys", "email"}}, token), "InvalidRequest");
    // Each player sees only their own data.
    EXPECT_TRUE(Call("user-data/get", json::object(), Device("other"))["data"].empty());
}

// Three players cover the ways of combining values, the order of ties and the paging of one board.
TEST_P(BackendApiTest, StatisticsCombineByTheirSettingAndLeaderboardsRankThem) {
    std::vector<std::string> tokens;
    for (const char* name : {"Alpha", "Bravo", "Charlie"}) {
        tokens.push_back(Device(name));
        Call("display-name/update", {{"displayName", name}}, tokens.back());
    }
    auto update = [&](int who, const char* statistic, int64_t value) {
        // Moving the clock a second before each update gives every value its own time, and ties
        // are ordered by that time. Alpha reaches 300 first and Charlie five updates' order later
        // than nobody but Bravo, so Alpha ranks above Charlie.
        clock_.Advance(1000);
        Call("statistics/update", {{"statistics", {{{"statisticName", statistic}, {"value", value}}}}}, tokens[who]);
    };
    update(0, "Ranked", 300);
    update(0, "Ranked", 100);  // best keeps 300
    update(1, "Ranked", 500);
    update(2, "Ranked", 300);  // ties rank by who reached it first
    update(0, "Tournament", 90);
    update(0, "Tournament", 40);        // last keeps 40
    update(1, "Coins", 7);
    update(1, "Coins", 8);              // sum keeps 15
    json board = Call("leaderboard/get", {{"statisticName", "Ranked"}, {"startPosition", 0},
                                          {"maxResultsCount", 100}}, tokens[0])["leaderboard"];
    ASSERT_EQ(board.size(), 3u);
    const std::vector<std::pair<std::string, int>> expected = {{"Bravo", 500}, {"Alpha", 300}, {"Charlie", 300}};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Positions count from zero: Bravo with 500 is 0, Alpha with 300 is 1 and Charlie with 300
        // is 2.
        EXPECT_EQ(board[i]["position"], i);
        EXPECT_EQ(board[i]["displayName"], expected[i].first);
        EXPECT_EQ(board[i]["statValue"], expected[i].second);
    }
    json page = Call("leaderboard/get", {{"statisticName", "Ranked"}, {"startPosition", 1},
                                         {"maxResultsCount", 1}}, tokens[0])["leaderboard"];
    ASSERT_EQ(page.size(), 1u);
    // The position is the rank on the whole board and not the index within the page, so a page
    // starting at 1 reports 1 for its first entry.
    EXPECT_EQ(page[0]["position"], 1);
    EXPECT_EQ(page[0]["displayName"], "Alpha");
    auto single = [&](const char* statistic) {
        return Call("leaderboard/get", {{"statisticName", statistic}, {"startPosition", 0}, {"maxResultsCount", 1}},
                    tokens[0])["leaderboard"][0]["statValue"];
    };
    EXPECT_EQ(single("Tournament"), 40);
    EXPECT_EQ(single("Coins"), 15);
    // The page size runs from 1 to 100; both ends are accepted elsewhere in this test, and 0 and
    // 101 lie just outside.
    for (int count : {0, 101})
        EXPECT_EQ(Error("leaderboard/get", {{"statisticName", "Ranked"}, {"startPosition", 0},
                                            {"maxResultsCount", count}}, tokens[0]),
                  "InvalidRequest");
    // Values have to be whole numbers; 1.5 is refused, not rounded.
    EXPECT_EQ(Error("statistics/update", {{"statistics", {{{"statisticName", "X"}, {"value", 1.5}}}}}, tokens[0]),
              "InvalidRequest");
    EXPECT_EQ(Error("statistics/update", {{"statistics", {{{"statisticName", "x' OR 1=1"}, {"value", 1}}}}}, tokens[0]),
              "InvalidRequest");
    EXPECT_EQ(Error("statistics/update", {{"statistics", json::array()}}, tokens[0]), "InvalidRequest");
}

// Reading the balance is enough to bring the day's refill, so the test needs no background job: it
// moves the clock and asks again.
TEST_P(BackendApiTest, DailyCurrencyIsRefilledEachServerDayAndNeverGoesBelowZero) {
    std::string token = Device("dev");
    auto balance = [&] { return Call("inventory/get", json::object(), token)["virtualCurrency"]["GM"].get<int>(); };
    auto take = [&](int amount) { return Call("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", amount}}, token); };
    EXPECT_EQ(balance(), 5);
    EXPECT_EQ(Call("inventory/get", json::object(), token)["inventory"], json::array());
    json taken = take(1);
    EXPECT_EQ(taken["virtualCurrency"], "GM");
    EXPECT_EQ(taken["balance"], 4);
    // Five from a balance of four is refused as a whole. The next take of four succeeds and leaves
    // 0, which shows that the refusal took nothing.
    EXPECT_EQ(Error("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 5}}, token), "InsufficientFunds");
    EXPECT_EQ(take(4)["balance"], 0);
    EXPECT_EQ(Error("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token), "InsufficientFunds");
    clock_.Set(kStart + 13 * 3600'000 + 59 * 60'000);  // 23:59 the same day
    EXPECT_EQ(balance(), 0);
    clock_.Set(kStart + 14 * 3600'000);  // 00:00 the next day
    EXPECT_EQ(balance(), 5);
    EXPECT_EQ(take(2)["balance"], 3);
    clock_.Advance(3 * UtcTime::kDayMs);  // days without a visit refill once, not thrice
    // Three days may outlast the session, so the device logs in again. The balance is then 5: the
    // refill sets the daily amount and does not add to the 3 that were left.
    token = Device("dev");
    EXPECT_EQ(balance(), 5);
    EXPECT_EQ(Error("currency/subtract", {{"virtualCurrency", "XX"}, {"amount", 1}}, token), "UnknownCurrency");
    // Amounts have to be whole numbers above zero. A negative one would otherwise add to the
    // balance, and the final read shows that none of the refused calls changed it.
    for (const json& amount : {json(0), json(-1), json("1"), json(1.5)})
        EXPECT_EQ(Error("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", amount}}, token), "InvalidRequest");
    EXPECT_EQ(balance(), 5);
}

// Eight threads try three times each, so 24 charges meet a balance of 5: exactly 5 are granted and
// 19 refused.
TEST_P(BackendApiTest, ConcurrentSubtractionsNeverOverdraw) {
    std::string token = Device("dev");
    std::atomic<int> granted{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 3; ++i) {
                try {
                    Call("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token);
                    ++granted;
                } catch (const ApiError& error) {
                    // Only this code is counted, so any other error leaves the refused total short
                    // of 19 and the test fails.
                    if (error.Code() == "InsufficientFunds") ++refused;
                }
            }
        });
    }
    // The threads use the locals by reference, so they must all be joined before the counters are
    // read or the test returns.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(granted, 5);
    EXPECT_EQ(refused, 19);
    EXPECT_EQ(Call("inventory/get", json::object(), token)["virtualCurrency"]["GM"], 0);
}

// Many requests of one player at once, each on a connection of its own where the storage has a
// pool: every update counts once, a best stays the best, and charges take exactly the balance.
TEST_P(BackendApiTest, ParallelUpdatesOfOnePlayerLoseNothing) {
    // 160 rounds run against a balance of 100, so 100 charges are granted and 60 refused.
    constexpr int kThreads = 16, kEach = 10;
    settings_.dailyCurrency["GM"] = 100;
    Start();
    const std::string token = Device("busy");
    Call("inventory/get", json::object(), token);  // the day's refill is done before the race
    std::atomic<int> granted{0}, refused{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                try {
                    // Both statistics are sent before the charge, so they count even in rounds
                    // whose charge is refused. Ranked gets t * 10 + i, a different number from 0
                    // to 159 each time: its best must end at 159, while Coins must reach 160.
                    Call("statistics/update", {{"statistics", {{{"statisticName", "Coins"}, {"value", 1}},
                                                               {{"statisticName", "Ranked"}, {"value", t * kEach + i}}}}},
                         token);
                    Call("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token);
                    ++granted;
                } catch (const ApiError& error) {
                    (error.Code() == "InsufficientFunds" ? refused : failed)++;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Errors other than an empty balance land here, such as a storage conflict passed on to the
    // caller; even one fails the test.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(granted, 100);
    EXPECT_EQ(refused, kThreads * kEach - 100);
    EXPECT_EQ(Call("inventory/get", json::object(), token)["virtualCurrency"]["GM"], 0);
    auto value = [&](const char* statistic) {
        return Call("leaderboard/get", {{"statisticName", statistic}, {"startPosition", 0}, {"maxResultsCount", 1}},
                    token)["leaderboard"][0]["statValue"];
    };
    EXPECT_EQ(value("Coins"), kThreads * kEach);
    EXPECT_EQ(value("Ranked"), kThreads * kEach - 1);
}

// A sum stops at the ends of the range instead of failing or wrapping around.
TEST_P(BackendApiTest, SumsStopAtTheEndsOfTheRange) {
    const std::string token = Device("rich");
    // Adds through the public call and returns the total as the leaderboard shows it, so the
    // limits are checked both in storing and in reading.
    auto add = [&](int64_t value) {
        Call("statistics/update", {{"statistics", {{{"statisticName", "Coins"}, {"value", value}}}}}, token);
        return Call("leaderboard/get", {{"statisticName", "Coins"}, {"startPosition", 0}, {"maxResultsCount", 1}},
                    token)["leaderboard"][0]["statValue"].get<int64_t>();
    };
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    // Creates the row, since the UPDATE in the loop changes only a row that already exists.
    add(1);
    // From the maximum less 5, both a step of 2,000,000,000 and a step of 5 end exactly at the
    // maximum. The last case shows that a total at the limit is not stuck: adding -1 brings it
    // down by one.
    for (const auto& [start, step, expected] : std::vector<std::tuple<int64_t, int64_t, int64_t>>{
             {kMax - 5, 2'000'000'000, kMax}, {kMax - 5, 5, kMax}, {kMin + 5, -2'000'000'000, kMin},
             {kMin + 5, -5, kMin}, {kMax, -1, kMax - 1}}) {
        // Writing the start value straight into the table avoids climbing there through many
        // updates.
        storage_->Db().Execute("UPDATE statistics SET value = $1 WHERE name = 'Coins'", {start});
        EXPECT_EQ(add(step), expected) << start << " + " << step;
    }
}

// Two services on one database, each with its own connection, charging the same player's last game
// at the same moment, for many players: the balance check and the charge are one statement, so
// exactly one of each pair gets the game and no balance goes below zero.
TEST_P(BackendApiTest, LastGameChargedFromTwoConnectionsAtOnceGoesToOneOfThem) {
    constexpr int kPlayers = 60;
    settings_.dailyCurrency["GM"] = 1;
    settings_.newAccountsPerAddress = 2 * kPlayers;  // all the race's players sign up from one address
    Start();
    // Opened on the same target as the first, so the two services share the data but not the
    // connection.
    std::unique_ptr<Database> secondDb = Database::Open(storage_->Target());
    BackendApi second(*secondDb, clock_, settings_);
    int doubleCharges = 0, unanswered = 0;
    for (int p = 0; p < kPlayers; ++p) {
        const std::string token = Device("dev-" + std::to_string(p));
        Call("inventory/get", json::object(), token);  // the day's refill is done before the race
        std::atomic<int> ready{0}, granted{0}, refused{0};
        auto charge = [&](BackendApi& api) {
            // Each thread reports ready and then spins until both have, so the two charges start
            // as close together as possible.
            ++ready;
            while (ready.load() < 2) {
            }
            try {
                api.Handle("currency/subtract", {{{"virtualCurrency", "GM"}, {"amount", 1}}, token, "10.0.0.1"});
                ++granted;
            } catch (const ApiError& error) {
                if (error.Code() == "InsufficientFunds") ++refused;
            }
        };
        // The lambda refers to counters and a token that live for one round, so both threads are
        // joined before the round ends.
        std::thread first(charge, std::ref(*api_)), other(charge, std::ref(second));
        first.join();
        other.join();
        if (granted > 1) ++doubleCharges;
        // Each charge must end as granted or as InsufficientFunds. A sum below 2 means one of them
        // failed some other way, for example on a locked database.
        if (granted + refused != 2) ++unanswered;
        // Read through the second service, so a charge made on either connection has to be visible
        // there.
        EXPECT_EQ(second.Handle("inventory/get", {json::object(), token, "10.0.0.1"})["virtualCurrency"]["GM"], 0);
    }
    EXPECT_EQ(doubleCharges, 0);
    EXPECT_EQ(unanswered, 0);
}

// Times are written in UTC with three digits of milliseconds: 1,700,000,000,123 ms after the epoch
// becomes 22:13:20.123 on 2023-11-14.
TEST_P(BackendApiTest, ServerTimeIsTheClockInUtc) {
    EXPECT_EQ(Call("time/get", json::object())["time"], UtcTime::Iso8601(kStart));
    EXPECT_EQ(UtcTime::Iso8601(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(UtcTime::Iso8601(1'700'000'000'123), "2023-11-14T22:13:20.123Z");
}

TEST_P(BackendApiTest, RecoveryMailCarriesAOneTimeResetLink) {
    Registered("me@example.com", "old password");
    std::string session = Call("login/email", {{"email", "me@example.com"}, {"password", "old password"}})["sessionToken"];
    // An address without an account gets the same empty answer as a known one, so the call does
    // not tell who is registered; only the outbox shows the difference.
    EXPECT_EQ(Call("account/recovery", {{"email", "nobody@example.com"}, {"titleId", "KARVOLIN"}}), json::object());
    EXPECT_TRUE(Mails().empty());
    EXPECT_EQ(Call("account/recovery", {{"email", "ME@example.com"}, {"titleId", "KARVOLIN"}}), json::object());
    std::string token = ResetTokenFromMail();
    // The token from the mail is not kept in readable form in the table.
    EXPECT_EQ(AllStoredText("reset_tokens").find(token), std::string::npos);
    // The new password is checked before the token is used up, as the same token still works on
    // the next line. Once it has worked, it is refused.
    EXPECT_EQ(Error("account/reset-password", {{"token", token}, {"password", "short"}}), "InvalidPassword");
    EXPECT_EQ(Call("account/reset-password", {{"token", token}, {"password", "new password"}}), json::object());
    EXPECT_EQ(Error("account/reset-password", {{"token", token}, {"password", "newer password"}}), "InvalidCredentials");
    EXPECT_EQ(Error("login/email", {{"email", "me@example.com"}, {"password", "old password"}}), "InvalidCredentials");
    EXPECT_NO_THROW(Call("login/email", {{"email", "me@example.com"}, {"password", "new password"}}));
    // A reset also ends the sessions opened before it, so whoever was logged in with the old
    // password is logged out.
    EXPECT_EQ(Error("inventory/get", json::object(), session), "NotAuthenticated");
}

TEST_P(BackendApiTest, ResetLinksExpire) {
    Registered("me@example.com", "old password");
    Call("account/recovery", {{"email", "me@example.com"}, {"titleId", "KARVOLIN"}});
    std::string token = ResetTokenFromMail();
    // The full lifetime has passed, so the link is already refused; the old password still works
    // afterwards, so the refused reset changed nothing.
    clock_.Advance(settings_.resetTokenTtlMs);
    EXPECT_EQ(Error("account/reset-password", {{"token", token}, {"password", "new password"}}), "InvalidCredentials");
    EXPECT_NO_THROW(Call("login/email", {{"email", "me@example.com"}, {"password", "old password"}}));
    EXPECT_EQ(Error("account/recovery", {{"email", "me@example.com"}, {"titleId", "bad title!"}}), "InvalidRequest");
}

TEST_P(BackendApiTest, FailedLoginsLockOutOnlyTheGuessingAddressAndSlowTheAccountDown) {
    std::vector<int64_t> pauses;
    // Records the requested waits instead of sleeping, so the test can check their length without
    // taking that long. Start() is needed for the hook to take effect.
    settings_.pause = [&pauses](int64_t ms) { pauses.push_back(ms); };
    Start();
    Registered("me@example.com", "right password");
    const json wrong = {{"email", "me@example.com"}, {"password", "wrong"}};
    const json right = {{"email", "me@example.com"}, {"password", "right password"}};
    // Uses up the account's allowance of failures from a single address.
    for (int i = 0; i < settings_.loginFailuresPerAccount; ++i)
        EXPECT_EQ(Error("login/email", wrong, "", "10.0.0.5"), "InvalidCredentials");
    // The guessing address is refused for this account, even with the right password...
    EXPECT_EQ(Error("login/email", right, "", "10.0.0.5"), "TooManyAttempts");
    // ...but the owner elsewhere gets in, only slowed down once the account is under attack.
    EXPECT_NO_THROW(Call("login/email", right, "", "10.9.9.9"));
    // One login asks for one pause, here the first step of the slowdown.
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0], settings_.loginSlowdownMs);
    // Guesses spread over many addresses make every login of the account wait longer, up to a cap.
    for (int i = 0; i < 8; ++i) Error("login/email", wrong, "", "10.1.0." + std::to_string(i));
    pauses.clear();
    EXPECT_NO_THROW(Call("login/email", right, "", "10.9.9.9"));
    ASSERT_EQ(pauses.size(), 1u);
    // Eight more failures, each from a new address, bring the wait to its upper limit and not
    // beyond it.
    EXPECT_EQ(pauses[0], settings_.loginMaxSlowdownMs);
    // Another account is not slowed at all, and the window forgives everything.
    Registered("other@example.com", "other password");
    pauses.clear();
    // This login comes from the address that was just refused, which shows that the refusal holds
    // for the pair of address and account.
    EXPECT_NO_THROW(Call("login/email", {{"email", "other@example.com"}, {"password", "other password"}}, "", "10.0.0.5"));
    EXPECT_TRUE(pauses.empty());
    // After a full window the earlier failures no longer count: the address may log in again, and
    // without any pause.
    clock_.Advance(settings_.loginWindowMs);
    EXPECT_NO_THROW(Call("login/email", right, "", "10.0.0.5"));
    EXPECT_TRUE(pauses.empty());
}

// Devices and email registrations share one allowance per address: two devices and one
// registration use up the three.
TEST_P(BackendApiTest, NewAccountsPerAddressAreCappedAndExistingOnesStillLogIn) {
    settings_.newAccountsPerAddress = 3;
    Start();
    for (int i = 0; i < 2; ++i) Device("device-" + std::to_string(i));
    Registered("one@example.com", "a password");
    EXPECT_EQ(Error("login/custom-id", {{"customId", "device-x"}, {"createAccount", true}}), "TooManyAttempts");
    EXPECT_EQ(Error("register", {{"email", "two@example.com"}, {"password", "a password"}}), "TooManyAttempts");
    // Logging into an existing account creates nothing, so it passes although the allowance is
    // used up.
    EXPECT_NO_THROW(Device("device-0"));
    EXPECT_NO_THROW(Call("login/custom-id", {{"customId", "device-x"}, {"createAccount", true}}, "", "10.0.0.2"));
    clock_.Advance(settings_.newAccountWindowMs);
    EXPECT_NO_THROW(Device("device-y"));
    EXPECT_EQ(storage_->Db().Query("SELECT COUNT(*) FROM accounts").at(0).Int(0), 5);
}

// Both limits are lowered so that a few calls reach them: three statistic names and 30,000 bytes
// of user data.
TEST_P(BackendApiTest, StatisticsNamesAndUserDataBytesAreCappedPerAccount) {
    settings_.maxStatisticsPerAccount = 3;
    settings_.maxUserDataBytes = 30'000;
    Start();
    std::string token = Device("capped");
    auto update = [](const std::vector<std::string>& names) {
        json list = json::array();
        for (const std::string& name : names) list.push_back({{"statisticName", name}, {"value", 1}});
        return json{{"statistics", list}};
    };
    Call("statistics/update", update({"A", "B", "Tournament"}), token);
    Call("statistics/update", update({"C", "A", "Coins"}), token);  // configured ones do not count
    // A, B and C fill the three places, so D is refused; Tournament and Coins take none, which is
    // why the table ends with five rows.
    EXPECT_EQ(Error("statistics/update", update({"D"}), token), "InvalidRequest");
    Call("statistics/update", update({"B", "C"}), token);  // known names still update
    EXPECT_EQ(storage_->Db().Query("SELECT COUNT(*) FROM statistics").at(0).Int(0), 5);

    // Three values of 9,000 bytes fit under 30,000 and a fourth would not. Removing a and adding d
    // in one update comes back to about 27,000, so the limit has to be applied to the result of
    // the whole update.
    const std::string big(9'000, 'v');
    Call("user-data/update", {{"data", {{"a", big}, {"b", big}, {"c", big}}}}, token);
    EXPECT_EQ(Error("user-data/update", {{"data", {{"d", big}}}}, token), "InvalidRequest");
    Call("user-data/update", {{"data", {{"a", nullptr}, {"d", big}}}}, token);  // a removal makes room
    json data = Call("user-data/get", json::object(), token)["data"];
    EXPECT_FALSE(data.contains("a"));
    EXPECT_TRUE(data.contains("d"));
}

// Every guess names a different account, so no account's own limit is reached and only the count
// for the address can refuse. It then stops all logins from there, including device logins and the
// right password, while another address still gets in.
TEST_P(BackendApiTest, FailedLoginsAreLimitedPerAddress) {
    Registered("me@example.com", "right password");
    for (int i = 0; i < settings_.loginFailuresPerAddress; ++i)
        Error("login/email", {{"email", "guess" + std::to_string(i) + "@example.com"}, {"password", "x"}}, "", "10.6.6.6");
    EXPECT_EQ(Error("login/email", {{"email", "me@example.com"}, {"password", "right password"}}, "", "10.6.6.6"),
              "TooManyAttempts");
    EXPECT_EQ(Error("login/custom-id", {{"customId", "any"}, {"createAccount", true}}, "", "10.6.6.6"), "TooManyAttempts");
    EXPECT_NO_THROW(Call("login/email", {{"email", "me@example.com"}, {"password", "right password"}}, "", "10.7.7.7"));
}

// Fields that take free text must store it and return it unchanged, while fields with a fixed form
// must refuse it.
TEST_P(BackendApiTest, HostileTextIsDataOrRefusedNeverSql) {
    const std::string hostile = "x'); DROP TABLE accounts; --";
    json first = Call("login/custom-id", {{"customId", hostile}, {"createAccount", true}});
    // The second login leaves out createAccount and still finds the account, so the text was
    // stored and looked up as one plain value.
    EXPECT_EQ(Call("login/custom-id", {{"customId", hostile}})["playerId"], first["playerId"]);
    std::string token = first["sessionToken"];
    Call("user-data/update", {{"data", {{"note", hostile}}}}, token);
    EXPECT_EQ(Call("user-data/get", {{"keys", {"note"}}}, token)["data"]["note"]["value"], hostile);
    EXPECT_EQ(Error("user-data/update", {{"data", {{hostile, "v"}}}}, token), "InvalidRequest");
    EXPECT_EQ(Error("user-data/get", {{"keys", {hostile}}}, token), "InvalidRequest");
    EXPECT_EQ(Error("display-name/update", {{"displayName", "a' OR '1'='1"}}, token), "InvalidDisplayName");
    EXPECT_EQ(Error("leaderboard/get", {{"statisticName", hostile}, {"startPosition", 0}, {"maxResultsCount", 5}}, token),
              "InvalidRequest");
    EXPECT_EQ(Error("currency/subtract", {{"virtualCurrency", hostile}, {"amount", 1}}, token), "UnknownCurrency");
    EXPECT_EQ(Error("login/email", {{"email", "a'--@example.com"}, {"password", hostile}}), "InvalidCredentials");
    EXPECT_EQ(Error("register", {{"email", "x@example.com'; --"}, {"password", hostile}}), "InvalidEmail");
    EXPECT_EQ(Error("account/reset-password", {{"token", hostile}, {"password", "long enough"}}), "InvalidCredentials");
    EXPECT_EQ(Error("account/recovery", {{"email", "me@example.com"}, {"titleId", hostile}}), "InvalidRequest");
    EXPECT_EQ(Error("inventory/get", json::object(), hostile), "NotAuthenticated");
    // One row shows that the accounts table still exists and that none of the refused calls
    // created an account.
    EXPECT_EQ(storage_->Db().Query("SELECT COUNT(*) FROM accounts").at(0).Int(0), 1);
}

// An unknown name, a body that is not an object and a missing field all end as InvalidRequest, so
// a caller gets an ApiError to handle in each case.
TEST_P(BackendApiTest, UnknownCallsAndNonObjectBodiesAreInvalidRequests) {
    EXPECT_FALSE(api_->HasCall("admin/drop"));
    EXPECT_EQ(Error("admin/drop", json::object()), "InvalidRequest");
    EXPECT_EQ(Error("time/get", json::array()), "InvalidRequest");
    EXPECT_EQ(Error("login/email", {{"email", "a@b.com"}}), "InvalidRequest");
}

// The test clock starts on October 4; the tournament runs that day and the next.
class TournamentTicketTest : public BackendApiTest {
protected:
    // The window and ticket lifetime are set before the base SetUp, because that one builds the
    // service from settings_. The four numbers are the first month and day, then the last month
    // and day.
    void SetUp() override {
        settings_.tournamentWindow = {10, 4, 10, 5};
        settings_.ticketTtlMs = 3600'000;
        BackendApiTest::SetUp();
    }
    json Charge(const std::string& token) {
        return Call("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token);
    }
    // Builds an update holding one statistic. A null ticket leaves the field out altogether, which
    // is how the tests send a score without one.
    static json Scores(const json& ticket, int64_t value, const char* statistic = "TestLeaderBoard") {
        json update = {{"statisticName", statistic}, {"value", value}};
        if (!ticket.is_null()) update["ticket"] = ticket;
        return {{"statistics", {update}}};
    }
    json Board(const std::string& token, const char* statistic = "TestLeaderBoard") {
        return Call("leaderboard/get", {{"statisticName", statistic}, {"startPosition", 0}, {"maxResultsCount", 100}},
                    token)["leaderboard"];
    }
};

// The refused attempts come first on purpose: the same ticket still works for its owner
// afterwards, so another player's try does not use it up.
TEST_P(TournamentTicketTest, AScoreCountsOnlyOnceWithTheTicketOfAChargedGame) {
    const std::string alice = Device("alice"), bob = Device("bob");
    const json charged = Charge(alice);
    ASSERT_TRUE(charged.contains("ticket"));
    EXPECT_EQ(charged["balance"], 4);
    const json ticket = charged["ticket"];
    EXPECT_EQ(AllStoredText("score_tickets").find(ticket.get<std::string>()), std::string::npos) << "stored hashed";

    EXPECT_EQ(Error("statistics/update", Scores(nullptr, 999), alice), "InvalidTicket");
    EXPECT_EQ(Error("statistics/update", Scores("forged-ticket", 999), alice), "InvalidTicket");
    EXPECT_EQ(Error("statistics/update", Scores(ticket, 999), bob), "InvalidTicket") << "another player's ticket";
    EXPECT_EQ(Board(alice), json::array());

    Call("statistics/update", Scores(ticket, 420), alice);
    EXPECT_EQ(Error("statistics/update", Scores(ticket, 999), alice), "InvalidTicket") << "spent once";
    json board = Board(alice);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["statValue"], 420);

    // A refused batch changes nothing, not even its other statistics.
    json mixed = Scores("forged-ticket", 5);
    mixed["statistics"].push_back({{"statisticName", "Coins"}, {"value", 7}});
    // Coins would be accepted alone, so its empty board shows that the whole batch is undone when
    // one ticket is refused.
    EXPECT_EQ(Error("statistics/update", mixed, alice), "InvalidTicket");
    EXPECT_EQ(Board(alice, "Coins"), json::array());
    // Statistics of other kinds need no ticket.
    Call("statistics/update", Scores(nullptr, 3, "Tournament"), alice);
    EXPECT_EQ(Board(alice, "Tournament").size(), 1u);
}

TEST_P(TournamentTicketTest, TicketsExpireAndTheWindowBoundsChargesAndScores) {
    std::string token = Device("carol");
    const json expiring = Charge(token)["ticket"];
    // One hour is exactly the ticket lifetime set in SetUp, and a ticket of that age is already
    // refused.
    clock_.Advance(3600'000);
    EXPECT_EQ(Error("statistics/update", Scores(expiring, 10), token), "InvalidTicket");

    const json late = Charge(token)["ticket"];
    clock_.Set(kStart + 20 * 3600'000);  // October 5, 06:00: still open, the ticket has expired
    EXPECT_EQ(Error("statistics/update", Scores(late, 10), token), "InvalidTicket");
    const json lastDay = Charge(token)["ticket"];
    clock_.Set(kStart + 2 * UtcTime::kDayMs);  // October 6: the window has closed
    // A new login, since two days may outlast the first session.
    token = Device("carol");
    // This ticket has also outlived its hour, yet the answer is TournamentClosed, so the window is
    // checked before the ticket.
    EXPECT_EQ(Error("statistics/update", Scores(lastDay, 10), token), "TournamentClosed");
    const json outside = Charge(token);
    EXPECT_FALSE(outside.contains("ticket")) << "a game outside the window earns no ticket";
    EXPECT_EQ(outside["balance"], 4) << "a new day refilled five; one taken";
    EXPECT_EQ(Board(token), json::array());
}

// Runs each test of this fixture once per storage; where a storage is not available, SetUp skips
// the test. The tests of the base fixture are not repeated here, as they are registered for that
// fixture only.
INSTANTIATE_TEST_SUITE_P(Storages, TournamentTicketTest, testing::Values("sqlite", "postgresql"), StorageName);

// Days as (month, day) pairs, in order, across a month end and a year end.
TEST(TournamentWindowTest, ContainsItsDaysInAnyYearAcrossMonthAndYearEnds) {
    // Gives noon UTC of a calendar day in milliseconds, well away from midnight, so a case tests
    // the day and not its edges.
    auto at = [](int year, int month, int day) {
        using namespace std::chrono;
        return static_cast<int64_t>(
                   duration_cast<milliseconds>(sys_days(year_month_day{std::chrono::year(year), std::chrono::month(month),
                                                                       std::chrono::day(day)})
                                                   .time_since_epoch())
                       .count()) +
               12 * 3600'000;
    };
    struct Case { const char* window; int year, month, day; bool inside; };
    // The odd-looking days catch checks that compare month and day apart: in 10-28..11-03, October
    // 2 has a day below 3 but lies outside. In 12-28..01-03 the end comes before the start, so the
    // window wraps over the new year.
    const Case cases[] = {
        {"10-08..10-09", 2022, 10, 8, true},  {"10-08..10-09", 2031, 10, 9, true}, {"10-08..10-09", 2022, 10, 10, false},
        {"10-08..10-09", 2022, 9, 9, false},  {"10-08..10-09", 2022, 11, 8, false},
        {"10-28..11-03", 2026, 10, 27, false}, {"10-28..11-03", 2026, 10, 28, true}, {"10-28..11-03", 2026, 10, 31, true},
        {"10-28..11-03", 2026, 11, 1, true},  {"10-28..11-03", 2026, 11, 3, true}, {"10-28..11-03", 2026, 11, 4, false},
        {"10-28..11-03", 2026, 10, 2, false}, {"12-28..01-03", 2026, 12, 31, true}, {"12-28..01-03", 2027, 1, 2, true},
        {"12-28..01-03", 2027, 1, 4, false},  {"12-28..01-03", 2026, 12, 27, false}, {"01-01..12-31", 2024, 2, 29, true},
    };
    for (const Case& c : cases) {
        auto window = TournamentWindow::Parse(c.window);
        ASSERT_TRUE(window) << c.window;
        // Writing a parsed window out again must give the same text, which also proves that the
        // parts were not swapped.
        EXPECT_EQ(window->Text(), c.window);
        EXPECT_EQ(window->Contains(at(c.year, c.month, c.day)), c.inside)
            << c.window << " on " << c.year << "-" << c.month << "-" << c.day;
    }
    // Each text breaks one rule: digits must be padded to two, days must exist in their month (no
    // February 30), the separator is two dots, and nothing may stand before or after.
    for (const char* bad : {"", "10-8..10-09", "13-01..01-02", "02-30..03-01", "10-08-10-09", "10-08..10-09x",
                            " 1-08..10-09", "10-08..10-32"})
        EXPECT_FALSE(TournamentWindow::Parse(bad)) << bad;
}

// Gives the base fixture's own tests the same two storages.
INSTANTIATE_TEST_SUITE_P(Storages, BackendApiTest, testing::Values("sqlite", "postgresql"), StorageName);

}  // namespace
}  // namespace kv::services::test
