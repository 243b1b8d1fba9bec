#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace kv {

class Transform;

// What a clip does when its time runs past the end (or before the start when played backwards).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
// Linear keys move at a constant rate between keys; smooth keys follow a curve through the
// neighbouring keys, so motion does not jerk at each key.
enum class KeyInterpolation { Linear, Smooth };

struct Vector3Key {
    float time;
    Vector3 value;
};
struct RotationKey {
    float time;
    Quaternion value;
};

// The keys of one descendant, found by its path of names below the animated object ("" is the
// object itself). Only the properties that have keys are written.
struct AnimationTrack {
    std::string path;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<Vector3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vector3Key> scale;
};

// A named clip of keyframed local transforms. Content builds clips in code with the chained key
// calls, or loads them from data files (AnimationClipLoader). Keys may be added in any order.
class AnimationClip {
public:
    explicit AnimationClip(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The last key's time unless set.
    float length() const { return length_ >= 0.0f ? length_ : lastKeyTime_; }
    AnimationClip& SetLength(float seconds);
    WrapMode wrapMode() const { return wrapMode_; }
    AnimationClip& SetWrapMode(WrapMode mode);

    AnimationClip& Position(const std::string& path, float time, const Vector3& value);
    AnimationClip& Rotation(const std::string& path, float time, const Quaternion& value);
    AnimationClip& EulerAngles(const std::string& path, float time, const Vector3& degrees);
    AnimationClip& Scale(const std::string& path, float time, const Vector3& value);
    AnimationClip& Interpolation(const std::string& path, KeyInterpolation mode);

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // The pose of a track at `time`, clamped to its keys.
    static Vector3 SampleVector(const std::vector<Vector3Key>& keys, float time, KeyInterpolation mode);
    static Quaternion SampleRotation(const std::vector<RotationKey>& keys, float time, KeyInterpolation mode);

private:
    AnimationTrack& Track(const std::string& path);
    void NoteKeyTime(float time);

    std::string name_;
    std::vector<AnimationTrack> tracks_;
    float length_ = -1.0f;
    float lastKeyTime_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace kv
