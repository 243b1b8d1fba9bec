// The run-start buttons that spend a head start or a score booster from stock.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Text.h"
#include "run/ButtonItemBuy.h"
#include "tests/collide/CollideFixture.h"

namespace kv::test {
namespace {

// Runs the buttons that spend stock at the start of a run. Each test sets the stock and tutorial
// state in Modules, has MakeButton build a button for one item code, clicks it directly and reads
// back stock, label, close trigger and the hero's state. A click takes effect at once, so most
// checks follow it without running a frame; only the guide panel needs time to pass.
class ItemButtons : public CollideFixture {
protected:
    // The object stays inactive until its animator, Number label and codeItem are in place, so
    // whatever runs on activation meets a complete button. Activating it earlier would expose a
    // button with no item code.
    ButtonItemBuy* MakeButton(const std::string& code) {
        GameObject* go = GameObject::Create("PanelShowBuyItems", Modules::containButtonBuy->transform());
        go->SetActive(false);
        go->AddComponent<Animator>()->controller = AnimatorController::DialogPop();
        GameObject::Create("Number", go->transform())->AddComponent<Text>();
        auto* button = go->AddComponent<ButtonItemBuy>();
        button->codeItem = code;
        go->SetActive(true);
        return button;
    }
    // Looks the label up by child name, so it works only for a button that has a Number child with
    // a Text, as MakeButton builds it.
    static std::string Number(const ButtonItemBuy* b) {
        return b->transform()->Find("Number")->gameObject()->GetComponent<Text>()->text;
    }
    // Reads the trigger itself, not the animation it starts, so it is asked right after a click,
    // before a frame runs.
    static bool Closing(const ButtonItemBuy* b) { return b->GetComponent<Animator>()->IsTriggerSet("TriClose"); }
};

TEST_F(ItemButtons, HeadStartIsAHoverbikeRideAndTheLastOneClosesTheButton) {
    Modules::totalHeadStart = 2;
    ButtonItemBuy* button = MakeButton("headStart");
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_EQ(Number(button), "1");
    EXPECT_TRUE(Modules::useCable);
    EXPECT_TRUE(Wears("Cable"));
    EXPECT_NE(Timer(TypeItems::hoverbike), nullptr);
    EXPECT_FALSE(Closing(button));
    // The first ride is still on, yet a second click spends again: stock goes 2, 1, 0, and the
    // click that empties it sets the close trigger.
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 0);
    EXPECT_TRUE(Closing(button));
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 0) << "nothing without stock";
}

TEST_F(ItemButtons, HeadStartWaitsWhileTheHoverbikeIsNotAllowed) {
    Modules::totalHeadStart = 1;
    ButtonItemBuy* button = MakeButton("headStart");
    Modules::SetAllowHoverbike(false);
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1);
    EXPECT_FALSE(Modules::useCable);
    // Each refusal is tested alone: the hoverbike is allowed again first, so only the game status
    // can stop the second click.
    Modules::SetAllowHoverbike(true);
    Modules::statusGame = StatusGame::over;
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1) << "only during play";
}

TEST_F(ItemButtons, HeadStartEndsTheTutorialAtItsLastStep) {
    Modules::totalHeadStart = 1;
    Modules::gameGuide = "YES";
    GameObject* guide = GameObject::Create("PanelGameGuide");
    GameObject::Create("TextGuide", guide->transform())->AddComponent<Text>();
    GameObject* icon = GameObject::Create("IconItemBuy", guide->transform());
    Modules::panelGameGuide = guide;
    ButtonItemBuy* button = MakeButton("headStart");
    Modules::stepGuide = 4;
    button->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1) << "not before its step";
    // The same button that was refused at step 4 works at step 5, moves the guide on to 6 and
    // switches the tutorial off.
    Modules::stepGuide = 5;
    button->ClickButton();
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(Modules::useCable);
    EXPECT_TRUE(guide->activeSelf());
    // The icon hides with the click but the panel stays for a second; 1.1 s leaves a small margin.
    Seconds(1.1f);
    EXPECT_FALSE(guide->activeSelf()) << "the guide goes a second later";
}

TEST_F(ItemButtons, ScoreBoosterAddsOneToTheMultiplierOutsideTheTutorial) {
    Modules::totalScoreBooster = 2;
    ButtonItemBuy* button = MakeButton("scoreBooster");
    Modules::gameGuide = "YES";
    button->ClickButton();
    EXPECT_EQ(Modules::totalScoreBooster, 2);
    // Stock and button are unchanged since the refused click, so the tutorial flag alone decides
    // the result.
    Modules::gameGuide = "NO";
    button->ClickButton();
    EXPECT_EQ(Modules::totalScoreBooster, 1);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(Number(button), "1");
    EXPECT_FALSE(Closing(button));
}

TEST_F(ItemButtons, ButtonsAnswerTheirCodeByName) {
    GameObject* go = GameObject::Create("Button", Modules::containButtonBuy->transform());
    auto* button = go->AddComponent<ButtonItemBuy>();
    // The method is found by its name as a string, so renaming SetCodeItem would still compile and
    // fail only here at run time.
    go->SendMessage("SetCodeItem", std::string("scoreBooster"));
    EXPECT_EQ(button->CodeItem(), "scoreBooster");
}

}  // namespace
}  // namespace kv::test
