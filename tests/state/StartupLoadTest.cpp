#include "state/StartupLoad.h"

#include <fstream>

#include "SavedStateFixture.h"
#include "platform/store/DeviceIdentifier.h"
#include "state/ModulesDump.h"

namespace kv {
namespace {

class StartupLoadTest : public test::SavedStateFixture {
protected:
    // A start as the game makes it: no device identifier given on the command line.
    bool Start() {
        Restart();
        Device::SetUniqueIdentifier("");
        std::string error;
        const bool ok = StartupLoad::Run(folder.path().string(), &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
};

TEST_F(StartupLoadTest, FirstStartShowsTheDefaultsAndMakesTheDeviceIdentifier) {
    ASSERT_TRUE(Start());
    const nlohmann::json dump = ModulesToJson();
    EXPECT_EQ(dump["totalCoin"], 0);
    EXPECT_EQ(dump["totalKey"], 0);
    EXPECT_EQ(dump["totalSkis"], 5);
    EXPECT_EQ(dump["totalHeadStart"], 3);
    EXPECT_EQ(dump["totalScore"], 100);
    EXPECT_EQ(dump["newMissions"], true);
    EXPECT_EQ(dump["totalUseGame"], 1);
    std::string error;
    const std::string id = DeviceIdentifier::LoadOrCreate(folder.path(), &error);
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(SaveLoadData::khoaBiMat, id.substr(0, 5));
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), Device::Now());
    EXPECT_TRUE(PreferenceStore::Shared().HasKey("GetKeySecond"));
}

TEST_F(StartupLoadTest, SecondStartOnTheSameDayHasNoNewMissions) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Start());
    EXPECT_EQ(ModulesToJson()["newMissions"], false);
    EXPECT_EQ(ModulesToJson()["newChallenge"], false);
    EXPECT_EQ(Modules::totalUseGame, 2);
}

TEST_F(StartupLoadTest, HandEditedStoreFileReadsBackAsDefaults) {
    ASSERT_TRUE(Start());
    Modules::totalCoin = 500;
    Modules::SaveCoin();
    nlohmann::json root = ReadStoreFile();
    root["SaveCoin"] = "99999";
    WriteStoreFile(root);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ModulesToJson()["totalCoin"], 0);
}

TEST_F(StartupLoadTest, GivenDeviceIdentifierIsKept) {
    Restart();
    Device::SetUniqueIdentifier("runner-given");
    std::string error;
    ASSERT_TRUE(StartupLoad::Run(folder.path().string(), &error)) << error;
    EXPECT_EQ(Device::UniqueIdentifier(), "runner-given");
    EXPECT_EQ(SaveLoadData::khoaBiMat, "runne");
}

TEST_F(StartupLoadTest, LaunchCounterStopsAtAThousand) {
    struct Case {
        int before, after;
    };
    for (const Case& c : {Case{5, 6}, Case{999, 1000}, Case{1000, 1000}}) {
        PreferenceStore::Shared().SetInt("SaveTotalUseGame", c.before);
        StartupLoad::CountLaunch();
        EXPECT_EQ(Modules::totalUseGame, c.after);
        EXPECT_EQ(PreferenceStore(folder.path()).GetInt("SaveTotalUseGame"), c.after);
    }
    // Only the first launch starts the free reward timers.
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("GetKeyYear"));
}

TEST_F(StartupLoadTest, UnusableDataFolderIsAClearError) {
    const auto file = folder.path() / "not-a-folder";
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_FALSE(StartupLoad::Run(file.string(), &error));
    EXPECT_NE(error.find("not-a-folder"), std::string::npos);
}

}  // namespace
}  // namespace kv
