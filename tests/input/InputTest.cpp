/*
 * Checks how injected keys, pad input, touches, gestures and text become the state that a game
 * reads each frame. Events are injected first and show up after the next BeginFrame, and a further
 * BeginFrame without new events shows what was meant to last for one frame only. Focus changes are
 * the exception, as they reach their listeners without a frame. The input state is static and
 * shared by all tests, so the fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"

namespace kv {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Collects the frame's gestures in order, so that a comparison also fails on an extra or
    // repeated gesture, which GetGesture alone would not show.
    static std::vector<Gesture> FrameGestures() {
        std::vector<Gesture> out;
        for (int i = 0; i < Input::gestureCount(); ++i) out.push_back(Input::GetGestureAt(i));
        return out;
    }
};

struct KeyCase {
    KeyCode key;
    Gesture gesture;
};

class KeyGestureTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// The second frame gets no new event. The key still counts as held, but neither its down edge nor
// its gesture may come again.
TEST_P(KeyGestureTest, KeyDownIsOneGestureOnThatFrameOnly) {
    Input::InjectKey(GetParam().key, true);
    Input::BeginFrame();
    EXPECT_EQ(FrameGestures(), std::vector<Gesture>{GetParam().gesture});
    EXPECT_TRUE(Input::GetGesture(GetParam().gesture));
    EXPECT_TRUE(Input::GetKeyDown(GetParam().key));
    Input::BeginFrame();  // still held
    EXPECT_EQ(Input::gestureCount(), 0);
    EXPECT_TRUE(Input::GetKey(GetParam().key));
    EXPECT_FALSE(Input::GetKeyDown(GetParam().key));
}

// Each direction has an arrow key and a letter, and both must give the same gesture.
INSTANTIATE_TEST_SUITE_P(DesktopKeys, KeyGestureTest,
                         ::testing::Values(KeyCase{KeyCode::LeftArrow, Gesture::SwipeLeft}, KeyCase{KeyCode::A, Gesture::SwipeLeft},
                                           KeyCase{KeyCode::RightArrow, Gesture::SwipeRight}, KeyCase{KeyCode::D, Gesture::SwipeRight},
                                           KeyCase{KeyCode::UpArrow, Gesture::SwipeUp}, KeyCase{KeyCode::W, Gesture::SwipeUp},
                                           KeyCase{KeyCode::DownArrow, Gesture::SwipeDown}, KeyCase{KeyCode::S, Gesture::SwipeDown},
                                           KeyCase{KeyCode::Space, Gesture::DoubleTap}));

TEST_F(InputTest, KeyEdgesAndHeldState) {
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    Input::InjectKey(KeyCode::Return, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_EQ(Input::gestureCount(), 0);  // Return is no gesture
    Input::InjectKey(KeyCode::Return, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    // The release edge, like the press, lasts for a single frame.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

// The key is up again by the time the frame begins, so comparing the held state of two frames
// would miss the press. Both edges have to be recorded as the events arrive.
TEST_F(InputTest, PressAndReleaseWithinOneFrameShowBothEdges) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

struct PadCase {
    PadButton button;
    Gesture gesture;  // Count: no gesture
    bool back;
};

class PadButtonTest : public InputTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadButtonTest, ButtonMapsToGestureOrBack) {
    const PadCase c = GetParam();
    Input::InjectPadButton(c.button, true);
    Input::BeginFrame();
    if (c.gesture == Gesture::Count)
        EXPECT_EQ(Input::gestureCount(), 0);
    else
        EXPECT_EQ(FrameGestures(), std::vector<Gesture>{c.gesture});
    EXPECT_EQ(Input::backPressed(), c.back);
    // Letting go must not count as a second gesture, and the back button must not leave Escape
    // held.
    Input::InjectPadButton(c.button, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::gestureCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

// B stands for back and has no gesture, while X has neither, which covers a button without a
// mapping.
INSTANTIATE_TEST_SUITE_P(Pad, PadButtonTest,
                         ::testing::Values(PadCase{PadButton::A, Gesture::DoubleTap, false},
                                           PadCase{PadButton::B, Gesture::Count, true},
                                           PadCase{PadButton::DpadLeft, Gesture::SwipeLeft, false},
                                           PadCase{PadButton::DpadRight, Gesture::SwipeRight, false},
                                           PadCase{PadButton::DpadUp, Gesture::SwipeUp, false},
                                           PadCase{PadButton::DpadDown, Gesture::SwipeDown, false},
                                           PadCase{PadButton::X, Gesture::Count, false}));

// A push to 0.9 swipes once and latches the stick. Going back to 0.45 is not enough to release it,
// so the next 0.9 gives nothing, while 0.1 counts as rest and allows a new swipe.
TEST_F(InputTest, StickSwipesOnceUntilItReturnsToRest) {
    Input::InjectPadAxis(PadAxis::LeftX, 0.9f);
    Input::BeginFrame();
    EXPECT_EQ(FrameGestures(), std::vector<Gesture>{Gesture::SwipeRight});
    Input::InjectPadAxis(PadAxis::LeftX, 1.0f);  // still pushed
    Input::BeginFrame();
    EXPECT_EQ(Input::gestureCount(), 0);
    Input::InjectPadAxis(PadAxis::LeftX, 0.45f);  // between rest and swipe: still latched
    Input::InjectPadAxis(PadAxis::LeftX, 0.9f);
    Input::BeginFrame();
    EXPECT_EQ(Input::gestureCount(), 0);
    // The rest position is injected before the push on the other axis, since the latch has to open
    // first. A negative Y is down.
    Input::InjectPadAxis(PadAxis::LeftX, 0.1f);
    Input::InjectPadAxis(PadAxis::LeftY, -0.8f);
    Input::BeginFrame();
    EXPECT_EQ(FrameGestures(), std::vector<Gesture>{Gesture::SwipeDown});
}

// 0.7 up outweighs 0.2 to the left, and the weaker axis must not add a gesture of its own.
TEST_F(InputTest, StickFollowsTheStrongerAxis) {
    Input::InjectPadAxis(PadAxis::LeftY, 0.7f);
    Input::InjectPadAxis(PadAxis::LeftX, -0.2f);
    Input::BeginFrame();
    EXPECT_EQ(FrameGestures(), std::vector<Gesture>{Gesture::SwipeUp});
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::InjectTouch(0, TouchPhase::Began, 10, 20);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    // A finger that sends no event stays in the list and turns stationary.
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(0, TouchPhase::Moved, 15, 26);
    Input::InjectTouch(0, TouchPhase::Moved, 18, 30);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(18, 30));
    // The two moves of one frame are merged and measured from the position of the frame before: 18
    // - 10 = 8 and 30 - 20 = 10, not just the last step of 3 and 4.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 10));
    Input::InjectTouch(0, TouchPhase::Ended, 18, 30);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed for one frame, so that its end can be read, and is then removed.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// A touch shows one phase per frame, so the end is held back until the next frame and the start is
// not lost. Finger 3 is read at index 0, because the index is a place in the list and not the
// finger's id.
TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
    Input::InjectTouch(3, TouchPhase::Began, 5, 5);
    Input::InjectTouch(3, TouchPhase::Ended, 5, 5);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersAreTrackedApartAndUnknownFingersIgnored) {
    Input::InjectTouch(0, TouchPhase::Began, 1, 1);
    Input::InjectTouch(1, TouchPhase::Began, 2, 2);
    // Finger 7 moves without ever having begun, so it gets no entry and the count stays at 2.
    Input::InjectTouch(7, TouchPhase::Moved, 9, 9);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(2, 2));
}

TEST_F(InputTest, InjectedGesturesAndTextLastOneFrame) {
    Input::InjectGesture(Gesture::SwipeUp);
    Input::InjectText("ab");
    // Text from several calls in a frame is joined in order, and a character of more than one byte
    // has to come through whole.
    Input::InjectText("ç");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::SwipeUp));
    EXPECT_FALSE(Input::GetGesture(Gesture::SwipeDown));
    EXPECT_EQ(Input::inputString(), "abç");
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetGesture(Gesture::SwipeUp));
    EXPECT_EQ(Input::inputString(), "");
}

// The application starts out focused, so the first call changes nothing. The listener then hears
// false and true, and after its removal the last change no longer reaches it.
TEST_F(InputTest, FocusListenersHearChangesOnly) {
    std::vector<bool> heard;
    const int id = Input::AddFocusListener([&](bool f) { heard.push_back(f); });
    Input::SetApplicationFocus(true);  // no change
    Input::SetApplicationFocus(false);
    EXPECT_FALSE(Input::applicationFocus());
    Input::SetApplicationFocus(true);
    Input::RemoveFocusListener(id);
    Input::SetApplicationFocus(false);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kv
