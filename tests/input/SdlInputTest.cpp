/*
 * Feeds hand-built SDL events to SdlInput::HandleEvent and checks what Input reports afterwards.
 * The fixture's helpers fill in the fields a test cares about and pass the event on directly, so
 * SDL's own event queue plays no part. Input is static state shared between tests, which is why
 * the fixture resets it before and after each one. Key, touch and controller tests call
 * Input::BeginFrame between sending events and reading results, while the focus test reads its
 * result straight away.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace kv {
namespace {

// SDL events are built by hand: no window or SDL start-up is needed to translate them.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // The touch positions expected below depend on this size: mouse pixels are flipped against
        // the height of 800, and finger fractions are scaled by 480 and 800.
        Device::SetScreenSize(480, 800);
    }
    void TearDown() override { Input::Reset(); }

    static void Key(SDL_Keycode k, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        SdlInput::HandleEvent(e);
    }
    // Motion and button events keep their coordinates in different members of the SDL_Event union,
    // so the type decides which one is filled. The state argument reaches motion events only; its
    // default means the left button is held, which makes a motion a drag unless the caller passes
    // 0.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint32 state = SDL_BUTTON_LMASK) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = state;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        SdlInput::HandleEvent(e);
    }
    static void PadButtonEvent(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        SdlInput::HandleEvent(e);
    }
    static void Axis(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SdlInput::HandleEvent(e);
    }
};

struct SdlKeyCase {
    SDL_Keycode sdl;
    KeyCode key;
};

// Adding WithParamInterface to the fixture, instead of deriving from TestWithParam, keeps the
// reset and the Key helper available to the parameterised test.
class SdlKeyTest : public SdlInputTest, public ::testing::WithParamInterface<SdlKeyCase> {};

TEST_P(SdlKeyTest, MapsToTheGamesKey) {
    Key(GetParam().sdl, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(GetParam().key));
}

// Several SDL keys may lead to one KeyCode: the Android back key counts as Escape, and the
// keypad's Enter counts as Return.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyTest,
                         ::testing::Values(SdlKeyCase{SDLK_ESCAPE, KeyCode::Escape}, SdlKeyCase{SDLK_AC_BACK, KeyCode::Escape},
                                           SdlKeyCase{SDLK_LEFT, KeyCode::LeftArrow}, SdlKeyCase{SDLK_a, KeyCode::A},
                                           SdlKeyCase{SDLK_w, KeyCode::W}, SdlKeyCase{SDLK_SPACE, KeyCode::Space},
                                           SdlKeyCase{SDLK_KP_ENTER, KeyCode::Return}));

TEST_F(SdlInputTest, ArrowKeySwipesOnceAndRepeatsAreIgnored) {
    Key(SDLK_RIGHT, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::SwipeRight));
    // A held key makes the system send further key-down events marked as repeats. The zero count
    // also shows that the swipe of the previous frame did not linger.
    Key(SDLK_RIGHT, true, /*repeat=*/true);
    Input::BeginFrame();
    EXPECT_EQ(Input::gestureCount(), 0);
    // Release and new press arrive within one frame, and the press must still swipe because it is
    // not marked as a repeat.
    Key(SDLK_RIGHT, false);
    Key(SDLK_RIGHT, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::SwipeRight));
}

TEST_F(SdlInputTest, LeftMouseIsFingerZeroWithYFromTheBottom) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 700);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // SDL counts y from the top, so row 700 of 800 becomes 800 - 1 - 700 = 99.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 99));
    Mouse(SDL_MOUSEMOTION, 100, 600);  // up the screen: y grows
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Row 600 becomes 199, and 199 - 99 gives the upward delta of 100.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 100));
    Mouse(SDL_MOUSEBUTTONUP, 100, 600);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The Ended phase lasts one frame; the next BeginFrame drops the touch.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, HoverWithoutButtonAndTouchMadeMouseAreNoTouches) {
    Mouse(SDL_MOUSEMOTION, 10, 10, 0, 0);
    // SDL marks mouse events it makes out of touches with this id. Counting them would report one
    // finger twice, once as a finger and once as the mouse.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, ScreenFingersGetIdsAfterTheMouse) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids can be any number, so 4242 has to be mapped to a small id. It becomes 1
    // because 0 belongs to the mouse.
    e.tfinger.fingerId = 4242;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SdlInput::HandleEvent(e);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Finger coordinates are fractions of the screen measured from the top left: 0.5 * 480 = 240,
    // and (1 - 0.25) * 800 = 600.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(240, 600));
    e.type = SDL_FINGERUP;
    SdlInput::HandleEvent(e);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, ControllerButtonsAndStick) {
    PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::DoubleTap));
    // Releasing A and pressing B share a frame, so the gesture count of 0 below covers both:
    // neither may produce a gesture.
    PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false);
    PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(Input::gestureCount(), 0);
    PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::SwipeLeft));
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // SDL's stick y is negative when pushed up
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetGesture(Gesture::SwipeUp));
}

TEST_F(SdlInputTest, WindowFocusEventsReachTheFocusFlag) {
    // Starts as true so that the false expected below can only have come from the listener.
    bool last = true;
    Input::AddFocusListener([&](bool f) { last = f; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::HandleEvent(e);
    EXPECT_FALSE(last);
    EXPECT_FALSE(Input::applicationFocus());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SdlInput::HandleEvent(e);
    EXPECT_TRUE(last);
}

}  // namespace
}  // namespace kv
