#pragma once
#include <deque>
#include <memory>
#include <string>

#include "platform/anim/AnimationState.h"
#include "platform/core/Component.h"

namespace kv {

// Plays named clips on its object's tree. Play replaces what plays; CrossFade blends into a clip
// over some seconds. Each clip has its own state (speed, time, wrap mode), which may be set before
// or after it starts. Stepped by the AnimationSystem with scaled time.
class Animation final : public Component {
    KV_COMPONENT(Animation)
public:
    // The clip is shared, never copied; `name` defaults to the clip's own.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = {});
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // Null for a name this animation does not hold.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }

    // The clip Play() and the automatic start play.
    const std::string& defaultClip() const { return defaultClip_; }
    void SetDefaultClip(const std::string& name) { defaultClip_ = name; }
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    bool Play();
    // Stops every other clip (rewinding it) and plays this one from its state's time; false for an
    // unknown name.
    bool Play(const std::string& name);
    void CrossFade(const std::string& name, float fadeSeconds = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;

    // Moves every playing clip on by `dt` seconds and poses the tree.
    void Step(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationState* Find(const std::string& name);
    const AnimationState* Find(const std::string& name) const;
    static void Halt(AnimationState* s);
    void Settle(AnimationState* s, float dt);

    std::deque<AnimationState> states_;  // stable addresses for GetState
    std::string defaultClip_;
    bool playAutomatically_ = true;
};

}  // namespace kv
