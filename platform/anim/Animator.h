#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/core/Component.h"

namespace kv {

class AnimatorController;
struct AnimatorState;

// A state machine that animates its object (scale, UI position, alpha, colour). Triggers stay
// set until a transition uses them; enabling the object starts over in the default state.
class Animator final : public Component {
    KV_COMPONENT(Animator)
public:
    enum class UpdateMode { Normal, UnscaledTime };  // unscaled: animates while the game is paused

    std::shared_ptr<const AnimatorController> controller;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1.0f;

    void SetTrigger(const std::string& trigger) { triggers_.insert(trigger); }
    void ResetTrigger(const std::string& trigger) { triggers_.erase(trigger); }
    bool IsTriggerSet(const std::string& trigger) const { return triggers_.count(trigger) > 0; }
    // The state playing now ("" without a controller).
    const std::string& currentStateName() const { return state_; }
    bool IsInState(const std::string& name) const { return state_ == name; }
    // Time in the current state over its duration, 1 once it ended.
    float normalizedTime() const;
    // Jumps to a state now; false (and a log line) when the controller has no such state.
    bool Play(const std::string& state);

    void PlayState(const std::string& state) { Play(state); }

    // Triggers and states by name, for code that reaches panels it does not link against.
    const MethodTable* Methods() const override;

    // One step: transitions on set triggers, then the current state's tracks and events.
    void Step(float scaledDelta, float unscaledDelta);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const AnimatorState* Current() const;
    void Enter(const AnimatorState& state);
    bool TakeTransition();
    void Apply(const AnimatorState& state, float normalized);
    // Runs the events between two normalised times; false when the object went away.
    bool FireEvents(const AnimatorState& state, float before, float after);
    void Finish(const AnimatorState& state);

    std::set<std::string> triggers_;
    std::string state_;
    float time_ = 0.0f;
    float lastNormalized_ = -1.0f;
    bool ended_ = false;
};

}  // namespace kv
