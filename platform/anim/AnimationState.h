#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Ref.h"

namespace kv {

class Transform;

// The playback of one clip on one Animation: its speed, time and wrap mode can be set before or
// after it starts. Time runs in scaled seconds times speed.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time_ = t * length(); }
    // Default takes the clip's own mode, which itself defaults to once.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
    WrapMode EffectiveWrapMode() const;

    bool enabled() const { return enabled_; }
    float weight() const { return weight_; }

private:
    friend class Animation;
    // Moves time on; false once a clip that does not repeat has run out (it is then rewound).
    bool Advance(float dt);
    // Writes the pose at the current time, mixed in by `blend` (1 replaces).
    void Apply(Transform* root, float blend);
    float SampleTime() const;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Ref<Transform>> targets_;  // per track, found on first use
    bool bound_ = false;
    float speed_ = 1.0f;
    float time_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    bool enabled_ = false;
    float weight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second while cross-fading; 0 when settled
};

}  // namespace kv
