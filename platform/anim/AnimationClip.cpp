/*
 * Builds keyframed tracks and samples them. Each key call finds or creates the track for its path,
 * inserts the key in time order and raises lastKeyTime_, which serves as the clip's length until
 * one is set. The samplers depend on that order for their binary search; outside the keys they
 * hold the first or last value.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace kv {
namespace {
template <class Key>
void InsertSorted(std::vector<Key>* keys, const Key& key) {
    // A key goes behind others of the same time, so two keys at one time make a jump: the motion
    // arrives at the one added first and leaves from the one added last.
    const auto at = std::upper_bound(keys->begin(), keys->end(), key.time,
                                     [](float t, const Key& k) { return t < k.time; });
    keys->insert(at, key);
}

// Index of the key at or before `time`, with keys.size() >= 2 and time inside the keys.
template <class Key>
size_t SegmentAt(const std::vector<Key>& keys, float time) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& k) { return t < k.time; });
    // For keys at 0, 1 and 2 and a time of 1.5 the search stops at index 2, giving segment 1. The
    // cap keeps index + 1 inside the keys.
    return std::min(static_cast<size_t>(after - keys.begin()), keys.size() - 1) - 1;
}

// Tangent at key i from its neighbours (one-sided at the ends), per second.
Vector3 Tangent(const std::vector<Vector3Key>& keys, size_t i) {
    // Keys at 0, 1 and 3 s with values 0, 1 and 6 give the middle key a slope of (6 - 0) / 3 = 2.
    // Neighbours at the same time give a zero tangent instead of a division by zero.
    const size_t lo = i > 0 ? i - 1 : i;
    const size_t hi = i + 1 < keys.size() ? i + 1 : i;
    const float span = keys[hi].time - keys[lo].time;
    return span > 0.0f ? (keys[hi].value - keys[lo].value) / span : Vector3(0.0f);
}
}  // namespace

AnimationClip& AnimationClip::SetLength(float seconds) {
    // A negative length_ means unset, so a negative argument becomes 0 and cannot bring back the
    // last key's time.
    length_ = std::max(seconds, 0.0f);
    return *this;
}

AnimationClip& AnimationClip::SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    return *this;
}

// The reference holds only until another path is added, as tracks_ may then reallocate.
AnimationTrack& AnimationClip::Track(const std::string& path) {
    for (AnimationTrack& t : tracks_)
        if (t.path == path) return t;
    tracks_.emplace_back();
    tracks_.back().path = path;
    return tracks_.back();
}

void AnimationClip::NoteKeyTime(float time) { lastKeyTime_ = std::max(lastKeyTime_, time); }

AnimationClip& AnimationClip::Position(const std::string& path, float time, const Vector3& value) {
    InsertSorted(&Track(path).position, Vector3Key{time, value});
    NoteKeyTime(time);
    return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, const Quaternion& value) {
    // Slerp needs unit quaternions, so they are normalized once here and not at each sample.
    InsertSorted(&Track(path).rotation, RotationKey{time, glm::normalize(value)});
    NoteKeyTime(time);
    return *this;
}

AnimationClip& AnimationClip::EulerAngles(const std::string& path, float time, const Vector3& degrees) {
    // The angles are not blended themselves. Slerp takes the shorter way round, so a turn from 0
    // to 270 degrees about one axis plays as 90 degrees backwards unless keys are put between.
    return Rotation(path, time, EulerToQuaternion(degrees));
}

AnimationClip& AnimationClip::Scale(const std::string& path, float time, const Vector3& value) {
    InsertSorted(&Track(path).scale, Vector3Key{time, value});
    NoteKeyTime(time);
    return *this;
}

AnimationClip& AnimationClip::Interpolation(const std::string& path, KeyInterpolation mode) {
    Track(path).interpolation = mode;
    return *this;
}

Vector3 AnimationClip::SampleVector(const std::vector<Vector3Key>& keys, float time, KeyInterpolation mode) {
    if (keys.empty()) return Vector3(0.0f);
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = SegmentAt(keys, time);
    const Vector3Key& a = keys[i];
    const Vector3Key& b = keys[i + 1];
    const float span = b.time - a.time;
    const float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (mode == KeyInterpolation::Linear) return glm::mix(a.value, b.value, u);
    // Cubic Hermite through the keys, tangents from the neighbours.
    const float u2 = u * u, u3 = u2 * u;
    // Tangents are per second while u runs from 0 to 1, hence the factor span. At u = 0.5 the four
    // weights are 0.5, 0.125, 0.5 and -0.125; at 0 and 1 only the key's own value remains.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * Tangent(keys, i) +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * Tangent(keys, i + 1);
}

Quaternion AnimationClip::SampleRotation(const std::vector<RotationKey>& keys, float time, KeyInterpolation mode) {
    if (keys.empty()) return Quaternion(1, 0, 0, 0);
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = SegmentAt(keys, time);
    const float span = keys[i + 1].time - keys[i].time;
    float u = span > 0.0f ? (time - keys[i].time) / span : 1.0f;
    // Rotations use no neighbour tangents; they ease out of one key and into the next. A u of 0.25
    // becomes about 0.156, while 0, 0.5 and 1 stay put.
    if (mode == KeyInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return glm::slerp(keys[i].value, keys[i + 1].value, u);
}

}  // namespace kv
