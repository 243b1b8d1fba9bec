#pragma once
#include <array>
#include <vector>

#include <nlohmann/json.hpp>  // the crash log is kept as a value

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "run/TrackTuning.h"

namespace kv {

class Collider;

// A player made of scene queries: each frame of a run it looks down the three lanes with ray
// casts on the barrier and terrain layers and sphere overlaps for pickups, and swipes through
// Input like a finger would: away from what cannot be passed, over what is low, under what hangs
// high, and towards coins when the way there is clear. It sees only what the queries show plus
// the hero's position; the run's state is read for the report alone.
class Autopilot final : public EngineSystem {
public:
    Autopilot();

    // Tuning, in world units and seconds.
    float laneWidth = TrackTuning::kLaneWidth;
    float lookAhead = 60.0f;
    float jumpLead = 0.32f;        // seconds before a low barrier to leave the ground
    float rollLead = 0.3f;         // seconds before an overhead barrier to roll
    float dodgeHorizon = 1.3f;     // seconds ahead a blocked lane is left
    float changeClearance = 0.8f;  // seconds a lane must be free to move into it
    float swipeCooldown = 0.18f;
    float guideCooldown = 1.0f;  // between tutorial steps, time for each move to finish
    // Only steers the runs; menus and dialogs are left to the script (an online race is started there).
    bool steerOnly = false;

    void BeginFrame() override;
    // Seconds survived until the first crash, crashes, coins and score.
    nlohmann::json DumpBot() const;

private:
    enum class Kind { clear, low, overhead, wall, ramp };
    struct Lane {
        Kind kind = Kind::clear;
        float distance = 0.0f;    // to the front of the nearest barrier
        float pickup = 0.0f;      // to the nearest pickup, 0 when none is seen
        Ref<Collider> nearest;    // the barrier measured last frame, for its closing speed
        float lastDistance = 0.0f;
        float speed = 0.0f;       // its closing speed, 0 until measured
        bool tall = false;        // its front is too high to jump
    };

    void TrackRun(float dt);
    void RecordCrash();
    void StartRunWhenIdle();
    bool DeclineDialog();
    void FollowGuide();
    void Play(float dt);
    void Survey(const Vector3& feet, float dt);
    void SurveyLane(int lane, const Vector3& feet, float dt);
    Collider* CastAhead(float x, const Vector3& feet, float* distance) const;
    void Classify(Lane& l, const float* distance, float nearest) const;
    static bool Sloped(const float* distance);
    void MeasureSpeed(Lane& l, Collider* front, float nearest, float dt);
    void SurveyPickups(int lane, const Vector3& feet);
    float ClosingSpeed(const Lane& lane) const;
    float TimeTo(const Lane& lane) const;
    bool Grounded(const Vector3& feet) const;
    bool LeapFromEdge(const Vector3& feet);
    bool SafeToEnter(int lane) const;
    bool BlockedAlongside(int lane) const;
    float Stay(const Lane& lane) const;
    int BestEscape(int from) const;
    bool Decide(int lane, bool grounded);
    bool SeekPickup(int lane);
    void Swipe(Gesture gesture);

    std::array<Lane, 3> lanes_{};
    mutable std::vector<Collider*> overlaps_;  // scratch for the overlap queries
    float trackSpeed_ = 12.0f;  // closing speed of the track, measured as barriers come nearer
    float slowest_ = 0.0f;      // the slowest closing speed measured this frame
    float cooldown_ = 0.0f;
    float groundY_ = 0.0f;      // feet height when last on the ground
    bool wasOver_ = false;
    bool crashed_ = false;
    float survived_ = 0.0f;
    int crashes_ = 0;
    double nextMenuTap_ = 1.0;
    int coins_ = 0;
    float score_ = 0.0f;
    // What stood around the hero at each of the first crashes, and what the bot made of its lanes.
    nlohmann::json crashLog_ = nlohmann::json::array();
};

}  // namespace kv
