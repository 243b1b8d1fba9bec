/*
 * Sends touches through a PointerRouter and checks who receives them. The fixture puts an
 * invisible full-canvas touch area behind a button, and their callbacks append words to a shared
 * log, so one string shows both who reacted and in what order. Later tests change one property of
 * the button or canvas and repeat the tap. The last group checks which buttons can be found by
 * name as clickable.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/TouchArea.h"

namespace kv {
namespace {

class PointerRoutingTest : public UiFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, because it provides the canvas used below.
        UiFixture::SetUp();
        // Created before the button, so it lies beneath it. Its 480x800 size covers the whole
        // canvas at the reference size.
        area = Panel(canvas, "TouchArea", {0.5f, 0.5f}, {0, 0}, {480, 800});
        area->color.a = 0.0f;  // invisible, still takes presses
        auto* touch = area->gameObject()->AddComponent<TouchArea>();
        touch->onDown = [this](const PointerEvent&) { log += "down "; };
        touch->onHeld = [this](const PointerEvent&) { log += "held "; };
        touch->onUp = [this](const PointerEvent&) { log += "up "; };
        play = MakeButton(canvas, "ButtonPlay", {240, 400});
    }

    // The centre is in canvas units from the parent's lower left with y upwards, whereas Tap takes
    // y downwards. The two agree for {240, 400} only because 400 is half of 800.
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 centre) {
        Image* image = Panel(parent, name, {0, 0}, centre, {100, 60});
        auto* b = image->gameObject()->AddComponent<Button>();
        b->targetGraphic = image;
        // The name is captured by value, so the listener can outlive this call's argument.
        b->AddListener([this, name] { log += name + " "; });
        return b;
    }

    // A reference-screen point (origin top-left, y down), as a tap at it would report.
    void Tap(Vector2 reference) {
        const Vector2 p = Canvas::ReferenceToScreen(reference);
        router.Dispatch(0, TouchPhase::Began, p);
        router.Dispatch(0, TouchPhase::Ended, p);
    }

    // Remembers a press between Dispatch calls, so Began and the phases after it must go to the
    // same router with the same id.
    PointerRouter router;
    Image* area = nullptr;
    Button* play = nullptr;
    std::string log;
};

TEST_F(PointerRoutingTest, ATapOnAButtonClicksItAndNotTheAreaBehind) {
    Tap({240, 400});
    EXPECT_EQ(log, "ButtonPlay ");
}

TEST_F(PointerRoutingTest, ATapBesideTheButtonsReachesTheTouchArea) {
    // No held entry appears, because the tap has no Moved or Stationary phase between its two
    // ends.
    Tap({20, 20});
    EXPECT_EQ(log, "down up ");
}

TEST_F(PointerRoutingTest, TheTopMostOfOverlappingButtonsTakesThePress) {
    MakeButton(canvas, "ButtonOver", {260, 400});
    // The buttons cover x 190 to 290 and 210 to 310. Both contain 245, and the one created later
    // lies on top.
    Tap({245, 400});  // inside both
    EXPECT_EQ(log, "ButtonOver ");
}

TEST_F(PointerRoutingTest, AHigherCanvasIsHitFirst) {
    GameObject* dialogs = GameObject::Create("Dialogs");
    dialogs->AddComponent<Canvas>()->sortingOrder = 10;
    MakeButton(dialogs, "ButtonClose", {240, 400});
    Tap({240, 400});
    EXPECT_EQ(log, "ButtonClose ");
}

TEST_F(PointerRoutingTest, ADisabledButtonSwallowsThePressWithoutClicking) {
    play->interactable = false;
    Tap({240, 400});
    // An empty log shows two things: the button did not click, and the press did not fall through
    // to the area behind.
    EXPECT_EQ(log, "");
    EXPECT_FALSE(play->Click());
}

TEST_F(PointerRoutingTest, AGroupThatDoesNotBlockPressesLetsThemThrough) {
    // Unlike a button that is not interactable, this one is passed over by the hit test, so the
    // area behind hears the press.
    play->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({240, 400});
    EXPECT_EQ(log, "down up ");
}

TEST_F(PointerRoutingTest, ReleasingAwayFromTheButtonCancelsTheClick) {
    router.Dispatch(0, TouchPhase::Began, Canvas::ReferenceToScreen({240, 400}));
    EXPECT_TRUE(play->pressed());
    router.Dispatch(0, TouchPhase::Moved, Canvas::ReferenceToScreen({20, 20}));
    router.Dispatch(0, TouchPhase::Ended, Canvas::ReferenceToScreen({20, 20}));
    // The release happens over the touch area, yet no "up" is logged: a touch stays with the
    // object it began on.
    EXPECT_EQ(log, "");
    EXPECT_FALSE(play->pressed());
}

TEST_F(PointerRoutingTest, TheTouchAreaHearsDownHeldAndUpOfASwipe) {
    std::vector<Vector2> seen;
    // Replaces the fixture's callback, so held events land in seen and not in the log.
    area->GetComponent<TouchArea>()->onHeld = [&](const PointerEvent& e) { seen.push_back(e.position); };
    router.Dispatch(3, TouchPhase::Began, Canvas::ReferenceToScreen({100, 600}));
    router.Dispatch(3, TouchPhase::Stationary, Canvas::ReferenceToScreen({100, 600}));
    router.Dispatch(3, TouchPhase::Moved, Canvas::ReferenceToScreen({100, 500}));
    router.Dispatch(3, TouchPhase::Ended, Canvas::ReferenceToScreen({100, 500}));
    // Stationary and Moved each report one held event; Began and Ended add none.
    ASSERT_EQ(seen.size(), 2u);
    // The reference point y = 500 lies 300 above the bottom of the 800 high canvas.
    EXPECT_EQ(seen[1], (Vector2{100, 300}));  // canvas y grows upwards
    EXPECT_EQ(log, "down up ");
}

TEST_F(PointerRoutingTest, ReferencePointsMapOntoALargerScreen) {
    Device::SetScreenSize(1080, 2340);
    // The scale is 2.25, so the 480x800 reference area takes 1080x1800 pixels. The 540 left over
    // is split evenly, placing its top at 2340 - 270 = 2070 and its bottom at 270.
    EXPECT_EQ(Canvas::ReferenceToScreen({0, 0}), (Vector2{0, 2070}));  // screen y grows upwards
    EXPECT_EQ(Canvas::ReferenceToScreen({480, 800}), (Vector2{1080, 270}));
    Tap({20, 20});
    EXPECT_EQ(log, "down up ");
}

TEST_F(PointerRoutingTest, TouchesFromInputAreRoutedEachFrame) {
    // Input is shared static state, so it is cleared here and again at the end to keep touches
    // from leaking between tests.
    Input::Reset();
    const Vector2 p = Canvas::ReferenceToScreen({240, 400});
    Input::InjectTouch(0, TouchPhase::Began, p.x, p.y);
    // Input must start its frame before the router does, so that the injected touch is there to be
    // routed. Press and release go into separate frames.
    Input::BeginFrame();
    router.BeginFrame();
    Input::InjectTouch(0, TouchPhase::Ended, p.x, p.y);
    Input::BeginFrame();
    router.BeginFrame();
    EXPECT_EQ(log, "ButtonPlay ");
    Input::Reset();
}

TEST_F(PointerRoutingTest, ACancelledTouchNeverClicks) {
    router.Dispatch(0, TouchPhase::Began, Canvas::ReferenceToScreen({240, 400}));
    // Cancelled at the very spot where it began, so only the phase can explain the missing click.
    router.Dispatch(0, TouchPhase::Canceled, Canvas::ReferenceToScreen({240, 400}));
    EXPECT_EQ(log, "");
    EXPECT_FALSE(play->pressed());
}

TEST_F(PointerRoutingTest, PressedColourTintsTheTargetWhileHeld) {
    router.Dispatch(0, TouchPhase::Began, Canvas::ReferenceToScreen({240, 400}));
    EXPECT_EQ(play->targetGraphic->tint(), play->pressedColor);
    router.Dispatch(0, TouchPhase::Ended, Canvas::ReferenceToScreen({240, 400}));
    EXPECT_EQ(play->targetGraphic->tint(), play->normalColor);
}

// A change applied to the fixture's shown button, and whether the button should still be found
// afterwards.
struct ClickableCase {
    const char* name;
    std::function<void(Button*)> change;
    bool found;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FindClickable : public PointerRoutingTest, public ::testing::WithParamInterface<ClickableCase> {};

TEST_P(FindClickable, FindsOnlyButtonsAPlayerCouldTap) {
    GetParam().change(play);
    // Comparing with play makes a null result and a different button both count as not found.
    EXPECT_EQ(Button::FindClickable("ButtonPlay") == play, GetParam().found);
}

// Each case except the first breaks a single condition, so a failure points at one check. The case
// name becomes part of the test name, so it must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    States, FindClickable,
    ::testing::Values(ClickableCase{"Shown", [](Button*) {}, true},
                      ClickableCase{"Inactive", [](Button* b) { b->gameObject()->SetActive(false); }, false},
                      ClickableCase{"NotInteractable", [](Button* b) { b->interactable = false; }, false},
                      ClickableCase{"Disabled", [](Button* b) { b->SetEnabled(false); }, false},
                      ClickableCase{"FadedOut", [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->alpha = 0; }, false},
                      ClickableCase{"ScaledToNothing", [](Button* b) { b->transform()->SetLocalScale({0, 0, 1}); }, false},
                      ClickableCase{"GroupLocked", [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
                      ClickableCase{"OffCanvas", [](Button* b) { b->transform()->SetParent(nullptr); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRoutingTest, FindClickableSkipsAHiddenTwinForTheShownOne) {
    Button* twin = MakeButton(canvas, "ButtonPlay", {100, 100});
    // The hidden button was created first under the same name, so a search that stopped at the
    // first name match would fail here.
    play->gameObject()->SetActive(false);
    EXPECT_EQ(Button::FindClickable("ButtonPlay"), twin);
    EXPECT_EQ(Button::FindClickable("NoSuchButton"), nullptr);
}

}  // namespace
}  // namespace kv
