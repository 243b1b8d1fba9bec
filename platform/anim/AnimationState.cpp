/*
 * Keeps one clip's playback time and writes its pose to the transforms. The time is stored
 * unwrapped: Advance only adds to it, and SampleTime folds it into the clip by the wrap mode when
 * Apply needs a pose. Animation calls Advance before Apply, so a step shows the time just reached.
 * The clip must not be null, as it is read without a check.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace kv {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::normalizedTime() const {
    const float len = length();
    // Not wrapped either: a looping clip halfway through its third pass gives 2.5.
    return len > 0.0f ? time_ / len : 0.0f;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    return clip_->wrapMode() == WrapMode::Default ? WrapMode::Once : clip_->wrapMode();
}

bool AnimationState::Advance(float dt) {
    time_ += dt * speed_;
    const WrapMode mode = EffectiveWrapMode();
    // ClampForever counts as still running, so the state stays enabled and keeps holding its end
    // pose.
    if (mode != WrapMode::Once) return true;
    // Backwards play runs out at 0, so the time must be set towards the end first; from 0 it would
    // be over on its first step.
    const bool ranOut = speed_ >= 0.0f ? time_ >= length() : time_ <= 0.0f;
    return !ranOut;
}

float AnimationState::SampleTime() const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    switch (EffectiveWrapMode()) {
        case WrapMode::Loop: {
            const float t = std::fmod(time_, len);
            // fmod keeps the sign: with a length of 2, a time of -0.5 stays -0.5 and becomes 1.5.
            return t < 0.0f ? t + len : t;
        }
        case WrapMode::PingPong: {
            // One period is there and back. With a length of 2, a time of 3 gives 4 - 3 = 1 on the
            // way back.
            float t = std::fmod(std::abs(time_), 2.0f * len);
            return t > len ? 2.0f * len - t : t;
        }
        default:
            return std::clamp(time_, 0.0f, len);
    }
}

void AnimationState::Apply(Transform* root, float blend) {
    const auto& tracks = clip_->tracks();
    if (!bound_) {
        targets_.clear();
        for (const AnimationTrack& track : tracks) {
            Transform* t = track.path.empty() ? root : root->Find(track.path);
            if (!t && track.path.find('/') == std::string::npos) t = root->FindDeep(track.path);
            // A path that is not found still gets its entry, so targets_ and tracks keep the same
            // indexes.
            targets_.emplace_back(t);
        }
        bound_ = true;
    }
    const float at = SampleTime();
    for (size_t i = 0; i < tracks.size(); ++i) {
        Transform* t = targets_[i].get();
        if (!t) continue;
        const AnimationTrack& track = tracks[i];
        if (!track.position.empty()) {
            const Vector3 p = AnimationClip::SampleVector(track.position, at, track.interpolation);
            // Below 1 the mix starts from what the transform holds now, which includes poses other
            // states wrote earlier in the same step.
            t->SetLocalPosition(blend >= 1.0f ? p : glm::mix(t->localPosition(), p, blend));
        }
        if (!track.rotation.empty()) {
            const Quaternion q = AnimationClip::SampleRotation(track.rotation, at, track.interpolation);
            t->SetLocalRotation(blend >= 1.0f ? q : glm::slerp(t->localRotation(), q, blend));
        }
        if (!track.scale.empty()) {
            const Vector3 s = AnimationClip::SampleVector(track.scale, at, track.interpolation);
            t->SetLocalScale(blend >= 1.0f ? s : glm::mix(t->localScale(), s, blend));
        }
    }
}

}  // namespace kv
