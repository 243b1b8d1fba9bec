/*
 * Drives the menu scene in-process, frame by frame, and checks that the way to the tournament
 * stays shut until a counter of adverts runs out, that the leaderboard opens with an interstitial
 * over it, and that the labels come from the text tables. A test picks a language and loads the
 * scene through Open, then alternates taps with stretches of simulated frames, which give the
 * scene time to react before the next check. Modules, Device, Time and SceneManager hold state
 * outside the fixture, so set-up and tear-down between them reset it by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The real menu scene on a headless engine with a fresh data folder.
class MenuGateScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        Time::Reset();
        Debug::SetEcho(false);
        // The process id keeps test processes running side by side out of each other's folders;
        // removing the folder first covers one left behind under a reused id.
        dir = fs::temp_directory_path() / ("karvolin-gate-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        std::string error;
        // A fatal failure here skips the test body, but gtest still runs TearDown, so the clean-up
        // must cope with a half-finished set-up.
        ASSERT_TRUE(StartupLoad::OpenDataFolder(dir.string(), &error)) << error;
        SceneManager::Clear();
        RegisterGameScenes();
    }
    void TearDown() override {
        engine.DestroyAll();
        SceneManager::Clear();
        Modules::ResetToDefaults();
        // Open changes this process-wide setting, so it goes back to English for whichever test
        // runs next.
        Device::SetSystemLanguage("en");
        fs::remove_all(dir);
    }
    // The language has to be set before the scene loads. A failed load ends only this helper, not
    // the calling test, though the test is still marked as failed.
    void Open(const char* language) {
        Device::SetSystemLanguage(language);
        ASSERT_TRUE(SceneManager::LoadSceneNow("MainMenu"));
        RunSeconds(0.1f);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole number
    // loses none: 0.1 s gives 6 frames and 5.5 s gives 330.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }
    bool Tap(const char* name) {
        Button* button = Button::FindClickable(name);
        return button && button->Click();
    }
    // Searches from the roots of the current engine, because a static method has no access to the
    // engine member. If several roots hold the name, the last one wins. The result is null when
    // the object or its Text is absent.
    static Text* Label(const char* name) {
        GameObject* go = nullptr;
        for (GameObject* root : Engine::Current().Roots())
            if (Transform* found = root->transform()->FindDeep(name)) go = found->gameObject();
        return go ? go->GetComponent<Text>() : nullptr;
    }

    Engine engine;
    fs::path dir;
};

TEST_F(MenuGateScenarioTest, TheTournamentOpensOnlyAfterFourWatchedAdverts) {
    Open("en");
    // The account shows the entry once the device is signed in.
    GameObject* entry = nullptr;
    for (GameObject* root : engine.Roots())
        if (Transform* t = root->transform()->FindDeep("ButtonTournament")) entry = t->gameObject();
    ASSERT_NE(entry, nullptr);
    entry->SetActive(true);

    ASSERT_TRUE(Tap("ButtonTournament"));
    RunSeconds(0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu") << "the tournament waits behind its adverts";
    ASSERT_NE(Label("TextCounter"), nullptr);
    EXPECT_TRUE(Label("TextCounter")->gameObject()->activeInHierarchy());
    EXPECT_EQ(Label("TextCounter")->text, "4");
    ASSERT_TRUE(Tap("ButtonEnterTournament"));
    RunSeconds(0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu") << "entering before the adverts keeps the gate";

    // An advert closed early counts nothing.
    ASSERT_TRUE(Tap("ButtonWatchAds"));
    RunSeconds(1.0f);
    ASSERT_TRUE(Tap("ButtonCloseAd"));
    RunSeconds(0.1f);
    EXPECT_EQ(Label("TextCounter")->text, "4");

    // Three adverts watched to the end bring the counter from 4 to 3, 2 and 1, and the scene must
    // not change on the way.
    for (const char* left : {"3", "2", "1"}) {
        ASSERT_TRUE(Tap("ButtonWatchAds")) << left;
        RunSeconds(5.5f);
        EXPECT_EQ(Label("TextCounter")->text, left);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    }
    // The fourth advert is checked by the scene alone, since the menu and its counter give way to
    // the loading scene.
    ASSERT_TRUE(Tap("ButtonWatchAds"));
    RunSeconds(5.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadData_Tournament");
}

TEST_F(MenuGateScenarioTest, TheLeaderboardOpensWithAnInterstitialOnceOneIsReady) {
    Open("en");
    GameObject* entry = nullptr;
    for (GameObject* root : engine.Roots())
        if (Transform* t = root->transform()->FindDeep("ButtonLeaderboard")) entry = t->gameObject();
    ASSERT_NE(entry, nullptr);
    entry->SetActive(true);
    RunSeconds(61.0f);  // the interval after which the network has an interstitial again
    ASSERT_TRUE(Tap("ButtonLeaderboard"));
    RunSeconds(0.2f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Leaderboard");
    EXPECT_TRUE(Button::FindClickable("ButtonCloseAd"));
    RunSeconds(3.5f);
    EXPECT_FALSE(Button::FindClickable("ButtonCloseAd")) << "an interstitial ends on its own";
    EXPECT_TRUE(Button::FindClickable("ButtonHome"));
}

// Every text of the menu scene comes from the text tables, in the device's language.
TEST_F(MenuGateScenarioTest, EveryMenuTextIsTheTablesInThePlayersLanguage) {
    for (const char* language : {"ja", "ar", "en"}) {
        Open(language);
        // A negative index would turn into a huge unsigned number here, so the single upper-bound
        // check below rejects it as well.
        const auto index = static_cast<size_t>(Modules::indexLanguage);
        ASSERT_LT(index, AllLanguages::listLangShort.size());
        std::set<std::string> table;
        // Only the current language's column goes in, so a label left in another language fails
        // unless both languages share the wording.
        for (const auto& t : AllLanguages::TextTables()) table.insert((*t.texts)[index]);
        int checked = 0;
        for (GameObject* root : engine.Roots())
            for (Text* text : root->GetComponentsInChildren<Text>(true)) {
                // Numbers (the gate's count), marks (the name form's "!") and empty captions of
                // icon-only buttons carry no words.
                if (text->text.empty() || text->text.find_first_not_of("0123456789!") == std::string::npos) continue;
                EXPECT_TRUE(table.count(text->text)) << language << ": \"" << text->text << "\" in "
                                                     << text->gameObject()->name();
                ++checked;
            }
        // Without a minimum count, a scene with no worded labels would pass the loop above
        // unnoticed.
        EXPECT_GE(checked, 8) << language;
        EXPECT_EQ(Button::FindClickable("ButtonPlay")->gameObject()->transform()->Find("Text")->gameObject()
                      ->GetComponent<Text>()->text,
                  AllLanguages::menuPlay[index]);
        // The next language builds the scene afresh; labels left over from this one would be
        // checked against the wrong column.
        engine.DestroyAll();
    }
    EXPECT_EQ(AllLanguages::listLangShort[static_cast<size_t>(Modules::indexLanguage)], "EN");
}

}  // namespace
}  // namespace kv
