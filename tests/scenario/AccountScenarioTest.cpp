// The player account from the menu as a player meets it, with the real program (headless) against
// a real karvolin-services on loopback: the name form on a first start, the e-mail form and the
// tournament leaderboard.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ServiceProcess.h"
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using kv::test::ReadJson;

// Keeps the order of the dump. The dump must hold ui.buttons, because operator[] on a const json
// does not add a missing key; an unreadable dump has to be caught before it gets here.
std::vector<std::string> Buttons(const json& dump) {
    std::vector<std::string> names;
    for (const json& b : dump["ui"]["buttons"]) names.push_back(b["name"]);
    return names;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The shown labels of this name, in screen order.
std::vector<json> Texts(const json& dump, const std::string& name) {
    std::vector<json> found;
    // The default lets a dump without a texts list give an empty result; ui itself must be there.
    for (const json& t : dump["ui"].value("texts", json::array()))
        if (t["name"] == name) found.push_back(t);
    return found;
}

// Takes the first label of that name. An absent label gives an empty string, so a comparison fails
// with a readable message instead of reading past an empty list; it looks the same as a label with
// empty text.
std::string TextOf(const json& dump, const std::string& name) {
    auto found = Texts(dump, name);
    return found.empty() ? std::string() : found.front()["text"].get<std::string>();
}

// Matches a whole log line, not a part of one.
bool Logged(const json& dump, const std::string& line) {
    for (const json& l : dump["log"])
        if (l == line) return true;
    return false;
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" is found twice in
// "aaa". Counting a request without its status takes in every answer to it.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Gives a test its own folder, which holds the data folders, scripts, dumps and err.txt, and one
// service process. StartService comes first: Play, SeedPlayer and Port all read service_, which is
// null until then.
class AccountScenario : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. Ids can
        // recur, so a folder left by an earlier run is removed before use.
        dir_ = fs::temp_directory_path() / ("karvolin-account-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void StartService(std::vector<std::string> options = {}) {
        service_ = std::make_unique<kv::test::ServiceProcess>(KARVOLIN_SERVICES_BINARY, options);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(service_->ready()) << service_->Log();
    }

    // Plays a script with the real program on the data folder `data` (kept between plays, as a
    // player's is) and answers the dump of its end; the script's own dumps land in the test folder.
    json Play(const std::string& data, const std::string& script, const std::string& extra = "") {
        const fs::path file = dir_ / (data + "-script.txt");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the program opens it.
        std::ofstream(file) << script;
        fs::create_directories(dir_ / data);
        // The scripts name their dumps by relative path, so the cd is what brings them into the
        // test folder. Errors are appended, so err.txt gathers those of every Play in a test.
        // Paths reach the shell unquoted, so data must hold no spaces or shell signs.
        const std::string cmd = "cd " + dir_.string() + " && " + KARVOLIN_EXE + " --headless --seed 3 --lang en" +
                                " --data-dir " + (dir_ / data).string() + " --services " + service_->address() + " " +
                                extra + " --script " + file.string() + " --dump " + (dir_ / "end.json").string() +
                                " 2>>" + (dir_ / "err.txt").string();
        // An EXPECT, so the end dump is still read after a failed run. Each play overwrites
        // end.json, so the returned json is the one to keep.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << Err();
        return ReadJson(dir_ / "end.json");
    }
    json Dump(const std::string& name) { return ReadJson(dir_ / name); }
    std::string Err() {
        // A file that does not exist reads as an empty string, so this can be used in any failure
        // message.
        std::ifstream in(dir_ / "err.txt");
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    // A player of the tournament made through the API: named, with one ranked score.
    void SeedPlayer(const std::string& device, const std::string& name, long long score) {
        httplib::Client client("127.0.0.1", Port());
        // An empty token leaves the Authorization header out, as the login has none yet. A request
        // that got no answer fails the EXPECT and gives a null json, so the body is read only when
        // there is one.
        auto post = [&](const std::string& call, const json& body, const std::string& token) {
            httplib::Headers headers;
            if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
            auto result = client.Post("/api/" + call, headers, body.dump(), "application/json");
            EXPECT_TRUE(result && result->status == 200) << call << (result ? result->body : "");
            return result ? json::parse(result->body) : json();
        };
        // Comes first because it creates the account and yields the token that the later calls
        // carry.
        const std::string token = post("login/custom-id", {{"customId", device}, {"createAccount", true}}, "")["sessionToken"];
        post("display-name/update", {{"displayName", name}}, token);
        // A negative score asks for a named player without a ranked score; 0 would still be sent.
        if (score < 0) return;
        // The charge has to come before the score, because the ticket it returns is sent along
        // with the statistic.
        const json charge = post("currency/subtract", {{"virtualCurrency", "GM"}, {"amount", 1}}, token);
        post("statistics/update",
             {{"statistics", {{{"statisticName", "TestLeaderBoard"}, {"value", score}, {"ticket", charge["ticket"]}}}}},
             token);
    }
    // Reads the digits after the last colon, so host:8080 gives 8080 and any earlier colon does no
    // harm.
    int Port() const { return std::stoi(service_->address().substr(service_->address().rfind(':') + 1)); }

    fs::path dir_;
    std::unique_ptr<kv::test::ServiceProcess> service_;
};

TEST_F(AccountScenario, FirstStartAsksANameRefusesATakenOneAndKeepsTheGoodOneAfterARestart) {
    StartService();
    // Claims the name from another device before the player starts, so the player meets it as
    // somebody else's.
    SeedPlayer("another-device", "Taken Name", -1);
    // One play covers both attempts: only the name is typed again before the second tap, and the
    // dumps catch the form before, between and after.
    Play("player",
         "wait 0.1\nsettle\ndump first.json\n"
         "type InputName taken name\ntype InputEmail rider@example.com\ntap ButtonSubmitName\nsettle\ndump taken.json\n"
         "type InputName New Rider\ntap ButtonSubmitName\nsettle\nwait 0.2\nsettle\ndump named.json\n");
    const json first = Dump("first.json"), taken = Dump("taken.json"), named = Dump("named.json");
    // Stops here if a dump is no json object, since the checks below index into all three, and
    // prints what the program wrote to its error stream.
    ASSERT_TRUE(first.is_object() && taken.is_object() && named.is_object()) << Err();
    EXPECT_EQ(first["scene"], "MainMenu");
    EXPECT_TRUE(Logged(first, "Successful login/account create !"));
    EXPECT_TRUE(Logged(first, "Player data not complete, must play one time"));
    EXPECT_TRUE(Has(Buttons(first), "ButtonSubmitName"));
    EXPECT_FALSE(Has(Buttons(first), "ButtonTournament"));
    EXPECT_FALSE(Has(Buttons(first), "ButtonLeaderboard"));
    EXPECT_EQ(TextOf(first, "TextNameTitle"), "Choose your player name");

    // Names are unique without regard to case.
    EXPECT_TRUE(Texts(first, "Mark").empty());
    EXPECT_EQ(TextOf(taken, "Mark"), "!") << "the warning mark is shown";
    EXPECT_EQ(TextOf(taken, "TextWarning"), "This name cannot be used: try another one");
    EXPECT_TRUE(Has(Buttons(taken), "ButtonSubmitName")) << "the form stays open";
    EXPECT_FALSE(Has(Buttons(taken), "ButtonTournament"));

    EXPECT_TRUE(Logged(named, "Update display name!"));
    EXPECT_FALSE(Has(Buttons(named), "ButtonSubmitName"));
    EXPECT_TRUE(Has(Buttons(named), "ButtonTournament"));
    EXPECT_TRUE(Has(Buttons(named), "ButtonLeaderboard"));
    EXPECT_TRUE(Texts(named, "Mark").empty());

    // The same data folder as before and a script that neither types nor taps, so a name that is
    // known now was kept from the first play.
    const json again = Play("player", "wait 0.1\nsettle\nwait 0.1\nsettle\n");
    EXPECT_TRUE(Logged(again, "Successful login/account create !"));
    EXPECT_FALSE(Logged(again, "Player data not complete, must play one time"));
    EXPECT_FALSE(Has(Buttons(again), "ButtonSubmitName"));
    EXPECT_TRUE(Has(Buttons(again), "ButtonTournament"));
    EXPECT_TRUE(Has(Buttons(again), "ButtonLeaderboard"));
    // One success comes from SeedPlayer and one from "New Rider"; the refused attempt adds none.
    EXPECT_EQ(Count(service_->Log(), "POST /api/display-name/update 200"), 2) << "the taken one was refused";
}

TEST_F(AccountScenario, EmailFormRefusesAShortPasswordBeforeAnyRequestThenRegistersAndLogsIn) {
    StartService();
    // The passwords sit on both sides of the limit: 12345 has five characters and is refused,
    // 123456 has six and passes. The first dump is taken before anything is typed, when both
    // fields are empty.
    Play("register",
         "wait 0.1\nsettle\ntap ButtonEmailAccount\ndump empty.json\n"
         "type InputAccountEmail rider@example.com\ntype InputAccountPassword 12345\ntap ButtonAccountRegister\n"
         "settle\ndump short.json\n"
         "type InputAccountPassword 123456\ntap ButtonAccountRegister\nsettle\nwait 1.2\nsettle\ndump registered.json\n");
    const json empty = Dump("empty.json"), shortOne = Dump("short.json"), registered = Dump("registered.json");
    ASSERT_TRUE(empty.is_object() && shortOne.is_object() && registered.is_object()) << Err();
    EXPECT_FALSE(Has(Buttons(empty), "ButtonAccountRegister")) << "usable only with both fields filled";
    EXPECT_FALSE(Has(Buttons(empty), "ButtonAccountLogin"));
    EXPECT_TRUE(Has(Buttons(empty), "ButtonAccountReset"));
    EXPECT_TRUE(Has(Buttons(shortOne), "ButtonAccountRegister"));
    EXPECT_EQ(TextOf(shortOne, "TextAccountError"), "Password must be 6 characters or longer");
    // Without a status this counts every register request, however it was answered. One here and
    // one success below mean that the short password was stopped in the program.
    EXPECT_EQ(Count(service_->Log(), "POST /api/register"), 1) << "only the 6-character password was sent";
    EXPECT_EQ(Count(service_->Log(), "POST /api/register 200"), 1);

    // The tournament runs on October 8 and 9 of the service's calendar.
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    const bool running = today.month() == std::chrono::October && (today.day() == std::chrono::day(8) ||
                                                                   today.day() == std::chrono::day(9));
    // On the two tournament days the menu may show something else after the login, so these checks
    // are left out then.
    if (!running) {
        EXPECT_EQ(registered["scene"], "MainMenu");
        EXPECT_EQ(TextOf(registered, "TextLoggedIn"), "Unavailable Currently");
        EXPECT_FALSE(Has(Buttons(registered), "ButtonAccountRegister")) << "the form is put away";
    }

    // A data folder of its own, so nothing saved by the registration helps the login. The address
    // is typed in other letter case than it was registered with and must still find the account.
    // It is typed once and serves the wrong login, the reset and the right login.
    Play("login",
         "wait 0.1\nsettle\ntap ButtonEmailAccount\ntype InputAccountEmail Rider@Example.com\n"
         "type InputAccountPassword not-the-password\ntap ButtonAccountLogin\nsettle\ndump wrong.json\n"
         "tap ButtonAccountReset\nsettle\ndump reset.json\n"
         "type InputAccountPassword 123456\ntap ButtonAccountLogin\nsettle\nwait 1.2\nsettle\ndump in.json\n");
    const json wrong = Dump("wrong.json"), reset = Dump("reset.json"), in = Dump("in.json");
    EXPECT_EQ(TextOf(reset, "TextAccountError"), "Password Reset Sent");
    EXPECT_EQ(Count(service_->Log(), "POST /api/account/recovery 200"), 1);
    EXPECT_EQ(TextOf(wrong, "TextAccountError"), "The e-mail address or the password is wrong") << "shown as the service says";
    EXPECT_EQ(Count(service_->Log(), "POST /api/login/email 401"), 1);
    EXPECT_EQ(Count(service_->Log(), "POST /api/login/email 200"), 1);
    if (!running) {
        EXPECT_EQ(TextOf(in, "TextLoggedIn"), "Unavailable Currently");
    }
}

TEST_F(AccountScenario, LeaderboardShowsTheTopWithTheMedalsOfTheFirstThreeAndLeadsBackToTheMenu) {
    // A window over the whole year keeps the tournament open whatever day the test runs.
    StartService({"--tournament-window", "01-01..12-31"});
    // Has a name, so the program started with this device id gets past the name form, but no
    // score, so the board is expected to show two rows and not three.
    SeedPlayer("viewer-device", "Viewer", -1);
    SeedPlayer("device-b", "Bronwyn", 300);
    SeedPlayer("device-g", "Goldie", 900);
    // The board is dumped before the way home is tapped, so board.json shows the leaderboard and
    // the end dump shows the menu.
    const std::string script = "wait 0.1\nsettle\ntap ButtonLeaderboard\nwait 0.1\nsettle\nwait 0.1\ndump board.json\n"
                               "tap ButtonHome\nwait 0.1\nsettle\n";
    const json back = Play("viewer", script, "--device-id viewer-device");
    json board = Dump("board.json");
    ASSERT_TRUE(board.is_object()) << Err();
    EXPECT_EQ(board["scene"], "Leaderboard");
    EXPECT_EQ(back["scene"], "MainMenu");
    struct Row { std::string rank, name, score, prize, colour; };
    // Joins four lists of labels by position, so the n-th rank, name, score and prize are taken as
    // one row; the colour is that of the rank label. The loop stops at the shortest list, so a
    // missing label shows up as a wrong row count.
    auto rows = [](const json& dump) {
        std::vector<Row> out;
        auto ranks = Texts(dump, "TextRank"), names = Texts(dump, "TextName"), scores = Texts(dump, "TextScore"),
             prizes = Texts(dump, "TextPrize");
        for (size_t i = 0; i < ranks.size() && i < names.size() && i < scores.size() && i < prizes.size(); ++i)
            out.push_back({ranks[i]["text"], names[i]["text"], scores[i]["text"], prizes[i]["text"], ranks[i]["colour"]});
        return out;
    };
    std::vector<Row> two = rows(board);
    // Must be an ASSERT, because the checks below index both rows.
    ASSERT_EQ(two.size(), 2u);
    // Goldie was seeded after Bronwyn and still comes first: 900 against 300, so score decides and
    // not arrival.
    EXPECT_EQ(two[0].name, "Goldie");
    EXPECT_EQ(two[0].rank, "1");
    EXPECT_EQ(two[0].score, "900");
    EXPECT_EQ(two[0].prize, "3.50$");
    EXPECT_EQ(two[0].colour, "#FFEB04");
    EXPECT_EQ(two[1].name, "Bronwyn");
    EXPECT_EQ(two[1].prize, "2.100$");
    EXPECT_EQ(two[1].colour, "#808080");

    // Cato's 500 falls between 900 and 300, which moves Bronwyn from second to third; her prize
    // and colour change with the rank. Dara and Emil fill the places after the medals.
    SeedPlayer("device-c", "Cato", 500);
    SeedPlayer("device-d", "Dara", 100);
    SeedPlayer("device-e", "Emil", 50);
    Play("viewer", script, "--device-id viewer-device");
    std::vector<Row> five = rows(Dump("board.json"));
    ASSERT_EQ(five.size(), 5u);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Goldie", "900", "3.50$", "#FFEB04"}, {"2", "Cato", "500", "2.100$", "#808080"},
        {"3", "Bronwyn", "300", "1.200$", "#8C5A24"}, {"4", "Dara", "100", "0$", "#FFFFFF"},
        {"5", "Emil", "50", "0$", "#FFFFFF"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(five[i].rank, expected[i][0]);
        EXPECT_EQ(five[i].name, expected[i][1]);
        EXPECT_EQ(five[i].score, expected[i][2]);
        EXPECT_EQ(five[i].prize, expected[i][3]);
        EXPECT_EQ(five[i].colour, expected[i][4]) << "row " << i + 1;
    }
}

TEST_F(AccountScenario, AnUnreachableServiceIsToldOnTheMenuWithARetryAndNormalPlayStaysOpen) {
    StartService();
    // Copied before the reset, because service_ is null afterwards.
    const std::string address = service_->address();
    service_.reset();  // the port is free now: nothing answers there
    // Built by hand, since Play would ask the service that is gone for its address.
    const std::string cmd = "cd " + dir_.string() + " && " + KARVOLIN_EXE + " --headless --seed 3 --lang en --data-dir " +
                            (dir_ / "down").string() + " --services " + address + " --script ";
    std::ofstream(dir_ / "down.txt") << "wait 0.1\nsettle\ndump menu.json\n";
    // The program must still end with status 0 when nobody answers; with no menu.json there would
    // be nothing to check.
    ASSERT_EQ(std::system((cmd + (dir_ / "down.txt").string() + " 2>/dev/null").c_str()), 0);
    const json menu = Dump("menu.json");
    EXPECT_TRUE(Logged(menu, "Error while logging in/creating accunt !"));
    EXPECT_EQ(TextOf(menu, "TextAccountStatus"), "The game service cannot be reached. Try again.");
    EXPECT_TRUE(Has(Buttons(menu), "ButtonRetryLogin"));
    EXPECT_TRUE(Has(Buttons(menu), "ButtonPlay")) << "normal play stays open";

    // A new start with the service back signs in.
    StartService();
    // A data folder of its own, so no player is saved yet and a successful sign-in is expected to
    // lead to the name form, not to the retry button.
    Play("up", "wait 0.1\nsettle\ndump up.json\n");
    EXPECT_TRUE(Has(Buttons(Dump("up.json")), "ButtonSubmitName"));
    EXPECT_FALSE(Has(Buttons(Dump("up.json")), "ButtonRetryLogin"));
}

}  // namespace
