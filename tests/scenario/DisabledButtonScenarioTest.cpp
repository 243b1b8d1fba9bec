// A button the player cannot use yet, met through the real program (headless): the e-mail form's
// log-in and register buttons stay greyed out until both fields hold something, and the dump says
// so, with the greyed caption's tint.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using kv::test::ReadJson;

// The entry of this button in the list, or null.
json Entry(const json& list, const std::string& name) {
    for (const json& b : list)
        if (b.value("name", "") == name) return b;
    return json();
}

class DisabledButtonScenario : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("karvolin-disabled-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Play(const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        // Nothing listens on the discard port: the form works without the services.
        const std::string cmd = "cd " + dir_.string() + " && " + KARVOLIN_EXE +
                                " --headless --seed 3 --lang en --services http://127.0.0.1:9 --relay 127.0.0.1:9"
                                " --data-dir " + (dir_ / "data").string() + " --script " + (dir_ / "script.txt").string() +
                                " 2>>" + (dir_ / "err.txt").string();
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    fs::path dir_;
};

TEST_F(DisabledButtonScenario, TheEmailFormsButtonsReportThemselvesGreyedUntilBothFieldsAreFilled) {
    Play("wait 1\ntap ButtonEmailAccount\nwait 0.5\ndump empty.json\n"
         "type InputAccountEmail rider@example.com\nwait 0.2\ndump half.json\n"
         "type InputAccountPassword secret-words\nwait 0.2\ndump filled.json\n");
    const json empty = ReadJson(dir_ / "empty.json"), half = ReadJson(dir_ / "half.json"),
               filled = ReadJson(dir_ / "filled.json");
    ASSERT_TRUE(empty.is_object() && half.is_object() && filled.is_object());

    for (const char* name : {"ButtonAccountLogin", "ButtonAccountRegister"}) {
        SCOPED_TRACE(name);
        for (const json* dump : {&empty, &half}) {
            const json greyed = Entry((*dump)["ui"]["disabledButtons"], name);
            ASSERT_TRUE(greyed.is_object()) << (*dump)["ui"].dump();
            EXPECT_FALSE(greyed["interactable"].get<bool>());
            EXPECT_TRUE(Entry((*dump)["ui"]["buttons"], name).is_null()) << "a greyed button is not clickable";
            // The caption is drawn grey, not white.
            const std::string tint = greyed.value("labelTint", "");
            ASSERT_EQ(tint.size(), 9u);
            EXPECT_LT(std::stoi(tint.substr(1, 2), nullptr, 16), 200) << tint;
        }
        const json usable = Entry(filled["ui"]["buttons"], name);
        ASSERT_TRUE(usable.is_object()) << filled["ui"].dump();
        EXPECT_TRUE(usable["interactable"].get<bool>());
        EXPECT_TRUE(Entry(filled["ui"]["disabledButtons"], name).is_null());
    }
    // The form's close button was usable all along.
    EXPECT_TRUE(Entry(empty["ui"]["buttons"], "ButtonClose").is_object());
}

}  // namespace
