/*
 * Buys from the shop in the real game program and starts the program a second time to see that the
 * purchases were kept. The test seeds coins and boards into a temporary data folder, plays a
 * script that leaves dumps at two points, then loads the same folder again and compares the
 * totals.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/store/PreferenceStore.h"
#include "state/SaveLoadData.h"
#include "tests/support/GameDump.h"
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;

namespace kv {
namespace {

// Seeding and both program runs share this id, because the key for the saved values is made from
// it.
constexpr const char* kDevice = "shopper0123456789";

using kv::test::ReadJson;

using kv::test::HasButton;

// Runs the real program on the data folder; returns its final dump.
nlohmann::json Play(const fs::path& dir, const std::string& args) {
    const fs::path dump = dir / "dump.json";
    // Without this a run that fails to write its dump would be judged by the one before.
    fs::remove(dump);
    // Error output is appended, so the messages of both runs stay in one file.
    const std::string cmd = "cd " + dir.string() + " && " + std::string(KARVOLIN_EXE) +
                            " --headless --seed 4 --lang en --services http://127.0.0.1:9 --relay 127.0.0.1:9 --device-id " + kDevice + " --data-dir " +
                            (dir / "data").string() + " " + args + " --dump " + dump.string() + " 2>>" +
                            (dir / "err.txt").string();
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadJson(dump);
}

// A player with coins buys from the shop through the real program; a second start finds it all.
TEST(ShopProgramScenario, PurchasesFromTheMenuAreThereAfterARestart) {
    const fs::path dir = fs::temp_directory_path() / ("karvolin-shop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    {
        PreferenceStore::OpenShared(dir / "data");
        SaveLoadData::khoaBiMat = SaveLoadData::KeyForDevice(kDevice);
        SaveLoadData::SaveData("SaveCoin", "10000", true);
        SaveLoadData::SaveData("SaveSkis", "5", true);
        // Seeding is over: the shared store leaves the data folder and the key is reset before the
        // program opens that folder itself.
        PreferenceStore::OpenShared({});
        SaveLoadData::ResetKey();
    }
    Play(dir, "--script " + (fs::path(SCENARIO_DIR) / "shop_purchases.txt").string());

    const nlohmann::json shop = ReadJson(dir / "shop.json");
    for (const char* name : {"TabBuyItem", "TabUpgrades", "BuyItem2", "BuyItem3", "BuyItem4", "BuyItem5",
                             "ButtonPlay", "ButtonGoHome", "ButtonRank"})
        EXPECT_TRUE(HasButton(shop, name)) << name;
    const nlohmann::json box = ReadJson(dir / "box.json");
    EXPECT_TRUE(HasButton(box, "ButtonTapBox"));
    const nlohmann::json& paid = box["modules"];
    // 500 + 1000 for the magnet, 300 for the board, 500 for the box; then the box's reward.
    const int coinsAfterReward = paid["totalCoin"].get<int>();

    // Loads for a single frame and buys nothing, so the values in this dump come from the save.
    const nlohmann::json again = Play(dir, "--scene LoadData --frames 1");
    const nlohmann::json& m = again["modules"];
    EXPECT_EQ(m["levelUpgradeMagnet"], 2);
    // Five boards were seeded and one was bought; the box's reward may add more.
    EXPECT_GE(m["totalSkis"].get<int>(), 6);
    EXPECT_EQ(m["totalCoin"].get<int>(), coinsAfterReward);
    EXPECT_EQ(m["totalSkis"], paid["totalSkis"]);
    EXPECT_EQ(m["totalKey"], paid["totalKey"]);
    // The prices add up to 500 + 1000 + 300 + 500 = 2300, so at least 7700 coins remain. The
    // reward can be coins too, hence a range instead of one exact total.
    EXPECT_GE(coinsAfterReward, 10000 - 2300) << "the prices, less nothing else";
    EXPECT_LT(coinsAfterReward, 10000) << "the prices were paid";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kv
