#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace kv {

// The keys the game reads. Escape is also the Android back key and a pad's B button.
enum class KeyCode {
    None, Escape, Space, Return, Backspace, Delete, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    W, A, S, D, P, LeftShift, LeftControl, Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Position in pixels from the bottom-left corner of the screen (y grows upwards).
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
};

// What desktop keys and game pads stand for on a touch screen.
enum class Gesture { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, DoubleTap, Count };

enum class PadButton { A, B, X, Y, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis { LeftX, LeftY };  // in [-1, 1]; +x right, +y up

// Touches, keys, gestures and focus, as seen by the current frame. Everything arrives through the
// Inject calls (the window feeds its events through them; the scenario runner and tests call them
// directly) and becomes visible at the next BeginFrame, in the order it arrived.
class Input {
public:
    // --- touches (the mouse is finger 0)
    static int touchCount();
    static const Touch& GetTouch(int index);
    static Vector2 mousePosition();

    // --- keys: held, pressed this frame, released this frame
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The back key (Escape, Android back, pad B) went down this frame.
    static bool backPressed() { return GetKeyDown(KeyCode::Escape); }
    // Text typed this frame (UTF-8), for text fields.
    static const std::string& inputString();
    // Text an input method is still composing (not yet typed), empty when none.
    static const std::string& compositionString();

    // --- gestures of this frame: arrow keys and WASD are swipes, Space a double tap; a pad's stick
    // and d-pad are swipes and A a double tap.
    static bool GetGesture(Gesture gesture);
    static int gestureCount();
    static Gesture GetGestureAt(int index);

    // --- application focus; the window reports it, the game pauses when it is lost
    static bool applicationFocus();
    static void SetApplicationFocus(bool focused);
    static int AddFocusListener(std::function<void(bool focused)> listener);
    static void RemoveFocusListener(int id);

    // --- injection
    static void InjectTouch(int fingerId, TouchPhase phase, float x, float y);
    static void InjectKey(KeyCode key, bool down);
    static void InjectGesture(Gesture gesture);
    static void InjectPadButton(PadButton button, bool down);
    static void InjectPadAxis(PadAxis axis, float value);
    static void InjectText(std::string_view utf8);
    static void InjectComposition(std::string_view utf8);

    // Makes what arrived since the last call visible and ages the previous frame's state.
    static void BeginFrame();
    // Forgets everything, listeners included (tests, engine restarts).
    static void Reset();
};

// Runs Input::BeginFrame at the start of every engine frame.
class InputSystem final : public EngineSystem {
public:
    void BeginFrame() override { Input::BeginFrame(); }
};

}  // namespace kv
