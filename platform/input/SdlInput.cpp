/*
 * Translates each SDL event into calls on Input. HandleEvent looks at the event type and passes
 * mouse, finger and controller events to a helper, while keys, text and focus go straight through.
 * Two pieces of state outlive an event: the table that gives touching fingers small ids and the
 * list of opened controllers, which CloseControllers empties. Both are function-local statics
 * without a lock, so events have to come from one thread at a time.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/core/Device.h"
#include "platform/input/Input.h"

namespace kv {
namespace {

// Scales SDL's signed 16-bit axis value so that 32767 becomes 1.0.
constexpr float kAxisScale = 1.0f / 32767.0f;
// Bounds the ids to 1..10; a further finger gets none while ten are down.
constexpr int kMaxFingers = 10;

// HandleController adds a pad when it is plugged in; the entry owns the open handle until the pad
// is removed or CloseControllers runs.
std::vector<SDL_GameController*>& Controllers() {
    static std::vector<SDL_GameController*> list;
    return list;
}

// Screen fingers get small ids after the mouse's 0, reused once lifted.
std::array<SDL_FingerID, kMaxFingers>& FingerSlots() {
    // An entry means something only while the same index in FingerUsed is true; lifting a finger
    // leaves its old value behind.
    static std::array<SDL_FingerID, kMaxFingers> slots{};
    return slots;
}
std::array<bool, kMaxFingers>& FingerUsed() {
    static std::array<bool, kMaxFingers> used{};
    return used;
}

// Returns slot index + 1, or -1 for a finger without a slot. The lookup runs before the claim so
// that a known finger keeps its id. With slots 0 and 1 taken, a new finger gets id 3; once id 1 is
// lifted, the next new finger gets 1 again.
int FingerId(SDL_FingerID finger, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (FingerUsed()[i] && FingerSlots()[i] == finger) return i + 1;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!FingerUsed()[i]) {
            FingerUsed()[i] = true;
            FingerSlots()[i] = finger;
            return i + 1;
        }
    return -1;
}

// Matches SDL keycodes, which follow the keyboard layout, not the physical key position. Keys
// without a case become None.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_w: return KeyCode::W;
        case SDLK_a: return KeyCode::A;
        case SDLK_s: return KeyCode::S;
        case SDLK_d: return KeyCode::D;
        case SDLK_p: return KeyCode::P;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        default: return KeyCode::None;
    }
}

// Writes *out only when it returns true, so the caller must check the result before using the
// button.
bool MapButton(Uint8 b, PadButton* out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: *out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: *out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: *out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: *out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_START: *out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: *out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: *out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: *out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: *out = PadButton::DpadRight; return true;
        default: return false;
    }
}

// SDL's window y runs down; touches count from the bottom.
float FlipY(int y) { return static_cast<float>(Device::ScreenHeight() - 1 - y); }

// Only the left button counts as finger 0. SDL also makes mouse events out of touches, marked
// SDL_TOUCH_MOUSEID; they are dropped because HandleFinger already reports the same touch.
void HandleMouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // On a screen 720 pixels high, FlipY turns window y 0 into 719 and y 719 into 0.
            Input::InjectTouch(0, TouchPhase::Began, static_cast<float>(e.button.x), FlipY(e.button.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            Input::InjectTouch(0, TouchPhase::Ended, static_cast<float>(e.button.x), FlipY(e.button.y));
            return;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is mere hovering and has no touch to move.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            Input::InjectTouch(0, TouchPhase::Moved, static_cast<float>(e.motion.x), FlipY(e.motion.y));
            return;
        default: return;
    }
}

// Only a finger going down may claim an id. A finger that got none stays ignored for its later
// moves and its lift, even if a slot frees up meanwhile.
void HandleFinger(const SDL_Event& e) {
    const bool down = e.type == SDL_FINGERDOWN;
    const int id = FingerId(e.tfinger.fingerId, down);
    if (id < 0) return;
    // SDL gives finger positions as fractions of the window: x 0.25 on a width of 1280 is pixel
    // 320.
    const float x = e.tfinger.x * static_cast<float>(Device::ScreenWidth());
    const float y = (1.0f - e.tfinger.y) * static_cast<float>(Device::ScreenHeight());
    const TouchPhase phase = down ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
    Input::InjectTouch(id, phase, x, y);
    // Freed only after the Ended touch has gone out under this id, so the next finger can take it.
    if (e.type == SDL_FINGERUP) FingerUsed()[static_cast<size_t>(id - 1)] = false;
}

void HandleController(const SDL_Event& e) {
    // SDL sends a pad's events only once it is opened. Here which is a device index, while in the
    // removal event it is an instance id, hence the lookup through the joystick below.
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) Controllers().push_back(c);
        return;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto& list = Controllers();
        for (size_t i = 0; i < list.size(); ++i)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(list[i])) == e.cdevice.which) {
                SDL_GameControllerClose(list[i]);
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
        return;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const float v = static_cast<float>(e.caxis.value) * kAxisScale;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::InjectPadAxis(PadAxis::LeftX, v);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::InjectPadAxis(PadAxis::LeftY, -v);  // SDL's y runs down
        return;
    }
    PadButton b;
    if (MapButton(e.cbutton.button, &b)) Input::InjectPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
}

}  // namespace

// Event types without a case are ignored, so the caller can pass on everything it polls.
void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is dropped, so one press gives one down and one up.
            if (e.key.repeat) return;
            Input::InjectKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); return;
        case SDL_TEXTEDITING: Input::InjectComposition(e.edit.text); return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: HandleMouse(e); return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: HandleFinger(e); return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: HandleController(e); return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::SetApplicationFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::SetApplicationFocus(false);
            return;
        default: return;
    }
}

// Clearing the list after closing makes a second call harmless and leaves no closed handles
// behind.
void SdlInput::CloseControllers() {
    for (SDL_GameController* c : Controllers()) SDL_GameControllerClose(c);
    Controllers().clear();
}

}  // namespace kv
