/*
 * Evaluates easing curves, resolves states by name and builds the ready-made controller for a
 * dialog's pop. States and transitions refer to each other by name only, so a misspelt one shows
 * up when Validate looks it up through Find. Validate stops at the first broken reference, and
 * DialogPop returns its controller without calling it.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

namespace kv {

float ApplyEase(Ease ease, float t) {
    // Times before 0 or past 1 hold the curve's end values, so a step that runs past a state's end
    // cannot extrapolate.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        // Dips below 0 before rising: t = 0.5 gives 0.25 * (1.351 - 1.702), about -0.088.
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            // InBack mirrored, with u running from -1 to 0: t = 0.5 gives about 1.088, the
            // overshoot past the end value.
            return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
        }
    }
    return t;
}

const AnimatorState* AnimatorController::Find(std::string_view name) const {
    // The first state of that name wins; the pointer refers into `states` and dangles once that
    // vector reallocates.
    auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
    return it == states.end() ? nullptr : &*it;
}

std::string AnimatorController::Validate() const {
    if (!Find(defaultState)) return "animator default state \"" + defaultState + "\" does not exist";
    for (const AnimatorTransition& t : transitions) {
        // An empty `from` means any state, so it is not looked up.
        if (!t.from.empty() && !Find(t.from)) return "animator transition on \"" + t.trigger + "\" starts at unknown state \"" + t.from + "\"";
        if (!Find(t.to)) return "animator transition on \"" + t.trigger + "\" leads to unknown state \"" + t.to + "\"";
    }
    for (const AnimatorState& s : states)
        if (!s.next.empty() && !Find(s.next)) return "animator state \"" + s.name + "\" is followed by unknown state \"" + s.next + "\"";
    return "";
}

std::shared_ptr<const AnimatorController> AnimatorController::DialogPop(std::vector<AnimatorEvent> openEvents,
                                                                        std::vector<AnimatorEvent> closeEvents) {
    using P = AnimatorTrack::Property;
    // Only x and y shrink; z and w stay at 1.
    const Vector4 full(1.0f), small(0.72f, 0.72f, 1.0f, 1.0f), shrunk(0.86f, 0.86f, 1.0f, 1.0f);
    const Vector4 opaque(1.0f), clear(0.0f);
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    // Idle and Opened have equal ends on every track, so they hold one pose whatever the progress.
    c->states = {
        {"Idle", 0.0f, {{P::Scale, full, full, Ease::Linear}, {P::Alpha, opaque, opaque, Ease::Linear}}, {}, "", false},
        {"Open", 0.28f, {{P::Scale, small, full, Ease::OutBack}, {P::Alpha, clear, opaque, Ease::OutQuad}}, std::move(openEvents), "Opened", false},
        {"Opened", 0.0f, {{P::Scale, full, full, Ease::Linear}, {P::Alpha, opaque, opaque, Ease::Linear}}, {}, "", false},
        {"Close", 0.18f, {{P::Scale, full, shrunk, Ease::InQuad}, {P::Alpha, opaque, clear, Ease::InQuad}}, std::move(closeEvents), "", true},
    };
    c->transitions = {{"", "TriOpen", "Open"}, {"", "TriClose", "Close"}, {"", "TriReset", "Idle"}};
    return c;
}

}  // namespace kv
