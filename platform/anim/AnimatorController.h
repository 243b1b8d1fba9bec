#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace kv {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InBack, OutBack };
// Eased progress for t in [0, 1]; every curve starts at 0 and ends at 1 (the back curves
// overshoot between).
float ApplyEase(Ease ease, float t);

// One animated value of a state, from its value at the state's start to its value at the end.
struct AnimatorTrack {
    enum class Property { Scale, Position, Alpha, Color };
    Property property = Property::Scale;
    Vector4 from{1.0f};
    Vector4 to{1.0f};
    Ease ease = Ease::Linear;
};

// A message sent to the animated object when a state's time passes `at` (0 start, 1 end).
struct AnimatorEvent {
    float at = 1.0f;
    std::string message;
};

struct AnimatorState {
    std::string name;
    float duration = 0.0f;  // seconds
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;
    std::string next;         // entered when the state ends; empty stays
    bool hideAtEnd = false;   // the object is deactivated when the state ends
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string trigger;
    std::string to;
};

// The states and transitions of an animator, shared by every animator that uses them.
class AnimatorController {
public:
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* Find(std::string_view name) const;
    // "" when the default state and every transition's states exist, else an error naming them.
    std::string Validate() const;

    // A dialog's pop: "Idle" (as authored), "Open" on "TriOpen" (grows from small with a little
    // overshoot while fading in) then "Opened", "Close" on "TriClose" (shrinks and fades, then
    // hides the panel), back to "Idle" on "TriReset". Events run at the start of the opening
    // and at the end of the closing.
    static std::shared_ptr<const AnimatorController> DialogPop(std::vector<AnimatorEvent> openEvents = {},
                                                               std::vector<AnimatorEvent> closeEvents = {});
};

}  // namespace kv
