/*
 * Checks scenario scripts from text to played input, and the dump file that reports the game's
 * state. The parser turns each command line into a step carrying its line number, or returns
 * nothing and sets an error naming the offending line. The runner then plays the steps through
 * callbacks for input and frames, and stops at the first one that fails. The tests pass in
 * recording callbacks, so no window or real game is needed. The last test reads a dump from a
 * second thread while it is being rewritten.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/karvolin/GameDump.h"

#include "app/karvolin/ScenarioRunner.h"
#include "app/karvolin/ScenarioScript.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace kv;

TEST(ScenarioScript, ParsesEveryCommandAndSkipsComments) {
    std::string error;
    auto steps = ParseScenario(
        "# start\n"
        "wait 1.5\n"
        "tap ButtonPlay   # the big one\n"
        "tap-screen 240 400\n"
        "\n"
        "swipe left\n"
        "double-tap\n"
        "back\n"
        "dump out.json\n"
        "type InputName  Alpha   Runner\n"
        "settle\n",
        &error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 9u);
    EXPECT_EQ((*steps)[0].kind, ScenarioStep::Kind::Wait);
    EXPECT_DOUBLE_EQ((*steps)[0].seconds, 1.5);
    EXPECT_EQ((*steps)[1].text, "ButtonPlay");
    EXPECT_EQ((*steps)[1].line, 3);
    EXPECT_FLOAT_EQ((*steps)[2].x, 240.0f);
    EXPECT_EQ((*steps)[3].text, "left");
    EXPECT_EQ((*steps)[6].text, "out.json");
    EXPECT_EQ((*steps)[7].kind, ScenarioStep::Kind::Type);
    EXPECT_EQ((*steps)[7].field, "InputName");
    // A run of spaces between words becomes a single space in the typed text.
    EXPECT_EQ((*steps)[7].text, "Alpha Runner");
    EXPECT_EQ((*steps)[8].kind, ScenarioStep::Kind::Settle);
}

TEST(ScenarioScript, BadLinesNameTheirLine) {
    // A number must use up its whole word, so "1x" fails. Negative, infinite and NaN values, and
    // 1e400, which overflows a double, all get the "needs a number" message; 1e9 is a valid number
    // and fails only on the one-day limit.
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "script line 1: wait needs a number of seconds"},
        {"wait 1\nwait -2\n", "script line 2: wait needs a number of seconds"},
        {"wait 1x\n", "script line 1: wait needs a number of seconds"},
        {"swipe sideways\n", "script line 1: swipe needs left, right, up or down"},
        {"tap-screen 10\n", "script line 1: tap-screen needs X Y"},
        {"tap-screen 500 10\n", "script line 1: tap-screen X Y must lie within 480 x 800"},
        {"\n\njump\n", "script line 3: unknown command 'jump'"},
        {"back now\n", "script line 1: back takes no argument"},
        {"wait 1e9\n", "script line 1: wait is at most 86400 seconds"},
        {"wait 86400.5\n", "script line 1: wait is at most 86400 seconds"},
        {"wait 1\nwait inf\n", "script line 2: wait needs a number of seconds"},
        {"wait nan\n", "script line 1: wait needs a number of seconds"},
        {"wait -nan\n", "script line 1: wait needs a number of seconds"},
        {"wait 1e400\n", "script line 1: wait needs a number of seconds"},
        {"tap-screen nan nan\n", "script line 1: tap-screen needs X Y"},
        {"tap-screen 10 inf\n", "script line 1: tap-screen needs X Y"},
        {"type InputName\n", "script line 1: type needs a field name and a text"},
        {"settle 5\n", "script line 1: settle takes no argument"},
    };
    for (auto [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseScenario(script, &error)) << script;
        EXPECT_EQ(error, message);
    }
}

TEST(ScenarioRunner, PlaysInputsAsFramesAndFailsOnAMissingButton) {
    Debug::SetEcho(false);
    Engine engine;
    std::vector<std::string> seen;
    ScenarioInput input;
    // The return value tells the runner whether the button was found; here just "Play" exists. The
    // name is recorded first, so a failed tap shows up in the list too.
    input.tapButton = [&](const std::string& name) {
        seen.push_back("tap " + name);
        return name == "Play";
    };
    input.touch = [&](ScenarioInput::TouchPhase phase, float x, float y) {
        seen.push_back(std::to_string(static_cast<int>(phase)) + "@" + std::to_string(static_cast<int>(x)) + "," +
                       std::to_string(static_cast<int>(y)));
    };
    // Each runner frame advances the engine by one fixed step, so Time::frameCount can serve as a
    // count of the frames played.
    ScenarioRunner runner([&] { engine.Frame(ScenarioRunner::kFrameTime); }, input,
                          [](const std::string&) { return true; });
    std::string error;
    auto shot = ParseScenario("screenshot a.png\n", &error);
    ASSERT_TRUE(shot);
    // The refusal costs no frame and no input: the totals checked below belong to the second
    // script alone.
    EXPECT_FALSE(runner.Run(*shot, &error));
    EXPECT_EQ(error, "script line 1: a screenshot needs the window (run without --headless)");
    auto steps = ParseScenario("wait 1\ntap Play\nswipe up\ntap Missing\nwait 5\n", &error);
    ASSERT_TRUE(steps);
    EXPECT_FALSE(runner.Run(*steps, &error));
    EXPECT_EQ(error, "script line 4: no active, interactable button named 'Missing'");
    // The swipe presses at 240,400, moves up in four steps of 40 to y 240 and lifts there. Smaller
    // y is higher on the screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"tap Play", "0@240,400", "1@240,360", "1@240,320", "1@240,280",
                                              "1@240,240", "2@240,240", "tap Missing"}));
    // One second is 60 frames, the successful tap takes 1, and the swipe takes 6, one per touch
    // event. The missing button adds none.
    EXPECT_EQ(Time::frameCount, 60 + 1 + 6) << "the wait after the failure never ran";
}

TEST(ScenarioRunner, TypesIntoANamedTextField) {
    Debug::SetEcho(false);
    Engine engine;
    std::vector<std::string> typed;
    ScenarioInput input;
    // Returning false is how a missing field is reported, and the runner turns it into an error
    // with the step's line number.
    input.type = [&](const std::string& field, const std::string& text) {
        typed.push_back(field + "=" + text);
        return field == "InputNameRoom";
    };
    ScenarioRunner runner([&] { engine.Frame(ScenarioRunner::kFrameTime); }, input,
                          [](const std::string&) { return true; });
    std::string error;
    // The semicolon must reach the field unchanged, while the double space in "My  room" is
    // reduced to one.
    auto steps = ParseScenario("type InputNameRoom My  room\ntype InputNameRoom Du;el\ntype Missing x\n", &error);
    ASSERT_TRUE(steps) << error;
    EXPECT_FALSE(runner.Run(*steps, &error));
    EXPECT_EQ(error, "script line 3: no active text field named 'Missing'");
    EXPECT_EQ(typed, (std::vector<std::string>{"InputNameRoom=My room", "InputNameRoom=Du;el", "Missing=x"}));
}

// A dump is read by other programs while the game may write it again: a reader that finds the file
// finds all of it, and nothing is left beside it.
TEST(GameDumpFile, AReaderNeverSeesAHalfWrittenDump) {
    Engine engine;
    GameDump::AddSection("bulk", [] {
        nlohmann::json rows = nlohmann::json::array();
        // 20000 rows make the file large, so that writing it takes long enough for the reader to
        // overlap with it.
        for (int i = 0; i < 20000; ++i) rows.push_back({{"row", i}, {"text", "a line of the dump"}});
        return rows;
    });
    // The process number keeps test runs going on at the same time off each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("karvolin-dump-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    // The flag is atomic because both threads use it. The plain counters below are changed by the
    // reader alone and read here only after join.
    std::atomic<bool> writing{true};
    int reads = 0, broken = 0;
    std::thread reader([&] {
        while (writing) {
            std::ifstream in(file);
            // Before the first write there is no file yet; that is not a broken read, so it is
            // skipped uncounted.
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            ++reads;
            // With exceptions turned off, a bad parse returns a discarded value. A throw leaving
            // the thread's function would end the whole test program.
            if (nlohmann::json::parse(text.str(), nullptr, false).is_discarded()) ++broken;
        }
    });
    int written = 0;
    for (int i = 0; i < 40; ++i) written += GameDump::Write(file.string()) ? 1 : 0;
    // Must be cleared before join, or the reader would loop forever and join would never return.
    writing = false;
    reader.join();
    EXPECT_EQ(written, 40);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(file))["bulk"].size(), 20000u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
    std::filesystem::remove(file);
}
