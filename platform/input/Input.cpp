/*
 * Platform events enter through the Inject calls, which only queue them; BeginFrame then applies
 * the queue to the shared state that the getters read. Each BeginFrame first drops what lasted one
 * frame, such as key edges, gestures and typed text, and ages the touches. Touch events that would
 * hide a phase from the game are held back and lead the next frame's queue. Keys, pad and stick
 * also produce gestures, so one gesture query covers several devices. Focus bypasses the queue and
 * reaches its listeners at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kv {
namespace {

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
constexpr size_t kGestures = static_cast<size_t>(Gesture::Count);
// A stick past this deflection swipes once; it must come back inside the rest zone to swipe again.
constexpr float kStickSwipe = 0.6f;
constexpr float kStickRest = 0.3f;

enum class EventType { Touch, Key, Gesture, Axis, Text, Composition };

struct Event {
    EventType type;
    int code;  // finger id, key, gesture or axis
    TouchPhase phase;
    // For an axis event, x carries the deflection.
    float x, y;
    bool down;
    std::string text;
};

struct State {
    // deferred collects the touch events that BeginFrame could not apply yet; they become the next
    // pending queue.
    std::vector<Event> pending, deferred;
    std::vector<Touch> touches;
    // held lasts until the key is released, while pressed and released are edges that last one
    // frame.
    std::array<bool, kKeys> held{}, pressed{}, released{};
    std::array<bool, kGestures> gestureSeen{};
    std::vector<Gesture> gestures;
    std::string text;
    std::string composition;  // kept across frames until the input method commits or cancels
    Vector2 stick{0.0f};
    // Set once the stick has swiped, so holding it over gives no further swipes.
    bool stickLatched = false;
    Vector2 mouse{0.0f};
    bool focus = true;
    std::vector<std::pair<int, std::function<void(bool)>>> focusListeners;
    int nextListener = 1;
    State() {
        pending.reserve(64);
        deferred.reserve(16);
        touches.reserve(10);
        gestures.reserve(8);
    }
};

State& S() {
    static State s;
    return s;
}

size_t K(KeyCode k) { return static_cast<size_t>(k); }

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Recorded twice: the flag answers whether a gesture happened this frame, the list keeps order and
// repeats.
void AddGesture(Gesture g) {
    State& s = S();
    s.gestureSeen[static_cast<size_t>(g)] = true;
    s.gestures.push_back(g);
}

Gesture KeyGesture(KeyCode k, bool* isGesture) {
    *isGesture = true;
    switch (k) {
        case KeyCode::LeftArrow: case KeyCode::A: return Gesture::SwipeLeft;
        case KeyCode::RightArrow: case KeyCode::D: return Gesture::SwipeRight;
        case KeyCode::UpArrow: case KeyCode::W: return Gesture::SwipeUp;
        case KeyCode::DownArrow: case KeyCode::S: return Gesture::SwipeDown;
        case KeyCode::Space: return Gesture::DoubleTap;
        // Count is only a filler result here; the caller must test isGesture before using it.
        default: *isGesture = false; return Gesture::Count;
    }
}

void ApplyKey(KeyCode key, bool down) {
    State& s = S();
    const size_t k = K(key);
    // A repeated down for a held key is ignored, so auto-repeat causes neither new edges nor new
    // gestures. A down and up within one frame leave both pressed and released set while held is
    // false.
    if (down && !s.held[k]) {
        s.held[k] = s.pressed[k] = true;
        bool isGesture = false;
        const Gesture g = KeyGesture(key, &isGesture);
        if (isGesture) AddGesture(g);
    } else if (!down && s.held[k]) {
        s.held[k] = false;
        s.released[k] = true;
    }
}

void ApplyAxis(PadAxis axis, float value) {
    State& s = S();
    (axis == PadAxis::LeftX ? s.stick.x : s.stick.y) = value;
    const float ax = std::abs(s.stick.x), ay = std::abs(s.stick.y);
    if (s.stickLatched) {
        // Both axes must be at rest. For a sideways push, 0.7 swipes, 0.5 and then 0.7 again do
        // nothing, and after 0.2 the next 0.7 swipes again.
        if (ax < kStickRest && ay < kStickRest) s.stickLatched = false;
        return;
    }
    if (std::max(ax, ay) <= kStickSwipe) return;
    s.stickLatched = true;
    // The larger deflection picks the direction; a tie counts as vertical.
    if (ax > ay)
        AddGesture(s.stick.x > 0 ? Gesture::SwipeRight : Gesture::SwipeLeft);
    else
        AddGesture(s.stick.y > 0 ? Gesture::SwipeUp : Gesture::SwipeDown);
}

// False when the event must wait for the next frame: a finger that went down this frame keeps
// its Began phase for one frame even when it lifts at once, so no tap is lost.
bool ApplyTouch(const Event& e) {
    State& s = S();
    const Vector2 p(e.x, e.y);
    // Finger 0 doubles as the mouse pointer.
    if (e.code == 0) s.mouse = p;
    Touch* t = FindTouch(e.code);
    if (e.phase == TouchPhase::Began) {
        // The same finger has already begun or ended this frame. Overwriting that phase now would
        // hide it from the game, so the new touch waits.
        if (t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled || t->phase == TouchPhase::Began))
            return false;
        if (!t) {
            s.touches.push_back({e.code, TouchPhase::Began, p, Vector2(0.0f)});
        } else {
            *t = {e.code, TouchPhase::Began, p, Vector2(0.0f)};
        }
        return true;
    }
    if (!t) return true;  // moves and lifts of an unknown finger mean nothing
    // A down and up in one frame show as Began now and Ended in the next frame, and the touch is
    // removed in the frame after that.
    if (t->phase == TouchPhase::Began && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled))
        return false;
    if (e.phase == TouchPhase::Stationary) return true;
    // Moves within a frame add up: x going 10, 14, 20 gives a delta of 10.
    t->deltaPosition += p - t->position;
    t->position = p;
    if (e.phase == TouchPhase::Moved) {
        // A finger that went down and moved in the same frame still reads as Began, with its
        // position and delta updated.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    } else {
        t->phase = e.phase;
    }
    return true;
}

// Once one event of a finger waits, its later ones must wait too, or a move could be applied
// before the touch it belongs to.
bool Deferred(int fingerId) {
    for (const Event& e : S().deferred)
        if (e.type == EventType::Touch && e.code == fingerId) return true;
    return false;
}

// Ended and canceled touches have been visible for one frame and go now. The rest fall back to
// Stationary with no delta until a new event says otherwise.
void AgeTouches() {
    State& s = S();
    auto& v = s.touches;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
            v.end());
    for (Touch& t : v) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
}

void Push(Event e) { S().pending.push_back(std::move(e)); }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range throws. The reference should not be kept past the next BeginFrame, which
// may remove or shift touches.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
Vector2 Input::mousePosition() { return S().mouse; }
bool Input::GetKey(KeyCode key) { return S().held[K(key)]; }
bool Input::GetKeyDown(KeyCode key) { return S().pressed[K(key)]; }
bool Input::GetKeyUp(KeyCode key) { return S().released[K(key)]; }
const std::string& Input::inputString() { return S().text; }
const std::string& Input::compositionString() { return S().composition; }
bool Input::GetGesture(Gesture g) { return S().gestureSeen[static_cast<size_t>(g)]; }
int Input::gestureCount() { return static_cast<int>(S().gestures.size()); }
Gesture Input::GetGestureAt(int index) { return S().gestures.at(static_cast<size_t>(index)); }

bool Input::applicationFocus() { return S().focus; }

void Input::SetApplicationFocus(bool focused) {
    State& s = S();
    // Listeners hear only real changes, in the order they were added, and focus is already updated
    // when they run.
    if (s.focus == focused) return;
    s.focus = focused;
    for (size_t i = 0; i < s.focusListeners.size(); ++i) s.focusListeners[i].second(focused);
}

int Input::AddFocusListener(std::function<void(bool)> listener) {
    State& s = S();
    s.focusListeners.emplace_back(s.nextListener, std::move(listener));
    return s.nextListener++;
}

void Input::RemoveFocusListener(int id) {
    auto& v = S().focusListeners;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& l) { return l.first == id; }), v.end());
}

void Input::InjectTouch(int fingerId, TouchPhase phase, float x, float y) {
    Push({EventType::Touch, fingerId, phase, x, y, false, {}});
}

void Input::InjectKey(KeyCode key, bool down) {
    // Neither value is a real key, and Count would index past the end of the key arrays.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Push({EventType::Key, static_cast<int>(key), TouchPhase::Began, 0, 0, down, {}});
}

void Input::InjectGesture(Gesture gesture) {
    if (gesture == Gesture::Count) return;
    Push({EventType::Gesture, static_cast<int>(gesture), TouchPhase::Began, 0, 0, true, {}});
}

void Input::InjectPadButton(PadButton button, bool down) {
    // These two act as keys, so both the press and the release are passed on. The remaining
    // buttons map to gestures, which have no release and fire on the press alone.
    switch (button) {
        case PadButton::B: return InjectKey(KeyCode::Escape, down);
        case PadButton::Start: return InjectKey(KeyCode::Return, down);
        default: break;
    }
    if (!down) return;
    switch (button) {
        case PadButton::A: return InjectGesture(Gesture::DoubleTap);
        case PadButton::DpadLeft: return InjectGesture(Gesture::SwipeLeft);
        case PadButton::DpadRight: return InjectGesture(Gesture::SwipeRight);
        case PadButton::DpadUp: return InjectGesture(Gesture::SwipeUp);
        case PadButton::DpadDown: return InjectGesture(Gesture::SwipeDown);
        default: return;
    }
}

void Input::InjectPadAxis(PadAxis axis, float value) {
    // Clamped to the range -1 to 1 before it is compared with the swipe and rest limits.
    Push({EventType::Axis, static_cast<int>(axis), TouchPhase::Began, std::clamp(value, -1.0f, 1.0f), 0, false, {}});
}

void Input::InjectText(std::string_view utf8) {
    Push({EventType::Text, 0, TouchPhase::Began, 0, 0, false, std::string(utf8)});
}

void Input::InjectComposition(std::string_view utf8) {
    Push({EventType::Composition, 0, TouchPhase::Began, 0, 0, false, std::string(utf8)});
}

void Input::BeginFrame() {
    State& s = S();
    s.pressed.fill(false);
    s.released.fill(false);
    s.gestureSeen.fill(false);
    s.gestures.clear();
    s.text.clear();
    // Must run before the queue is applied, or touches that change in this frame would be aged at
    // once and their phases never seen.
    AgeTouches();
    s.deferred.clear();
    for (Event& e : s.pending) {
        switch (e.type) {
            case EventType::Touch:
                // Deferred is asked first so that a finger's events keep their order.
                if (Deferred(e.code) || !ApplyTouch(e)) s.deferred.push_back(std::move(e));
                break;
            case EventType::Key: ApplyKey(static_cast<KeyCode>(e.code), e.down); break;
            case EventType::Gesture: AddGesture(static_cast<Gesture>(e.code)); break;
            case EventType::Axis: ApplyAxis(static_cast<PadAxis>(e.code), e.x); break;
            case EventType::Text:
                s.text += e.text;
                s.composition.clear();  // committed text replaces what was being composed
                break;
            case EventType::Composition: s.composition = e.text; break;
        }
    }
    // Held-back events now stand ahead of anything injected before the next BeginFrame. The swap
    // also leaves the already applied events in deferred, where they are cleared.
    s.pending.swap(s.deferred);
    s.deferred.clear();
}

// Returns to the start state and drops the focus listeners without calling them. nextListener
// keeps counting, so an id handed out before the reset can't remove a listener added after it.
void Input::Reset() {
    State& s = S();
    s.pending.clear();
    s.deferred.clear();
    s.touches.clear();
    s.held.fill(false);
    s.pressed.fill(false);
    s.released.fill(false);
    s.gestureSeen.fill(false);
    s.gestures.clear();
    s.text.clear();
    s.composition.clear();
    s.stick = Vector2(0.0f);
    s.stickLatched = false;
    s.mouse = Vector2(0.0f);
    s.focus = true;
    s.focusListeners.clear();
}

}  // namespace kv
