#include <fstream>
#include <nlohmann/json.hpp>

#include "SavedStateFixture.h"
#include "platform/store/DeviceIdentifier.h"
#include "state/ModulesDump.h"
#include "state/SavedIdentity.h"
#include "state/StartupLoad.h"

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

// A data folder that cannot be made (here: its path is a file) still gives a game with the
// defaults, and the log says that nothing will be saved and why.
TEST_F(StartupLoadTest, UnusableDataFolderStartsWithDefaultsAndSaysNothingWillBeSaved) {
    const auto file = folder.path() / "not-a-folder";
    std::ofstream(file) << "x";
    Restart();
    Device::SetUniqueIdentifier("");
    std::string error;
    ASSERT_TRUE(StartupLoad::Run(file.string(), &error)) << error;
    EXPECT_TRUE(DeviceIdentifier::IsWellFormed(Device::UniqueIdentifier()));
    EXPECT_EQ(ModulesToJson()["totalCoin"], 0);
    EXPECT_TRUE(PreferenceStore::Shared().FilePath().empty());
    const auto& lines = Debug::Lines();
    const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with(StartupLoad::kNothingSaved) && line.find("not-a-folder") != std::string::npos;
    });
    EXPECT_NE(said, lines.end());
    Modules::totalCoin = 40;
    Modules::SaveCoin();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// The identifier file lost or damaged between two sessions: the identifier comes back from the
// store, so the progress reads back and the file is whole again.
TEST_F(StartupLoadTest, LostOrDamagedIdentifierFileIsRestoredFromTheStore) {
    const std::pair<const char*, std::string> damages[] = {
        {"deleted", ""}, {"emptied", "\n"}, {"zero-filled", std::string(33, '\0')}, {"cut to two characters", "ab"}};
    for (const auto& [name, content] : damages) {
        SCOPED_TRACE(name);
        test::TempFolder local;
        auto start = [&] {
            Restart();
            PreferenceStore::OpenShared(local.path());
            Device::SetUniqueIdentifier("");
            std::string error;
            ASSERT_TRUE(StartupLoad::Run(local.path().string(), &error)) << error;
        };
        start();
        const std::string id = Device::UniqueIdentifier();
        Modules::totalCoin = 1347;
        Modules::SaveCoin();
        const auto idFile = local.path() / DeviceIdentifier::kFileName;
        if (std::string(name) == "deleted")
            std::filesystem::remove(idFile);
        else
            std::ofstream(idFile, std::ios::binary) << content;
        Debug::ClearLines();
        start();
        EXPECT_EQ(Device::UniqueIdentifier(), id);
        EXPECT_EQ(Modules::totalCoin, 1347);
        EXPECT_EQ(DeviceIdentifier::Read(local.path()).id, id);
        const auto& lines = Debug::Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("restored the identifier") != std::string::npos;
        }));
    }
}

// A store written under another identifier (an old store with the identifier recorded nowhere,
// or one from another device) is copied aside before the first save of this session.
TEST_F(StartupLoadTest, StoreOfAnotherIdentifierIsKeptAsideBeforeAnySave) {
    ASSERT_TRUE(Start());
    const std::string oldId = Device::UniqueIdentifier();
    Modules::totalCoin = 900;
    Modules::SaveCoin();
    nlohmann::json before = ReadStoreFile();
    before.erase(SavedIdentity::kStoreKey);  // as written before the store recorded its identifier
    WriteStoreFile(before);
    std::filesystem::remove(folder.path() / DeviceIdentifier::kFileName);
    ASSERT_TRUE(Start());
    EXPECT_NE(Device::UniqueIdentifier(), oldId);
    EXPECT_EQ(Modules::totalCoin, 0);
    const auto aside = folder.path() / "prefs.json.other-device-1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream in(aside);
    EXPECT_EQ(nlohmann::json::parse(in), before);
    const auto& lines = Debug::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Kept a copy as") != std::string::npos &&
               l.find("put the old device-id file back") != std::string::npos &&
               l.find("rename prefs.json.other-device-1 to prefs.json") != std::string::npos;
    }));
    // Putting the old identifier back with the copy brings the coins back.
    std::filesystem::remove(folder.path() / PreferenceStore::kFileName);
    std::ofstream(folder.path() / DeviceIdentifier::kFileName) << oldId << "\n";
    std::filesystem::rename(aside, folder.path() / PreferenceStore::kFileName);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Device::UniqueIdentifier(), oldId);
    EXPECT_EQ(Modules::totalCoin, 900);
}

// A store brought over from another device records that device's identifier; the log names it.
TEST_F(StartupLoadTest, StoreFromAnotherDeviceNamesTheIdentifierToPutBack) {
    ASSERT_TRUE(Start());
    const std::string here = Device::UniqueIdentifier();
    const std::string other = "OtherDeviceOtherDeviceOtherDevic";
    ASSERT_TRUE(DeviceIdentifier::IsWellFormed(other));
    // Playing under the other identifier already keeps this device's store aside, as copy 1.
    Restart();
    Device::SetUniqueIdentifier(other);
    std::string error;
    ASSERT_TRUE(StartupLoad::Run(folder.path().string(), &error));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.json.other-device-1"));
    Modules::totalCoin = 77;
    Modules::SaveCoin();
    Debug::ClearLines();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Device::UniqueIdentifier(), here);
    EXPECT_EQ(Modules::totalCoin, 0);
    const std::string expected = "write " + other + " into " + (folder.path() / "device-id").string() +
                                 " and rename prefs.json.other-device-2 to prefs.json";
    const auto& lines = Debug::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(expected) != std::string::npos;
    })) << (lines.empty() ? "" : lines.front());
    Modules::totalCoin = 5;
    Modules::SaveCoin();
    std::ifstream in(folder.path() / "prefs.json.other-device-2");
    EXPECT_EQ(nlohmann::json::parse(in)["SaveCoin"], "77") << "the copy is not touched by later saves";
}

}  // namespace
}  // namespace kv
