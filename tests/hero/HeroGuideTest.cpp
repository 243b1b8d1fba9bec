/*
 * Checks the tutorial through the hero's own moves: a move that fits the current step raises the
 * step counter and changes the hint, and other moves leave both alone. The fixture turns the
 * tutorial on over a run that is already going. Tests either swipe from step 0 or set the counter
 * straight to the board step, then read the results from the shared Modules state and the panel's
 * objects.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

// The tutorial panel with its text, arrow and item icon, and one language of hint texts.
class Guide : public HeroFixture {
protected:
    // The base SetUp must come first: it resets Modules and switches the tutorial off, which would
    // undo the values set here.
    void SetUp() override {
        HeroFixture::SetUp();
        AllLanguages::playSwipeRight = {"swipe right"};
        AllLanguages::playSwipeUp = {"swipe up"};
        AllLanguages::playSwipeDown = {"swipe down"};
        AllLanguages::playUseHoverboard = {"double tap"};
        AllLanguages::playUseHoverbike = {"use the bike"};
        AllLanguages::playBeginMove = {"go"};
        panel = GameObject::Create("PanelGameGuide");
        text = GameObject::Create("TextGuide", panel->transform())->AddComponent<Text>();
        arrow = GameObject::Create("ArrowGuide", panel->transform());
        icon = GameObject::Create("IconItemBuy", panel->transform());
        icon->SetActive(false);
        Modules::panelGameGuide = panel;
        Modules::gameGuide = "YES";
        Modules::stepGuide = 0;
    }

    // Swipes and waits for the motion to settle so the next swipe is carried out.
    void Swipe(char direction) {
        switch (direction) {
            case 'L': hero->MoveLeft(true); break;
            case 'R': hero->MoveRight(true); break;
            case 'U': hero->MoveUp(true); break;
            default: hero->MoveDown(true); break;
        }
        // The four conditions cover a lane change, a jump, a fall and a roll, so one wait serves
        // every direction.
        RunUntil([&] { return hero->doneMoveLeftRight && !hero->mesStartJump && !hero->checkFalling && !hero->isDown; });
        Frames(20);
    }
    float ArrowAngle() const { return arrow->transform()->localEulerAngles().z; }

    GameObject* panel = nullptr;
    Text* text = nullptr;
    GameObject* arrow = nullptr;
    GameObject* icon = nullptr;
};

// The rows form one chain on the same hero. The side swipes R, L, L, R take it through lanes 1, 0,
// -1 and 0, so it never has to leave an edge lane.
TEST_F(Guide, StepsAdvanceOnlyInOrder) {
    struct Case {
        char swipe;
        int step;
        const char* text;  // nullptr: unchanged
        float arrow;
    };
    text->text = "swipe left";
    const Case cases[] = {
        {'R', 0, nullptr, 0},            {'U', 0, nullptr, 0},        {'L', 1, "swipe right", 180},
        {'L', 1, nullptr, 180},          {'R', 2, "swipe up", 270},   {'D', 2, nullptr, 270},
        {'U', 3, "swipe down", 90},      {'U', 3, nullptr, 90},       {'D', 4, "double tap", 90},
    };
    // Holds the last text that was set, so a row with nullptr checks that the hint stayed as it
    // was.
    std::string expected = text->text;
    for (const Case& c : cases) {
        Swipe(c.swipe);
        if (c.text) expected = c.text;
        EXPECT_EQ(Modules::stepGuide, c.step) << c.swipe;
        EXPECT_EQ(text->text, expected) << c.swipe;
        EXPECT_NEAR(ArrowAngle(), c.arrow, 1e-3f) << c.swipe;
    }
    EXPECT_FALSE(arrow->activeSelf()) << "the board hint has no arrow";
}

TEST_F(Guide, BoardTapCountsOnlyAtItsStepAndEndsTheTutorial) {
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 0) << "a tap before its step does nothing";
    Modules::stepGuide = 4;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(text->text, "go");
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(SaveLoadData::LoadData("SaveGameGuide", true), "NO");
    EXPECT_TRUE(panel->activeSelf());
    // 62 frames are about 1.03 s, just past the one-second delay.
    Frames(62);
    EXPECT_FALSE(panel->activeSelf()) << "the panel goes a second later";
}

TEST_F(Guide, WithAHeadStartTheTutorialGoesOnToTheHoverbike) {
    Modules::totalHeadStart = 1;
    Modules::allowUseHoverbike = false;
    Modules::stepGuide = 4;
    hero->UseSkis();
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(text->text, "use the bike");
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::gameGuide, "YES");
    // 90 frames are 1.5 s, longer than the delay that hides the panel when the tutorial ends, so a
    // panel still shown means it was not dismissed.
    Frames(90);
    EXPECT_TRUE(panel->activeSelf());
}

// The same check under the same open sky turns the flag on when the tutorial is off, so a flag
// that stays false here is due to the tutorial.
TEST_F(Guide, CeilingCheckIsOffDuringTheTutorial) {
    Modules::allowUseHoverbike = false;
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules::allowUseHoverbike);
}

}  // namespace
}  // namespace kv::test
