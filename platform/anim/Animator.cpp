/*
 * Runs a controller's states, each a set of eased tracks with timed events. A step takes at most
 * one transition, moves the time on, writes the tracks, fires the events just passed and ends the
 * state when its normalized time reaches 1. Tracks beyond the transform go through the
 * AnimatedProperties table, whose entries may be null. The current state is kept by name and
 * looked up in the controller.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace kv {

AnimatedProperties& AnimatedProperties::Table() {
    // Built on the first call, so it can be filled in during static initialization in any order.
    static AnimatedProperties table;
    return table;
}

void Animator::OnEnable() {
    // Enabling starts over: earlier triggers are dropped and the default state is entered, not the
    // one that was current before.
    triggers_.clear();
    state_.clear();
    if (controller)
        if (const AnimatorState* s = controller->Find(controller->defaultState)) Enter(*s);
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Add(this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = AnimatorSystem::Current()) system->Remove(this);
}

void Animator::OnDestroy() { OnDisable(); }

const AnimatorState* Animator::Current() const { return controller ? controller->Find(state_) : nullptr; }

float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s) return 0.0f;
    // A state without duration is at its end at once, so its first step writes the final values.
    return s->duration > 0.0f ? std::min(1.0f, time_ / s->duration) : 1.0f;
}

bool Animator::Play(const std::string& state) {
    const AnimatorState* s = controller ? controller->Find(state) : nullptr;
    if (!s) {
        Debug::Log("Animator on " + gameObject()->name() + " has no state \"" + state + "\"");
        return false;
    }
    Enter(*s);
    return true;
}

void Animator::Enter(const AnimatorState& state) {
    state_ = state.name;
    time_ = 0.0f;
    lastNormalized_ = -1.0f;
    ended_ = false;
    const AnimatedProperties& ui = AnimatedProperties::Table();
    // Done on entry, as setAlpha has nothing to write to on an object without an alpha.
    for (const AnimatorTrack& track : state.tracks)
        if (track.property == AnimatorTrack::Property::Alpha && ui.ensureAlpha) ui.ensureAlpha(gameObject());
}

bool Animator::TakeTransition() {
    // A trigger that no transition uses now stays set and may be taken from a later state.
    if (triggers_.empty() || !controller) return false;
    for (const AnimatorTransition& t : controller->transitions) {
        // List order is priority: the first match wins. An empty from matches whatever state is
        // current.
        if ((!t.from.empty() && t.from != state_) || !triggers_.count(t.trigger)) continue;
        const AnimatorState* target = controller->Find(t.to);
        if (!target) continue;
        triggers_.erase(t.trigger);
        Enter(*target);
        return true;
    }
    return false;
}

void Animator::Step(float scaledDelta, float unscaledDelta) {
    if (!isActiveAndEnabled()) return;
    // Comes before the time moves, so the new state already receives this frame's delta: at 0.1 s
    // of a 0.5 s state it starts at 0.2.
    TakeTransition();
    const AnimatorState* state = Current();
    if (!state) return;
    time_ += (updateMode == UpdateMode::UnscaledTime ? unscaledDelta : scaledDelta) * speed;
    const float normalized = normalizedTime();
    Apply(*state, normalized);
    const float before = lastNormalized_;
    lastNormalized_ = normalized;
    // An event's receiver may destroy this animator, disable it or play another state. The
    // reference is tested before members are read again, and the old state is not finished once
    // another has been entered.
    const Ref<Animator> self(this);
    if (!FireEvents(*state, before, normalized) || !self || !isActiveAndEnabled() || state_ != state->name) return;
    if (normalized >= 1.0f && !ended_) Finish(*state);
}

void Animator::Apply(const AnimatorState& state, float normalized) {
    const AnimatedProperties& ui = AnimatedProperties::Table();
    for (const AnimatorTrack& track : state.tracks) {
        const Vector4 v = glm::mix(track.from, track.to, ApplyEase(track.ease, normalized));
        switch (track.property) {
            case AnimatorTrack::Property::Scale:
                transform()->SetLocalScale(Vector3(v));
                break;
            case AnimatorTrack::Property::Position:
                // False means the object has no anchored position, so the local position is
                // written instead.
                if (!ui.setAnchoredPosition || !ui.setAnchoredPosition(gameObject(), Vector2(v)))
                    transform()->SetLocalPosition(Vector3(v));
                break;
            case AnimatorTrack::Property::Alpha:
                if (ui.setAlpha) ui.setAlpha(gameObject(), v.x);
                break;
            case AnimatorTrack::Property::Color:
                if (ui.setColor) ui.setColor(gameObject(), v);
                break;
        }
    }
}

bool Animator::FireEvents(const AnimatorState& state, float before, float after) {
    const Ref<GameObject> owner(gameObject());
    for (const AnimatorEvent& e : state.events) {
        // The lower bound is excluded and the upper included: a step from 0.2 to 0.6 fires events
        // at 0.3 and 0.6 but not at 0.2. Once the state rests at 1, both bounds are equal and
        // nothing fires again.
        if (!(e.at > before && e.at <= after)) continue;  // a state's first step starts below 0
        owner->SendMessage(e.message);
        // The receiver may have destroyed or hidden the object, and the remaining events are then
        // dropped.
        if (!owner || !owner->activeInHierarchy()) return false;
    }
    return true;
}

void Animator::Finish(const AnimatorState& state) {
    // Set before Play, because Enter clears it for the next state; set afterwards, it would mark
    // that new state as ended. A state whose next is itself repeats this way.
    ended_ = true;
    // Hiding takes precedence over next, which is then not played.
    if (state.hideAtEnd) {
        gameObject()->SetActive(false);
        return;
    }
    if (!state.next.empty()) Play(state.next);
}

const MethodTable* Animator::Methods() const {
    static const MethodTable t = MethodTable::Of<Animator>()
                                     .Add("SetTrigger", &Animator::SetTrigger)
                                     .Add("ResetTrigger", &Animator::ResetTrigger)
                                     .Add("Play", &Animator::PlayState);
    return &t;
}

}  // namespace kv
