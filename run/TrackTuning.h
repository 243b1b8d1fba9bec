#pragma once

// The track's geometry and the hero's tuning: one place for figures that the hero, the pickups,
// the track builder and the autopilot must agree on. World units, seconds and degrees.
namespace kv::TrackTuning {

// Lanes sit at x = lane * kLaneWidth for lane -1, 0 and 1.
inline constexpr float kLaneWidth = 5.0f;
inline constexpr int kLeftLane = -1;
inline constexpr int kRightLane = 1;

// Past these the hero has left the track and the run is over.
inline constexpr float kLeaveTrackX = 2.0f * kLaneWidth;
inline constexpr float kLeaveTrackDepth = -50.0f;
// Below this on the bonus road the hero has fallen off it.
inline constexpr float kBonusFallDepth = -5.0f;

// Downward push, in units a second before the game's speed, that keeps the hero on the ground
// after a jump, a lane change or a landing; the roll presses harder.
inline constexpr float kAirborneForce = 7.0f;
inline constexpr float kRollSlamForce = 20.0f;
// Ground closer than this under the hero's ray point counts as near: no fall starts.
inline constexpr float kNearGroundHeight = 5.5f;
// How fast the camera pitches down to level while a flight climbs, degrees a second.
inline constexpr float kFlightPitchRate = 70.0f;

// A queued swipe (`addMoreMove`): 0 is none.
inline constexpr int kSwipeNone = 0, kSwipeLeft = 1, kSwipeRight = 2, kSwipeUp = 3, kSwipeDown = 4;

// Jumps: clear space above the sneakers' height, and the divisor that slows the rise.
inline constexpr float kCeilingMargin = 3.6f;
inline constexpr float kRiseDivisorStep = 0.01f;
inline constexpr float kRiseDivisorMax = 1.5f;

}  // namespace kv::TrackTuning
