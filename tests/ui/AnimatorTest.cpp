/*
 * Drives an Animator through dialog and hand-made controllers and checks its states, triggers,
 * events and the values it writes. The fixture puts an EventLog and an Animator on one dialog
 * object, so events named in the controller arrive as words in a shared string. Tests set a
 * trigger, run frames and then look, because a trigger is acted on during a frame and not when it
 * is set. The last two tests need no engine: they check controller validation and the easing
 * curves.
 */
#include "UiFixture.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace kv {
namespace {

// Records the messages an animator sends to its object.
class EventLog final : public Component {
    KV_COMPONENT(EventLog)
public:
    // Borrowed from the fixture and written through without a null check, so it must be set before
    // an event can arrive.
    std::string* log = nullptr;
    void PlayAudioShow() { *log += "show "; }
    void DeactiveBox() { *log += "deactive "; }
    // Ties the event names used in the controller to member functions. The table is static, so it
    // is built on the first call and shared by all instances.
    const MethodTable* Methods() const override {
        static const MethodTable t =
            MethodTable::Of<EventLog>().Add("PlayAudioShow", &EventLog::PlayAudioShow).Add("DeactiveBox", &EventLog::DeactiveBox);
        return &t;
    }
};

class AnimatorTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Time scale is static and the paused test sets it to zero, so time is reset before a test
        // begins.
        Time::Reset();
        system = std::make_unique<AnimatorSystem>();
        dialog = Box(canvas, "MessageSetting", {0.5f, 0.5f}, {0, 0}, {300, 300});
        dialog->AddComponent<EventLog>()->log = &log;
        animator = dialog->AddComponent<Animator>();
        // Event times are fractions of a state's length, not seconds: 1.0 falls at the end of
        // closing, which the closing test sees within 0.3 s.
        animator->controller = AnimatorController::DialogPop({{0.0f, "PlayAudioShow"}}, {{1.0f, "DeactiveBox"}});
        animator->OnEnable();  // the controller arrived after the component was enabled
    }
    void TearDown() override {
        // The reverse of SetUp: the system goes first, then what the base fixture made.
        system.reset();
        UiFixture::TearDown();
    }
    // Frames at 60 a second; adding a half rounds to the nearest count, so 0.4 s gives 24 even if
    // the product lands just below it.
    void Seconds(float s) { engine_->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    std::unique_ptr<AnimatorSystem> system;
    GameObject* dialog = nullptr;
    Animator* animator = nullptr;
    std::string log;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsTriggers) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("TriOpen");
    engine_->RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));  // used up by the transition
    // Long enough for Open to finish and pass to Opened without a trigger.
    Seconds(0.4f);
    EXPECT_EQ(animator->currentStateName(), "Opened");
}

TEST_F(AnimatorTest, OpeningPopsFromSmallWithAnOvershootAndFadesIn) {
    animator->SetTrigger("TriOpen");
    engine_->RunFrames(1);
    EXPECT_LT(dialog->transform()->localScale().x, 0.85f);
    EXPECT_LT(dialog->GetComponent<CanvasGroup>()->alpha, 0.5f);
    float peak = 0.0f;
    // The peak is sampled on each frame because the overshoot is gone by the end, where the scale
    // is exactly 1 again.
    for (int i = 0; i < 20; ++i) {
        engine_->RunFrames(1);
        peak = std::max(peak, dialog->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.02f);
    EXPECT_FLOAT_EQ(dialog->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 1.0f);
    // An exact match, so an opening event sent twice would fail as well.
    EXPECT_EQ(log, "show ");
}

TEST_F(AnimatorTest, ClosingEndsWithItsEventAndHidesThePanel) {
    animator->SetTrigger("TriOpen");
    Seconds(0.5f);
    animator->SetTrigger("TriClose");
    engine_->RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Close");
    // Closing has begun but the panel must remain visible while it plays.
    EXPECT_TRUE(dialog->activeSelf());
    Seconds(0.3f);
    // The log's DeactiveBox only writes a word, so the hiding seen here is not done by the event's
    // receiver.
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(log, "show deactive ");
}

TEST_F(AnimatorTest, ShowingAgainStartsOverAsAuthored) {
    animator->SetTrigger("TriOpen");
    Seconds(0.5f);
    animator->SetTrigger("TriClose");
    Seconds(0.5f);
    animator->SetTrigger("TriOpen");  // set while hidden: forgotten, like a fresh show
    dialog->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));
    engine_->RunFrames(1);
    // Closing left the panel changed; one frame in Idle must bring back full opacity and size.
    EXPECT_FLOAT_EQ(dialog->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(dialog->transform()->localScale().x, 1.0f);
}

TEST_F(AnimatorTest, ATriggerWithNoTransitionWaitsUntilOneTakesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Menu";
    // The number is the state's length in seconds and the last name the state that follows it:
    // Busy lasts 1 s and returns to Menu.
    c->states = {{"Menu", 0.0f, {}, {}, "", false}, {"Busy", 1.0f, {}, {}, "Menu", false}, {"Play", 0.5f, {}, {}, "", false}};
    c->transitions = {{"Menu", "TriPlay", "Play"}, {"Menu", "TriBusy", "Busy"}, {"Play", "TriReset", "Menu"}};
    ASSERT_EQ(c->Validate(), "");
    animator->controller = c;
    animator->Play("Menu");
    animator->SetTrigger("TriReset");  // nothing leaves Menu on it
    engine_->RunFrames(3);
    EXPECT_EQ(animator->currentStateName(), "Menu");
    EXPECT_TRUE(animator->IsTriggerSet("TriReset"));
    animator->SetTrigger("TriPlay");
    engine_->RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Play");
    // One transition per frame: the frame that took TriPlay left TriReset waiting, though Play has
    // a transition for it.
    engine_->RunFrames(1);  // the waiting reset now applies
    EXPECT_EQ(animator->currentStateName(), "Menu");
    animator->SetTrigger("TriBusy");
    // Withdrawn before a frame runs, so Menu never sees it.
    animator->ResetTrigger("TriBusy");
    engine_->RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Menu");
}

TEST_F(AnimatorTest, APausedGameHoldsNormalAnimatorsButNotUnscaledOnes) {
    Time::timeScale = 0.0f;
    animator->SetTrigger("TriOpen");
    Seconds(0.5f);
    // The trigger is taken even at time scale zero; it is the progress within Open that stands
    // still.
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Seconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Opened");
}

TEST_F(AnimatorTest, AnimatesUiPositionAndColour) {
    using P = AnimatorTrack::Property;
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Slide";
    c->states = {{"Slide", 1.0f, {{P::Position, {0, -100, 0, 0}, {0, 0, 0, 0}, Ease::Linear}, {P::Color, {1, 0, 0, 1}, {0, 0, 1, 1}, Ease::Linear}}, {}, "", false}};
    Image* image = dialog->AddComponent<Image>();
    animator->controller = c;
    animator->Play("Slide");
    Seconds(0.5f);
    // Halfway along a linear track from -100 to 0 is -50. One frame moves it about 1.7 units, so
    // the tolerance of 2 allows for being a frame off; the colour's 0.02 does the same.
    EXPECT_NEAR(dialog->GetComponent<RectTransform>()->anchoredPosition.y, -50.0f, 2.0f);
    EXPECT_NEAR(image->color.b, 0.5f, 0.02f);
}

TEST(AnimatorControllerCheck, NamesTheMissingState) {
    AnimatorController c;
    c.defaultState = "Idle";
    c.states = {{"Idle", 0.0f, {}, {}, "Gone", false}};
    EXPECT_EQ(c.Validate(), "animator state \"Idle\" is followed by unknown state \"Gone\"");
    // With the bad follower gone, the message can only come from the transition.
    c.states[0].next.clear();
    c.transitions = {{"", "TriOpen", "Open"}};
    EXPECT_EQ(c.Validate(), "animator transition on \"TriOpen\" leads to unknown state \"Open\"");
    EXPECT_EQ(AnimatorController::DialogPop()->Validate(), "");
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InBack, Ease::OutBack}) {
        EXPECT_NEAR(ApplyEase(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 1.0f), 1.0f, 1e-6f);
    }
    // The back curves must leave the 0 to 1 range in between, which is what gives the dialog its
    // overshoot.
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f);
}

}  // namespace
}  // namespace kv
