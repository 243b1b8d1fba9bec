// Missions and challenges as a player meets them: the real game against the real score service
// (or, for a misbehaving service, a small fake of one) on loopback, restarted on the same data
// folder, with the autopilot playing the runs.
#include <gtest/gtest.h>

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/ServiceProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kDay1 = "2026-12-23T10:00:00";
constexpr const char* kDay1Evening = "2026-12-23T21:00:00";
// Only 23 hours after the first start but on the next calendar date, so the tests that expect a
// new offer here rely on the change of date, not on a full 24 hours.
constexpr const char* kDay2 = "2026-12-24T09:00:00";
// Shows compares whole strings, so both messages must match the English text of the game to the
// letter.
const std::string kNoMissions = "No mission available right now. Please come back later.";
const std::string kNoChallenge = "No challenge available right now. Please come back later.";
// From the main game's menu: the loading scene, then the menu's first frames and the fetch.
const std::string kToMenu = "wait 30\nsettle\n";
// By the evening's launch the game asks for a review first; no other box opens over that one.
const std::string kCloseRate = "tap ButtonClose\nwait 1\n";

// One player's data folder, kept across launches. Each Play starts a separate game process, so
// whatever a later launch knows about an earlier one must have come from the saved data or from
// the service.
class Game {
public:
    explicit Game(const std::string& name)
        : dir_(fs::temp_directory_path() / ("karvolin-offer-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    ~Game() {
        // After a failure the folder stays, with its script, dumps and error log, for a look at
        // what happened.
        if (!testing::Test::HasFailure()) fs::remove_all(dir_);
    }

    // Plays a script on the data folder and returns the final dump; the script's own `dump NAME`
    // lines land in the folder, read with Dump(NAME).
    json Play(const std::string& services, const std::string& clock, const std::string& script, bool bot = false) {
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the game starts to read it.
        std::ofstream(dir_ / "script.txt") << script;
        const fs::path dump = dir_ / "dump.json";
        // Without this, a launch that writes no dump would be judged by the dump of the launch
        // before it.
        fs::remove(dump);
        // The game runs inside the folder so that the relative names in the script's dump lines
        // land there. The fixed seed is the same for each launch, and the error output is
        // appended, so one log covers all launches of a test.
        const std::string cmd = "cd " + dir_.string() + " && " + KARVOLIN_EXE + " --headless --seed 7 --lang en" +
                                (bot ? " --bot" : "") + " --scene LoadData --clock " + clock + " --services " +
                                services + " --data-dir " + (dir_ / "data").string() + " --script " +
                                (dir_ / "script.txt").string() + " --dump " + dump.string() + " 2>>" +
                                (dir_ / "err.txt").string();
        // A non-zero exit fails the test without stopping it; the caller then goes on with
        // whatever dump could be read.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Dump("dump.json");
    }
    // A file that cannot be opened gives a null value, and malformed text gives a discarded value
    // instead of an exception, because the parser is told not to throw.
    json Dump(const std::string& name) const {
        std::ifstream in(dir_ / name);
        return in ? json::parse(in, nullptr, false) : json();
    }
    fs::path dir() const { return dir_; }

private:
    fs::path dir_;
};

// Writes the file that the service is pointed at and returns its path. The stream is a temporary,
// so the content is on disk before the path is handed over.
std::string Records(const fs::path& dir, const json& missions, const json& challenges) {
    fs::create_directories(dir);
    const fs::path file = dir / "records.json";
    std::ofstream(file) << json{{"missions", missions}, {"challenges", challenges}}.dump();
    return file.string();
}

// The real service handing out exactly these records every day.
class Service {
public:
    // Records runs while the arguments for process_ are being built, so the folder and its file
    // exist before the service process starts.
    Service(const std::string& name, const json& missions, const json& challenges)
        : folder_(fs::temp_directory_path() / ("karvolin-records-" + name + "-" + std::to_string(::getpid()))),
          process_(KARVOLIN_SERVICES_BINARY, {"--daily-records", Records(folder_, missions, challenges)}) {}
    ~Service() { fs::remove_all(folder_); }
    bool ready() const { return process_.ready(); }
    std::string address() const { return process_.address(); }

private:
    // Must stay declared above process_: members are initialized in declaration order, and the
    // arguments of process_ use this path.
    fs::path folder_;
    kv::test::ServiceProcess process_;
};

// Returns the label of the first listed button with that name. The marker for an unlisted one
// differs from an empty string, so a button without a caption is not mistaken for an absent
// button.
std::string Label(const json& dump, const std::string& button) {
    for (const json& b : dump["ui"]["buttons"])
        if (b["name"] == button) return b["label"];
    return "<not clickable>";
}

// The text must equal one entry in full: looking for "x5" does not succeed on a dialog that shows
// "x50000".
bool Shows(const json& dump, const std::string& dialog, const std::string& text) {
    const json& texts = dump["ui"]["dialogTexts"][dialog];
    return texts.is_array() && std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns a reference into the dump, so the dump must outlive it. Calling this on a temporary is
// fine within one expression, but keeping the reference afterwards is not.
const json& M(const json& dump) { return dump["modules"]; }

// ---- missions -----------------------------------------------------------------------------------

const std::string kMission = "M1;Three-stars;0;3;0;50000";

// Follows one data folder through a day and into the next. The launches depend on each other,
// since each one starts from what the previous one saved, so their order cannot change.
TEST(MissionsScenario, TheDaysMissionIsTakenPlayedPaidOnceAndOfferedAgainTheNextDay) {
    // The braces make a JSON array with one record in it, and the empty array leaves the day
    // without a challenge.
    Service service("day", {kMission}, json::array());
    ASSERT_TRUE(service.ready());
    Game game("mission-day");

    // The first start takes the day's mission by itself; the dialog shows it with the cancel button.
    const json first = game.Play(service.address(), kDay1, kToMenu + "tap ButtonMissions\nsettle\nwait 1\n");
    EXPECT_EQ(M(first)["dataMissionsUse"], kMission);
    EXPECT_EQ(Label(first, "ButtonApplyMissions"), "CANCEL");
    // Both numbers come straight from the record: its fourth field, 3, appears as "x3" and its
    // last field, 50000, as "x50000".
    EXPECT_TRUE(Shows(first, "MissionsBox", "x3")) << first["ui"]["dialogTexts"];
    EXPECT_TRUE(Shows(first, "MissionsBox", "x50000"));
    EXPECT_EQ(M(first)["totalCoin"], 0);

    // The autopilot plays runs until the tokens are in: paid once, saved, and done for the day.
    const json played = game.Play(service.address(), kDay1, "wait 240\n", true);
    EXPECT_EQ(M(played)["dataMissionsUse"], "");
    EXPECT_EQ(M(played)["dataMissionsOld"], kMission);
    EXPECT_FALSE(M(played)["newMissions"]);
    // The total may exceed the reward, so a range is checked: one payment gives at least 50000,
    // while a second would bring it to 100000 or more.
    const int coins = M(played)["totalCoin"];
    EXPECT_GE(coins, 50000) << "the reward is paid";
    EXPECT_LT(coins, 100000) << "and only once";

    // Later the same day the service hands out the same record: nothing to take, so no accept
    // button; the box closes with its close button.
    const json evening = game.Play(service.address(), kDay1Evening, kToMenu + kCloseRate + "tap ButtonMissions\nsettle\nwait 1\n");
    EXPECT_EQ(M(evening)["dataMissionsUse"], "");
    EXPECT_EQ(M(evening)["totalCoin"], coins) << "the saved reward is still there";
    EXPECT_TRUE(Shows(evening, "MissionsBox", kNoMissions)) << evening["ui"]["dialogTexts"];
    EXPECT_EQ(Label(evening, "ButtonApplyMissions"), "<not clickable>");
    // The previous launch ended with the box open, so a new launch repeats the steps and adds the
    // closing tap.
    const json closed = game.Play(service.address(), kDay1Evening,
                                  kToMenu + kCloseRate + "tap ButtonMissions\nsettle\nwait 1\ntap ButtonClose\nwait 2\n");
    const json& open = closed["ui"]["dialogs"];
    EXPECT_EQ(std::find(open.begin(), open.end(), "MissionsBox"), open.end()) << open;
    EXPECT_EQ(M(closed)["dataMissionsUse"], "");

    // A new day offers it again, and the first start takes it.
    const json next = game.Play(service.address(), kDay2, kToMenu);
    EXPECT_TRUE(M(next)["newMissions"]);
    EXPECT_EQ(M(next)["dataMissionsUse"], kMission);
}

// Asks for 1000 tokens, a target high enough that the mission should still be open after the
// autopilot's 240 seconds, so that only the progress can change.
TEST(MissionsScenario, ProgressOfARunThatEndsIsGoneAtTheNextRunWhileTheMissionStays) {
    const std::string hard = "M2;Many-gems;1;1000;1;5";
    Service service("crash", {hard}, json::array());
    ASSERT_TRUE(service.ready());
    Game game("mission-crash");
    ASSERT_EQ(M(game.Play(service.address(), kDay1, kToMenu))["dataMissionsUse"], hard) << "taken at the first start";
    std::string script;
    // Takes 24 samples 10 seconds apart, because a single final dump could not show progress
    // rising and falling back.
    for (int i = 0; i < 24; ++i) script += "wait 10\ndump d" + std::to_string(i) + ".json\n";
    game.Play(service.address(), kDay1, script, true);
    // Holds the highest progress seen so far and is never lowered. With samples 3, 7, 2 the last
    // one is below 7 and marks a reset. A run that ends and catches up between two samples goes
    // unseen.
    int most = 0;
    bool reset = false;
    for (int i = 0; i < 24; ++i) {
        const json d = game.Dump("d" + std::to_string(i) + ".json");
        const int now = M(d)["runItemMissions"];
        if (now < most) reset = true;  // a run ended and the next one started from none
        most = std::max(most, now);
        EXPECT_EQ(M(d)["dataMissionsUse"], hard);
    }
    // Needed for the zero checked after the restart to mean anything: with no token collected,
    // there would be no progress to lose.
    EXPECT_GT(most, 0) << "tokens were picked up";
    const json after = game.Play(service.address(), kDay1, kToMenu);
    EXPECT_EQ(M(after)["dataMissionsUse"], hard) << "the mission stays active";
    EXPECT_EQ(M(after)["runItemMissions"], 0) << "progress never carries over";
    EXPECT_EQ(M(after)["totalItemMissions"], 1000);
    // Only logged, not failed, because how many runs fit into the time is up to the autopilot. The
    // restart above checks the loss of progress either way.
    if (!reset) GTEST_LOG_(INFO) << "the autopilot ran one run only; the restart ended it";
}

// One launch walks through cancel, new offer and accept, with dumps taken on the way because each
// state is gone by the end. The same button is tapped twice: the first tap cancels the mission
// taken at the start, the second accepts the new offer.
TEST(MissionsScenario, CancellingFetchesAnewAndTheOfferThenWaitsForTheButton) {
    Service service("cancel", {kMission}, json::array());
    ASSERT_TRUE(service.ready());
    Game game("mission-cancel");
    const json reopened = game.Play(service.address(), kDay1,
                                     kToMenu + "tap ButtonMissions\nsettle\nwait 1\ntap ButtonApplyMissions\nsettle\nwait 1\n"
                                               "dump cancelled.json\ntap ButtonApplyMissions\nwait 0.5\n"
                                               "dump accepted.json\ntap ButtonClose\nwait 1\ntap ButtonMissions\nsettle\nwait 1\n");
    const json offered = game.Dump("cancelled.json");
    EXPECT_EQ(M(offered)["dataMissionsUse"], "") << "cancelled";
    EXPECT_EQ(M(offered)["dataMissionsNew"], kMission) << "fetched again";
    EXPECT_EQ(Label(offered, "ButtonApplyMissions"), "ACCEPT") << "not taken without the button";
    EXPECT_TRUE(Shows(offered, "MissionsBox", "x3"));
    const json accepted = game.Dump("accepted.json");
    EXPECT_EQ(M(accepted)["dataMissionsUse"], kMission);
    EXPECT_EQ(Label(accepted, "ButtonApplyMissions"), "CANCEL");
    EXPECT_EQ(Label(reopened, "ButtonApplyMissions"), "CANCEL") << "re-opened";
    // A new process shows that the accepted mission was written to disk and not merely held in
    // memory.
    const json restarted = game.Play(service.address(), kDay1, kToMenu);
    EXPECT_EQ(M(restarted)["dataMissionsUse"], kMission) << "saved";
}

// ---- challenges ---------------------------------------------------------------------------------

bool IsPrefix(const json& part, const json& whole) {
    // An empty part counts as a prefix, so a word not yet begun passes. Of R, U, N the part R, U
    // passes, while U alone fails at the first position. A value that is not an array fails
    // instead of being compared.
    if (!part.is_array() || !whole.is_array() || part.size() > whole.size()) return false;
    for (size_t i = 0; i < part.size(); ++i)
        if (part[i] != whole[i]) return false;
    return true;
}

// One challenge and what the test expects of it. The letters and the limits repeat what is inside
// the record, so they must be changed together with it.
struct WordCase {
    const char* name;
    std::string record;
    std::vector<std::string> letters;
    // The reward is at least lowest and strictly below bound: 40000 and 40100 allow 40000 to
    // 40099.
    int lowest, bound;
};

class ChallengeScenario : public testing::TestWithParam<WordCase> {};

// The challenge counterpart of the day-long mission test, run for each word. Again each launch
// builds on the saved data of the one before.
TEST_P(ChallengeScenario, TheWordIsSpelledInOrderPaidOnceAndOfferedAgainTheNextDay) {
    const WordCase& c = GetParam();
    Service service(c.name, json::array(), {c.record});
    ASSERT_TRUE(service.ready());
    Game game(std::string("challenge-") + c.name);

    const json first = game.Play(service.address(), kDay1, kToMenu + "tap ButtonChallenge\nsettle\nwait 1\n");
    EXPECT_EQ(M(first)["dataChallengeUse"], c.record);
    EXPECT_EQ(M(first)["listTextRequire"], json(c.letters));
    EXPECT_EQ(Label(first, "ButtonApplyChallenge"), "CANCEL");
    // The dialog already holds a drawn reward. For the one-letter word the limits 30000 and 30001
    // leave 30000 as the only possible value.
    const int drawn = M(first)["totalBonusChallenge"];
    EXPECT_GE(drawn, c.lowest);
    EXPECT_LT(drawn, c.bound);

    std::string script;
    for (int i = 0; i < 24; ++i) script += "wait 10\ndump d" + std::to_string(i) + ".json\n";
    const json played = game.Play(service.address(), kDay1, script, true);
    // Checks the order of collection at each sample, not just at the end. Once the word is
    // complete the active record is empty, and the second half of the condition accepts the sample
    // whatever the letter lists then hold.
    for (int i = 0; i < 24; ++i) {
        const json d = game.Dump("d" + std::to_string(i) + ".json");
        // Letters placed for a position already collected change nothing: what is collected is
        // always the start of the word.
        EXPECT_TRUE(IsPrefix(M(d)["listTextColect"], M(d)["listTextRequire"]) || M(d)["dataChallengeUse"] == "")
            << M(d)["listTextColect"];
    }
    EXPECT_EQ(M(played)["dataChallengeUse"], "");
    EXPECT_EQ(M(played)["dataChallengeOld"], c.record);
    const int coins = M(played)["totalCoin"];
    EXPECT_GE(coins, c.lowest);
    // Two payments would reach at least twice the lowest reward, 80000 for RUN and 60000 for K, so
    // staying below that rules out a second one while leaving room for other coins.
    EXPECT_LT(coins, 2 * c.lowest) << "paid once";

    const json evening = game.Play(service.address(), kDay1Evening, kToMenu + kCloseRate + "tap ButtonChallenge\nsettle\nwait 1\n");
    EXPECT_EQ(M(evening)["dataChallengeUse"], "");
    EXPECT_TRUE(Shows(evening, "ChallengeBox", kNoChallenge)) << evening["ui"]["dialogTexts"];
    EXPECT_EQ(M(evening)["totalCoin"], coins);

    const json next = game.Play(service.address(), kDay2, kToMenu);
    EXPECT_EQ(M(next)["dataChallengeUse"], c.record);
}

// The two cases cover a word of several letters with a spread of rewards, and the shortest
// possible word with a fixed one. The lambda's result becomes part of the test name, so it must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Words, ChallengeScenario,
                         testing::Values(WordCase{"RUN", "C1;Spell-RUN;RUN;0;40000,40100", {"R", "U", "N"}, 40000, 40100},
                                         WordCase{"K", "C2;One-letter;K;0;30000,30001", {"K"}, 30000, 30001}),
                         [](const testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

// ---- a service that fails ------------------------------------------------------------------------

// A stand-in for a score service that misbehaves in one way, then, once mended, answers well.
class FakeService {
public:
    // The modes down and good have no case of their own in Answer: the first is produced by the
    // address alone, the second is the default answer.
    enum class Mode { down, nullAnswer, empty, html, error500, slow, badNumbers, unstorable, good };

    // The routes are registered before listening begins. Both share Answer and differ only in the
    // records they pass.
    explicit FakeService(Mode mode) : mode_(mode) {
        server_.Post("/GetMissions.php", [this](const httplib::Request&, httplib::Response& res) {
            Answer(res, kGoodMission, "M3;Hearts;9;4;1;2", "M3;Two hearts;2;4;1;2");
        });
        server_.Post("/GetChallenge.php", [this](const httplib::Request&, httplib::Response& res) {
            Answer(res, kGoodChallenge, "C3;Jet;JET;1;3,3", "C3;Spell JET;JET;1;1,3");
        });
        // Binding apart from listening makes the port number known at once, without a fixed port
        // that might be taken. Listening blocks, so it gets its own thread, and the constructor
        // returns only when the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The order matters: the flag releases a slow answer that is still waiting, stop makes the
    // listening call return, and only then can the join finish. Destroying the thread object
    // unjoined would terminate the test program.
    ~FakeService() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    // "down" is a port nobody listens on.
    std::string address() const {
        return "http://127.0.0.1:" + std::to_string(mode_ == Mode::down ? closedPort_ : port_);
    }
    // For the mode down this also changes what address returns, from the closed port to the real
    // one, so callers must ask for the address again afterwards.
    void Mend() {
        mode_ = Mode::good;
        stopping_ = true;  // a slow answer still pending ends now
    }

    // Public because the test compares the saved state with them. The reward range 1,3 excludes
    // its upper end and so allows 1 or 2, whereas the 3,3 of the bad record allows nothing.
    static inline const std::string kGoodMission = "M3;Hearts;2;4;1;2";
    static inline const std::string kGoodChallenge = "C3;Spell-JET;JET;1;1,3";

private:
    // `badNumbers`: a token kind the game has no pickup for, an empty reward range; `unstorable`:
    // a character the game's store cannot keep.
    void Answer(httplib::Response& res, const std::string& good, const std::string& badNumbers,
                const std::string& unstorable) {
        // The mode is read once per request, so a request already being answered keeps its
        // behaviour even if Mend is called meanwhile.
        switch (mode_.load()) {
            case Mode::nullAnswer: res.set_content("null", "text/plain"); break;
            case Mode::empty: res.set_content("", "text/plain"); break;
            case Mode::html: res.set_content("<html><body>Service unavailable</body></html>", "text/html"); break;
            case Mode::error500:
                res.status = 500;
                res.set_content(good, "text/plain");  // a body on an error status is never taken
                break;
            // Up to 200 waits of 50 ms, 10 seconds of real time. The flag is looked at before each
            // wait, so Mend or the destructor is held up by about one step at most.
            case Mode::slow:
                // Longer than the whole first start: the dialog waits without an offer.
                for (int i = 0; i < 200 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                res.set_content(good, "text/plain");
                break;
            case Mode::badNumbers: res.set_content(badNumbers, "text/plain"); break;
            case Mode::unstorable: res.set_content(unstorable, "text/plain"); break;
            default: res.set_content(good, "text/plain"); break;
        }
    }

    // Atomic, like the flag below, because the test's thread writes them while the server's
    // threads read them.
    std::atomic<Mode> mode_;
    std::atomic<bool> stopping_ = false;
    httplib::Server server_;
    int port_ = 0;
    int closedPort_ = [] {
        httplib::Server probe;
        return probe.bind_to_any_port("127.0.0.1");  // freed again when the probe goes
    }();
    std::thread thread_;
};

// The name serves twice, in the name of the data folder and in the name of the test, so it has to
// be unique and alphanumeric.
struct FailureCase {
    const char* name;
    FakeService::Mode mode;
};

class OfferFailure : public testing::TestWithParam<FailureCase> {};

// Runs the same two launches for each kind of failure. The second uses the same data folder, so it
// also shows that the failed fetch left nothing behind that keeps a good record from being taken.
TEST_P(OfferFailure, ShowsTheNoRecordTextKeepsTheMenuWorkingAndTheNextFetchTakesTheRecord) {
    FakeService service(GetParam().mode);
    Game game(std::string("fail-") + GetParam().name);
    // Both boxes are opened and closed in one launch, with a dump while each is open; the final
    // dump is taken after the run has been started.
    const json failed = game.Play(service.address(), kDay1,
                                  kToMenu + "tap ButtonMissions\nwait 1\ndump missions.json\ntap ButtonClose\nwait 1\n"
                                            "tap ButtonChallenge\nwait 1\ndump challenge.json\ntap ButtonClose\nwait 1\n"
                                            "tap ButtonTapToPlay\nwait 3\n");
    const json missions = game.Dump("missions.json"), challenge = game.Dump("challenge.json");
    EXPECT_EQ(M(missions)["dataMissionsUse"], "");
    EXPECT_EQ(M(missions)["dataChallengeUse"], "");
    EXPECT_TRUE(Shows(missions, "MissionsBox", kNoMissions)) << missions["ui"]["dialogTexts"];
    EXPECT_EQ(Label(missions, "ButtonApplyMissions"), "<not clickable>");
    EXPECT_TRUE(Shows(challenge, "ChallengeBox", kNoChallenge)) << challenge["ui"]["dialogTexts"];
    EXPECT_EQ(M(failed)["statusGame"], 2) << "the menu still starts a run";

    // Has to come before the address is asked for again, or the case down would send the second
    // launch to the closed port.
    service.Mend();
    const json mended = game.Play(service.address(), kDay1, kToMenu);
    EXPECT_EQ(M(mended)["dataMissionsUse"], FakeService::kGoodMission) << "fetched again on the next start";
    EXPECT_EQ(M(mended)["dataChallengeUse"], FakeService::kGoodChallenge);
}

// Lists each mode except good, which is the state that Mend switches to in the second half of the
// test.
INSTANTIATE_TEST_SUITE_P(Answers, OfferFailure,
                         testing::Values(FailureCase{"down", FakeService::Mode::down},
                                         FailureCase{"null", FakeService::Mode::nullAnswer},
                                         FailureCase{"empty", FakeService::Mode::empty},
                                         FailureCase{"html", FakeService::Mode::html},
                                         FailureCase{"error500", FakeService::Mode::error500},
                                         FailureCase{"slow", FakeService::Mode::slow},
                                         FailureCase{"badNumbers", FakeService::Mode::badNumbers},
                                         FailureCase{"unstorable", FakeService::Mode::unstorable}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
