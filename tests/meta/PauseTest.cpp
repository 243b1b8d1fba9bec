/*
 * Checks what leaving the pause box does to game time, the saved run and the visible page. Opening
 * the box sets Time::timeScale to 0. Closing it, by button or back key, shows the count box, and
 * the scale returns to 1 only when its three-second countdown ends. Going home skips the
 * countdown: it restores the scale at once and either books the run or, with mystery boxes left,
 * switches to the page that opens them.
 */
#include <gtest/gtest.h>

#include "meta/MessagePauseGame.h"
#include "meta/MessageTimeCount.h"
#include "meta/UpdateCountTime.h"
#include "platform/ui/Text.h"
#include "tests/meta/DialogFixture.h"

namespace kv::test {
namespace {

// Counts the page's CallStart.
class PageProbe final : public Component {
    KV_COMPONENT(PageProbe)
public:
    int started = 0;
    void CallStart() { ++started; }
    // Publishes CallStart under its name, so code that doesn't know this class can call it. The
    // table is static, so it is built once and the returned pointer stays valid.
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<PageProbe>().Add("CallStart", &PageProbe::CallStart);
        return &t;
    }
};

class PauseTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        GameObject* countBox = GameObject::Create("MesCountTime");
        auto* count = countBox->AddComponent<MessageTimeCount>();
        countBox->SetActive(false);

        // Stays inactive and outside the count box. CountText looks below the count box, so it
        // finds a counter only after a countdown has put one there.
        GameObject* effect = GameObject::Create("CountEffect");
        effect->SetActive(false);
        auto* number = effect->AddComponent<UpdateCountTime>();
        number->myText = effect->AddComponent<Text>();

        GameObject* box = GameObject::Create("MesPauseGame");
        pause = box->AddComponent<MessagePauseGame>();
        pause->countTimeResume = count;
        pause->effectCount = effect;
        box->SetActive(false);

        Modules::statusGame = StatusGame::play;
    }
    void Pause() {
        pause->gameObject()->SetActive(true);
        pause->ShowMessageBox();
    }
    GameObject* CountBox() { return pause->countTimeResume->gameObject(); }
    // Null while no countdown is running, so a test has to check the result before reading the
    // text.
    Text* CountText() {
        auto* n = CountBox()->GetComponentInChildren<UpdateCountTime>();
        return n ? n->myText.get() : nullptr;
    }
    MessagePauseGame* pause = nullptr;
};

TEST_F(PauseTest, ThePauseBoxStopsTimeAndTheCountdownResumesItAfterThreeSeconds) {
    Pause();
    RunSeconds(1.0f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Sampled only after the pause has been in force for a second. Comparing exactly is right
    // here, because frames at scale 0 add nothing.
    const double frozen = Time::time;
    RunSeconds(1.0f);
    EXPECT_EQ(Time::time, frozen) << "game time stands still";

    pause->ButtonCloseClick();
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_TRUE(CountBox()->activeSelf());
    engine.Frame(kFrame);
    ASSERT_NE(CountText(), nullptr);
    EXPECT_EQ(CountText()->text, "3");
    // With the frame above this makes 175 frames, about 2.92 s, so the last number still shows;
    // the next 12 frames pass the 3 s mark. The countdown has to run on real frame time, as game
    // time stands still until it ends.
    RunSeconds(2.9f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(CountText()->text, "1");
    RunSeconds(0.2f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(CountBox()->activeSelf());
    engine.Frame(kFrame);
    // The box is inactive by now, so the search passes true to look at inactive children as well;
    // without that it could find nothing even if the effect were still there.
    EXPECT_EQ(CountBox()->GetComponentInChildren<UpdateCountTime>(true), nullptr) << "the effect is removed";
}

TEST_F(PauseTest, TheBackKeyResumesThroughTheCountdownNotAtOnce) {
    Pause();
    // Gives the open box a frame of its own before the key goes down, so the press is a new one
    // for it.
    engine.Frame(kFrame);
    Input::InjectKey(KeyCode::Escape, true);
    engine.Frame(kFrame);
    Input::InjectKey(KeyCode::Escape, false);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_TRUE(CountBox()->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Opens and closes the box again while the first countdown is still running. The second close
    // has to leave a single counter, or two would compete to resume the game.
    pause->gameObject()->SetActive(true);
    pause->ButtonCloseClick();
    engine.Frame(kFrame);
    EXPECT_EQ(CountBox()->GetComponentsInChildren<UpdateCountTime>().size(), 1u) << "one countdown at a time";
}

TEST_F(PauseTest, GoingHomeBooksCoinsAndBestScore) {
    Modules::coinPlayer = 25;
    Modules::scorePlayer = 500.0f;
    Pause();
    pause->ButtonHomeClick();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    // Reads the totals back from disk, so they count only if going home has saved them.
    RestartAndLoad();
    EXPECT_EQ(Modules::totalCoin, 25);
    EXPECT_EQ(Modules::totalScore, 500.0f);
}

TEST_F(PauseTest, GoingHomeWithUnopenedMysteryBoxesOpensThemFirst) {
    Modules::containMainGame = Page("ContainMainGame");
    Modules::containMainGame->SetActive(true);
    GameObject* boxes = Page("ContainOpenBox");
    // The probe sits on the camera child because that is where the page's CallStart is expected to
    // be called.
    auto* probe = boxes->transform()->Find("MainCamera")->gameObject()->AddComponent<PageProbe>();
    Modules::containOpenBox = boxes;
    Modules::totalMysteryBox = 2;
    // Set to another page first, so the check below proves that going home overwrites it.
    Modules::nextPageOpenBox = "ShopItems";
    Pause();
    pause->ButtonHomeClick();
    EXPECT_TRUE(boxes->activeSelf());
    EXPECT_FALSE(Modules::containMainGame->activeSelf());
    EXPECT_EQ(probe->started, 1);
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    // Going home only shows the opening page; no box is used up yet.
    EXPECT_EQ(Modules::totalMysteryBox, 2);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace kv::test
