#pragma once
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Random.h"
#include "platform/store/PreferenceStore.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "tests/store/TempFolder.h"

namespace kv::test {

// A fresh process as far as saved progress goes: an empty data folder, the static defaults, the
// built-in key, a fixed device and clock.
class SavedStateFixture : public ::testing::Test {
protected:
    static constexpr const char* kDevice = "Dev42abcdefgh";

    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        Random::InitState(7);
        Modules::ResetToDefaults();
        SaveLoadData::ResetKey();
        Device::SetUniqueIdentifier(kDevice);
        Device::SetSystemLanguage("en");
        Device::SetFixedClock(DateTime{2026, 3, 7, 10, 30, 0});
        PreferenceStore::OpenShared(folder.path());
        UseLanguageTables();
    }
    void TearDown() override { Device::UseSystemClock(); }

    // What the next process sees: the static defaults over the same data folder.
    void Restart() {
        Modules::ResetToDefaults();
        SaveLoadData::ResetKey();
        PreferenceStore::OpenShared(folder.path());
    }
    void RestartAndLoad() {
        Restart();
        Modules::LoadDataSave();
    }

    // The parts of the text tables that loading reads, independent of the data files.
    static void UseLanguageTables() {
        AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
        AllLanguages::listSupport.assign(11, true);
        AllLanguages::topNoName.clear();
        for (const std::string& code : AllLanguages::listLangShort) AllLanguages::topNoName.push_back("No name " + code);
    }

    nlohmann::json ReadStoreFile() const {
        std::ifstream in(folder.path() / PreferenceStore::kFileName);
        return nlohmann::json::parse(in);
    }
    void WriteStoreFile(const nlohmann::json& root) const {
        std::ofstream(folder.path() / PreferenceStore::kFileName) << root.dump(2);
    }

    TempFolder folder;
};

}  // namespace kv::test
