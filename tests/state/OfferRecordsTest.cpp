// The mission and challenge records: which ones are taken, what a run starts from, how a stored
// record survives a restart, and the challenge's per-letter panel.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "content/items/LetterModels.h"
#include "content/items/MissionTokens.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/OfferRecords.h"
#include "tests/state/SavedStateFixture.h"

namespace kv::test {
namespace {

// Registers the mission tokens and letter models before each test, because the record checks
// depend on the registered token kinds. Saved data is not loaded here, so a test that needs the
// store's key has to call LoadDataSave itself.
class OfferRecordsTest : public SavedStateFixture {
protected:
    void SetUp() override {
        SavedStateFixture::SetUp();
        MissionTokens::Register();
        LetterModels::Register();
    }
    Engine engine;
};

TEST_F(OfferRecordsTest, OnlyRecordsWithNumbersInRangeAndStorableCharactersAreTaken) {
    // The limits in the cases below rest on this count: with six kinds the valid indexes are 0 to
    // 5, so 5 passes and 6 fails.
    ASSERT_EQ(Modules::listMissions.size(), 6u);
    struct Case { const char* record; bool mission; bool valid; };
    // A mission has six fields: id, title, token kind, amount to collect, reward kind and reward
    // amount. A challenge has five: id, title, word, reward kind, and a "lowest,bound" pair for
    // the reward. Reward kinds run from 0 to 4 in both.
    const Case cases[] = {
        {"M1;Coins;2;10;0;500", true, true},
        {"M1;Coins;5;1;4;1", true, true},           // the last token kind and reward kind
        {"M1;Coins;6;10;0;500", true, false},       // no such token kind
        {"M1;Coins;2;0;0;500", true, false},        // nothing to pick up
        {"M1;Coins;2;10;5;500", true, false},       // no such reward
        {"M1;Coins;2;10;0;0", true, false},         // no reward
        {"M1;Coins;-2;10;0;500", true, false},
        {"M1;Coins;2;1x;0;500", true, false},
        {"M1;Coins;2;10;0;9999999999", true, false}, // too many digits to be a count
        {"M1;Coins;2;10;0", true, false},
        {"M1;Coins;2;10;0;500;", true, false},
        {"M1;Two words;2;10;0;500", true, false},   // the store would drop the space
        {"", true, false},
        {"null", true, false},
        {"C1;Word;RUN;0;100,200", false, true},
        {"C1;Word;K;4;1,2", false, true},
        {"C1;Word;;0;100,200", false, false},
        {"C1;Word;RUN;5;100,200", false, false},
        {"C1;Word;RUN;0;200,200", false, false},    // lowest must stay below the bound
        {"C1;Word;RUN;0;0,200", false, false},      // at least 1
        {"C1;Word;RUN;0;100", false, false},
        {"C1;Word;RUN;0;a,200", false, false},
        {"C1;Word;RUN;0;100,200;x", false, false},
        {"<html>;x;RUN;0;1,2", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mission ? OfferRecords::IsMission(c.record) : OfferRecords::IsChallenge(c.record), c.valid)
            << c.record;
}

TEST_F(OfferRecordsTest, ARunStartsFromTheActiveRecordWithNoProgress) {
    Modules::dataMissionsUse = "M1;Hearts;2;10;0;500";
    // Progress left over from an earlier run, which the reset has to throw away.
    Modules::runItemMissions = 9;
    Modules::ResetMissions();
    EXPECT_EQ(Modules::indexItemMissions, 2);
    EXPECT_EQ(Modules::totalItemMissions, 10);
    EXPECT_EQ(Modules::indexBonusMissions, 0);
    EXPECT_EQ(Modules::totalBonusMissions, 500);
    EXPECT_EQ(Modules::runItemMissions, 0) << "9 of 10 then a crash: none at the next run";

    Modules::dataChallengeUse = "C1;Word;RUN;2;100,200";
    // A letter left over from an earlier run; the reset has to empty this list as well.
    Modules::listTextColect = {"R"};
    std::set<int> drawn;
    // One draw could meet the limits by luck, so the reset is repeated. With a hundred possible
    // values, forty equal draws are practically ruled out unless the value is kept from one reset
    // to the next.
    for (int i = 0; i < 40; ++i) {
        Modules::ResetChallenge();
        drawn.insert(Modules::totalBonusChallenge);
        EXPECT_GE(Modules::totalBonusChallenge, 100);
        // The second number of the pair is never paid: "100,200" gives 100 to 199. This is why a
        // record with "200,200" is refused, as it leaves no value to draw.
        EXPECT_LT(Modules::totalBonusChallenge, 200);
    }
    EXPECT_GT(drawn.size(), 1u) << "drawn again at every reset";
    // The word is split into one text for each letter, in reading order, the form that the panel
    // and the collected list use too.
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
    EXPECT_TRUE(Modules::listTextColect.empty());
    EXPECT_EQ(Modules::indexBonusChallenge, 2);
}

TEST_F(OfferRecordsTest, AStoredRecordSurvivesARestartAndABadOneReadsAsNone) {
    Modules::LoadDataSave();  // a started game: the store's key is the device's
    Modules::dataMissionsUse = "M1;Hearts;2;10;0;500";
    Modules::SaveDataMissions();
    Modules::dataChallengeUse = "C1;Word;RUN;0;100,200";
    Modules::SaveDataChallenge();
    RestartAndLoad();
    EXPECT_EQ(Modules::dataMissionsUse, "M1;Hearts;2;10;0;500");
    EXPECT_EQ(Modules::dataChallengeUse, "C1;Word;RUN;0;100,200");

    // Records that pass the store's own check but not the game's: as if there were none.
    Modules::dataMissionsUse = "M1;Hearts;77;10;0;500";
    Modules::SaveDataMissions();
    Modules::dataChallengeUse = "C1;Word;RUN;9;100,200";
    Modules::SaveDataChallenge();
    RestartAndLoad();
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_EQ(Modules::dataChallengeUse, "");
    // With no active record the reset must still run, and leave an amount of 0.
    Modules::ResetMissions();
    EXPECT_EQ(Modules::totalItemMissions, 0) << "nothing to collect";
}

TEST_F(OfferRecordsTest, TheChallengePanelShowsEveryLetterCollectedOnesInYellow) {
    GameObject* panel = GameObject::Create("PanelChallenge");
    panel->AddComponent<RectTransform>();
    GameObject* content = GameObject::Create("Content", panel->transform());
    content->AddComponent<RectTransform>();
    // The one text label the panel starts with. It sits beside an unrelated child, so the test can
    // tell that the labels are made to fit the word and that other children are cleared away.
    GameObject* text = GameObject::Create("Text", content->transform());
    text->AddComponent<RectTransform>();
    text->AddComponent<Text>();
    GameObject::Create("Leftover", content->transform());
    Modules::panelChallenge = panel;
    // Three letters are needed and only the first is collected, so one label must be yellow and
    // two blue.
    Modules::listTextRequire = {"J", "E", "T"};
    Modules::listTextColect = {"J"};
    Modules::UpdateValueChallenge();
    std::vector<GameObject*> letters;
    // No frame is run in this test, so removed children may still be listed under the content.
    // Counting the active ones gives what the player would see.
    for (Transform* c : content->transform()->children())
        if (c->gameObject()->activeSelf()) letters.push_back(c->gameObject());  // removed ones are hidden at once
    ASSERT_EQ(letters.size(), 3u) << "one label per letter, the leftover removed";
    const Color yellow = Rgba(255, 235, 4), blue = Rgba(0, 40, 70);
    // Lower than any real position, so the first label passes the comparison and each later one
    // has to lie to the right of the one before.
    float lastX = -1e9f;
    for (size_t i = 0; i < letters.size(); ++i) {
        const Text* label = letters[i]->GetComponent<Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, Modules::listTextRequire[i]);
        EXPECT_EQ(label->color, i == 0 ? yellow : blue) << i;
        const float x = letters[i]->GetComponent<RectTransform>()->anchoredPosition.x;
        EXPECT_GT(x, lastX) << "left to right";
        lastX = x;
    }
    // A second update after one more letter. The three old labels have to give way to three new
    // ones, with E now yellow; labels that were only added would make six.
    Modules::listTextColect = {"J", "E"};
    Modules::UpdateValueChallenge();
    int shown = 0;
    for (Transform* c : content->transform()->children())
        if (c->gameObject()->activeSelf()) {
            ++shown;
            if (c->gameObject()->GetComponent<Text>()->text == "E") {
                EXPECT_EQ(c->gameObject()->GetComponent<Text>()->color, yellow);
            }
        }
    EXPECT_EQ(shown, 3) << "made again, never piling up";
}

// The rotation the service ships: enough days of each, every token kind and reward kind, and
// only records the game takes and words it has letters for.
TEST_F(OfferRecordsTest, TheShippedRotationIsPlayable) {
    // The build supplies the path through this macro. The test stops at once if the file can't be
    // opened, since nothing after it would make sense.
    std::ifstream in(KARVOLIN_DAILY_RECORDS);
    ASSERT_TRUE(in);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::set<std::string> tokens, rewards, challengeRewards;
    ASSERT_GE(doc["missions"].size(), 30u);
    ASSERT_GE(doc["challenges"].size(), 30u);
    for (const std::string record : doc["missions"]) {
        EXPECT_TRUE(OfferRecords::IsMission(record)) << record;
        // The sets gather the different kinds as text: field 2 is the token kind and field 4 the
        // reward kind of a mission.
        const auto f = OfferRecords::Fields(record);
        tokens.insert(f[2]);
        rewards.insert(f[4]);
    }
    for (const std::string record : doc["challenges"]) {
        EXPECT_TRUE(OfferRecords::IsChallenge(record)) << record;
        const auto f = OfferRecords::Fields(record);
        // Field 2 of a challenge is its word. Each letter is looked up among the characters that
        // have a model, so a word with a character outside that set fails here.
        for (const std::string& letter : OfferRecords::Characters(f[2]))
            EXPECT_NE(LetterModels::Characters().find(letter), std::string::npos) << record;
        challengeRewards.insert(f[3]);
    }
    // Valid records can't name a kind beyond the list, so equal counts mean that each registered
    // token kind turns up at least once. A newly registered kind fails here until some mission
    // uses it.
    EXPECT_EQ(tokens.size(), Modules::listMissions.size());
    // Missions and challenges each have to offer all five reward kinds, 0 to 4, on their own.
    EXPECT_EQ(rewards.size(), 5u);
    EXPECT_EQ(challengeRewards.size(), 5u);
}

}  // namespace
}  // namespace kv::test
