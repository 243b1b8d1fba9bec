/*
 * Holds named clip states and blends the enabled ones onto the object's transform tree. Play,
 * CrossFade and Stop only change each state's flag, weight, time and fade rate; the posing happens
 * in Step, which the AnimationSystem calls. The component joins that system in OnEnable and leaves
 * it in OnDisable, so while disabled it keeps its states but is not stepped.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

namespace kv {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) return;
    const std::string key = name.empty() ? clip->name() : name;
    // Replacing in place keeps pointers from GetState usable, but the state starts afresh: speed,
    // time and wrap mode return to their defaults and the clip no longer plays.
    if (AnimationState* old = Find(key)) {
        *old = AnimationState(key, std::move(clip));
        return;
    }
    states_.emplace_back(key, std::move(clip));
    if (defaultClip_.empty()) defaultClip_ = key;
}

void Animation::RemoveClip(const std::string& name) {
    // Erasing can move other states in the deque, so a pointer got from GetState earlier must be
    // fetched again.
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [&](const AnimationState& s) { return s.name() == name; }),
                  states_.end());
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }

AnimationState* Animation::Find(const std::string& name) {
    for (AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::Find(const std::string& name) const {
    for (const AnimationState& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

void Animation::Halt(AnimationState* s) {
    s->enabled_ = false;
    s->time_ = 0.0f;
    s->weight_ = 0.0f;
    s->fadeRate_ = 0.0f;
}

bool Animation::Play() { return !defaultClip_.empty() && Play(defaultClip_); }

bool Animation::Play(const std::string& name) {
    AnimationState* target = Find(name);
    if (!target) {
        Debug::Log("The animation state " + name + " could not be played because it couldn't be found!");
        return false;
    }
    for (AnimationState& s : states_)
        if (&s != target) Halt(&s);
    // The time is left alone: a halted state already stands at 0, and a time the caller set
    // beforehand must survive.
    target->enabled_ = true;
    target->weight_ = 1.0f;
    target->fadeRate_ = 0.0f;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeSeconds) {
    AnimationState* target = Find(name);
    // With nothing playing there is no pose to blend from, and a fade of 0 would divide by zero
    // below. An unknown name also goes to Play, which logs it.
    if (!target || fadeSeconds <= 0.0f || !isPlaying()) {
        Play(name);
        return;
    }
    // A fade of 0.5 s gives a rate of 2, so a step of 0.1 s moves the weight by 0.2.
    const float rate = 1.0f / fadeSeconds;
    for (AnimationState& s : states_)
        if (&s != target && s.enabled_) s.fadeRate_ = -rate;
    // A target that is still fading out keeps its weight and climbs from there, which avoids a
    // visible jump.
    if (!target->enabled_) {
        target->enabled_ = true;
        target->weight_ = 0.0f;
    }
    target->fadeRate_ = rate;
}

void Animation::Stop() {
    for (AnimationState& s : states_) Halt(&s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) Halt(s);
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled_; });
}

void Animation::Settle(AnimationState* s, float dt) {
    if (s->fadeRate_ == 0.0f) return;
    s->weight_ = std::clamp(s->weight_ + s->fadeRate_ * dt, 0.0f, 1.0f);
    if (s->weight_ >= 1.0f) s->fadeRate_ = 0.0f;
}

// Clips fading out pose the tree first; the rest mix in over them by their weights.
void Animation::Step(float dt) {
    Transform* root = transform();
    bool first = true;
    for (int pass = 0; pass < 2; ++pass)
        for (AnimationState& s : states_) {
            if (!s.enabled_ || (s.fadeRate_ < 0.0f) != (pass == 0)) continue;
            Settle(&s, dt);
            const bool running = s.Advance(dt);
            // The first state replaces the tree's old pose whatever its weight. With an outgoing
            // weight of 0.7 and an incoming one of 0.3, the outgoing pose is written whole and the
            // incoming one is then mixed in by 0.3.
            s.Apply(root, first ? 1.0f : s.weight_);
            first = false;
            // Halting comes after Apply, so a clip that runs out still shows its end pose before
            // its time is rewound.
            if (!running || s.weight_ <= 0.0f) Halt(&s);
        }
}

void Animation::Start() {
    if (playAutomatically_ && !isPlaying()) Play();
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(this);
}

void Animation::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Remove(this);
}

}  // namespace kv
