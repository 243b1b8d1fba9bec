/*
 * Shows the game's bonus-road and win-or-lose messages on small stand-alone panels and checks the
 * words, the text colour and the gradient's bottom colour. MessagePanel builds the panel and
 * stores it in the Modules field that the message function reads, so it has to run before the Show
 * call. The fixture fills the language tables with one entry per message, which makes the expected
 * words known.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

// Colours are compared exactly here, so this green must be the very float 0.59 and not 150 / 255,
// which is about 0.588.
const Color kOrange(1.0f, 0.59f, 0.0f, 1.0f);
const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1);

// A message panel as the scene lays it out: its second child holds the labels.
Text* MessagePanel(Ref<GameObject>* field, int labels, std::vector<Text*>* texts) {
    GameObject* panel = GameObject::Create("Panel");
    // This child only takes the first place, so that the line with the labels becomes the second.
    GameObject::Create("Background", panel->transform());
    GameObject* line = GameObject::Create("Line", panel->transform());
    for (int i = 0; i < labels; ++i) {
        Text* t = GameObject::Create("Label", line->transform())->AddComponent<Text>();
        t->color = Color(0.2f, 0.3f, 0.4f, 1.0f);  // a stale colour the message must clear
        texts->push_back(t);
    }
    // The panel starts hidden, so a test can tell that showing the message switched it on.
    panel->SetActive(false);
    *field = panel;
    // At least one label must have been asked for, since front() has no meaning on an empty
    // vector.
    return texts->front();
}

class MessageGradient : public FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        AllLanguages::playBonus = {"BONUS"};
        AllLanguages::playRoad = {"ROAD"};
        AllLanguages::playYouWin = {"YOU WIN"};
        AllLanguages::playYouLose = {"YOU LOSE"};
    }
    static void ExpectWhiteOverGradient(const Text* t, const Color& bottom) {
        EXPECT_EQ(t->color, Color(1.0f)) << t->text;
        const Gradient* g = t->GetComponent<Gradient>();
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // label.
        ASSERT_TRUE(g) << t->text;
        EXPECT_EQ(g->EndColor, bottom) << t->text;
    }
};

TEST_F(MessageGradient, BonusRoadWordsEndInOrange) {
    std::vector<Text*> texts;
    MessagePanel(&Modules::panelTextEffectBonus, 2, &texts);
    Modules::ShowMessageBonusRoad(2);
    EXPECT_TRUE(Modules::panelTextEffectBonus->activeSelf());
    EXPECT_EQ(texts[0]->text, "BONUS");
    EXPECT_EQ(texts[1]->text, "ROAD");
    for (const Text* t : texts) ExpectWhiteOverGradient(t, kOrange);
}

struct WinLoseCase {
    const char* name;
    int typeMessage;
    const char* text;  // null: the label is left as it was
    Color bottom;
};

class WinLoseGradient : public MessageGradient, public ::testing::WithParamInterface<WinLoseCase> {};

// Covers the first label only, though the panel holds three. A case without text must leave the
// label's words alone and must not add a gradient, and it returns before its bottom colour is
// looked at.
TEST_P(WinLoseGradient, HeadlineEndsInTheResultColour) {
    const WinLoseCase& c = GetParam();
    std::vector<Text*> texts;
    Text* head = MessagePanel(&Modules::panelTextEffectWinLose, 3, &texts);
    head->text = "before";
    Modules::ShowMessageWinLose(c.typeMessage, "", 0);
    if (!c.text) {
        EXPECT_EQ(head->text, "before");
        EXPECT_FALSE(head->GetComponent<Gradient>()) << "an unknown result leaves the headline alone";
        return;
    }
    EXPECT_EQ(head->text, c.text);
    ExpectWhiteOverGradient(head, c.bottom);
}

// Type 1 is a loss and ends in red, type 0 is a win and ends in green; 2 stands for a value that
// is neither.
INSTANTIATE_TEST_SUITE_P(Cases, WinLoseGradient,
                         ::testing::Values(WinLoseCase{"Lose", 1, "YOU LOSE", kRed}, WinLoseCase{"Win", 0, "YOU WIN", kGreen},
                                           WinLoseCase{"Other", 2, nullptr, Color(0.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageGradient, ALabelThatAlreadyHasAGradientKeepsItsTopColour) {
    std::vector<Text*> texts;
    Text* head = MessagePanel(&Modules::panelTextEffectWinLose, 1, &texts);
    Gradient* authored = head->gameObject()->AddComponent<Gradient>();
    authored->StartColor = Rgba(255, 255, 200);
    Modules::ShowMessageWinLose(0, "", 0);
    // The same pointer proves that the existing gradient was reused: its top colour survives and
    // only the bottom one is overwritten.
    EXPECT_EQ(head->GetComponent<Gradient>(), authored);
    EXPECT_EQ(authored->StartColor, Rgba(255, 255, 200));
    EXPECT_EQ(authored->EndColor, kGreen);
}

}  // namespace
}  // namespace kv::test
