#include "app/karvolin/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "run/HeroController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "run/ButtonItemBuy.h"
#include "platform/core/Engine.h"
#include "state/Modules.h"

namespace kv {

namespace {

constexpr unsigned kSolid = Layers::Mask(Layers::Barrier) | Layers::Mask(Layers::Terrain);
// Ahead only barriers count: the ground's next piece, met by the lowest ray when a landing sinks the
// feet, is no obstacle.
constexpr unsigned kBarriers = Layers::Mask(Layers::Barrier);
constexpr unsigned kPickups = ~(kSolid | Layers::Mask(Layers::Hero));
constexpr float kNone = std::numeric_limits<float>::infinity();

// Ray heights above the hero's feet: two under a jumpable barrier's top, two through the body, one
// just above the head (what must be rolled under) and one over it.
constexpr float kHeights[] = {0.3f, 0.8f, 1.5f, 2.0f, 2.6f, 4.2f};
constexpr int kBodyRay = 2;
constexpr int kHeadRay = 3;
constexpr int kOverheadRay = 4;
constexpr size_t kTopRay = 5;
// Hits this far behind the nearest front belong to the same barrier.
constexpr float kBarrierDepth = 1.5f;
constexpr float kRayStart = 0.5f;  // in front of the hero's own volume
// Where along the hero a lane beside it must be free to be entered: behind it, beside it and what the
// move crosses before it settles; the step is finer than the thinnest barrier.
constexpr float kSideFrom = -1.5f;
constexpr float kSideTo = 4.5f;
constexpr float kSideStep = 0.25f;
constexpr float kPickupSteps[] = {6.0f, 14.0f, 22.0f, 30.0f};
constexpr float kPickupRadius = 2.5f;
constexpr float kSettledOffset = 0.4f;  // off a lane centre by more is still changing lane
constexpr float kSpeedSmoothing = 0.1f;
constexpr float kMinSpeed = 4.0f;
constexpr float kPassable = 100.0f;   // seconds added to the rank of a lane no wall closes
constexpr float kEscapeGain = 0.2f;   // seconds a side lane must buy to be worth the move
// A ramp's face recedes at about two units per unit of height; an upright front not at all.
constexpr float kMinRecede = 1.0f;
constexpr float kRaisedFeet = 1.5f;  // standing this high is standing on something
constexpr float kEdgeDrop = 1.5f;    // no support this far under the point ahead is an edge

// The buttons that close a dialog or turn its offer down (the backdrop around Save Me among them),
// then the high-score page's tap to go on and the mystery box page's tap (open, then go on).
constexpr std::string_view kDeclineButtons[] = {"ButtonCloseBox", "ButtonClose", "ButtonCancel", "PanelOutside",
                                                "ButtonTapToContinue", "ButtonTapBox"};

bool Running(StatusGame s) { return s == StatusGame::play; }

}  // namespace

Autopilot::Autopilot() { overlaps_.reserve(32); }

void Autopilot::BeginFrame() {
    const float dt = Time::deltaTime;
    TrackRun(dt);
    if (!steerOnly) StartRunWhenIdle();
    if (dt > 0.0f && Running(Modules::statusGame) && Modules::mainCharacter) Play(dt);
}

// Off the run the bot does what a player does: says no to what a dialog offers, which after a crash
// books the run, goes on past the high score, presses play again and on the menu taps the main page.
void Autopilot::StartRunWhenIdle() {
    const StatusGame s = Modules::statusGame;
    if ((s != StatusGame::menu && s != StatusGame::over) || Time::unscaledTime < nextMenuTap_) return;
    nextMenuTap_ = Time::unscaledTime + 1.0;
    if (DeclineDialog()) return;
    if (Button* play = Button::FindClickable("ButtonPlay")) {
        play->Click();
        return;
    }
    if (s != StatusGame::menu) return;
    const Vector2 middle = Canvas::ReferenceToScreen({240.0f, 400.0f});
    Input::InjectTouch(0, TouchPhase::Began, middle.x, middle.y);
    Input::InjectTouch(0, TouchPhase::Ended, middle.x, middle.y);
}

bool Autopilot::DeclineDialog() {
    for (std::string_view name : kDeclineButtons)
        if (Button* no = Button::FindClickable(name)) {
            no->Click();
            return true;
        }
    return false;
}

// ---- the report ---------------------------------------------------------------------------------

void Autopilot::TrackRun(float dt) {
    const StatusGame s = Modules::statusGame;
    const bool over = s == StatusGame::over;
    if (over && !wasOver_) {
        RecordCrash();
        ++crashes_;
        crashed_ = true;
    }
    wasOver_ = over;
    if (!crashed_ && (s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect))
        survived_ += dt;
    if (s != StatusGame::menu) {
        coins_ = Modules::coinPlayer;
        score_ = Modules::scorePlayer;
    }
}

nlohmann::json Autopilot::DumpBot() const {
    return {{"secondsSurvived", survived_}, {"crashes", crashes_}, {"coins", coins_}, {"score", score_},
            {"crashLog", crashLog_}};
}

// Only on a crash, and only the first few: the solid volumes near the hero, named with their owners.
void Autopilot::RecordCrash() {
    constexpr size_t kKept = 4;
    if (crashLog_.size() >= kKept || !Modules::mainCharacter) return;
    const Transform* hero = Modules::mainCharacter->transform();
    const Vector3 at = hero->position();
    nlohmann::json near = nlohmann::json::array();
    for (Collider* c : Physics::OverlapSphere(at + Vector3(0, 1, 1), 4.0f, kSolid, false)) {
        const Bounds b = c->bounds();
        const Transform* parent = c->transform()->parent();
        near.push_back({{"name", c->gameObject()->name()},
                        {"owner", parent ? parent->gameObject()->name() : ""},
                        {"layer", c->gameObject()->layer()},
                        {"min", {b.min().x, b.min().y, b.min().z}},
                        {"max", {b.max().x, b.max().y, b.max().z}}});
    }
    nlohmann::json seen = nlohmann::json::array();
    static constexpr const char* kKinds[] = {"clear", "low", "overhead", "wall", "ramp"};
    for (const Lane& l : lanes_)
        seen.push_back({{"kind", kKinds[static_cast<int>(l.kind)]}, {"distance", l.distance}, {"speed", l.speed}});
    const auto* controller = Modules::mainCharacter->GetComponent<HeroController>();
    crashLog_.push_back({{"time", survived_},
                         {"hero", {at.x, at.y, at.z}},
                         {"statusHero", controller ? static_cast<int>(controller->statusHero) : -1},
                         {"distanceEnemy", Modules::distanceEnemy},
                         {"speedGame", Modules::speedGame},
                         {"lanes", seen},
                         {"near", near}});
}

// ---- looking ahead ------------------------------------------------------------------------------

void Autopilot::Play(float dt) {
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (Modules::gameGuide == "YES") {
        FollowGuide();
        return;
    }
    const Vector3 feet = Modules::mainCharacter->transform()->position();
    const bool grounded = Grounded(feet);
    if (grounded) groundY_ = feet.y;
    // Up in a jump the rays would pass over what waits where the hero comes down: they look from the
    // height it left, and follow the feet down below it.
    Survey({feet.x, std::min(feet.y, groundY_), feet.z}, dt);
    if (cooldown_ > 0.0f) return;
    const float x = feet.x / laneWidth;
    const int lane = std::clamp(static_cast<int>(std::lround(x)), -1, 1);
    if (std::fabs(feet.x - static_cast<float>(lane) * laneWidth) > kSettledOffset) return;
    // Coins are chased from the ground only.
    if (grounded && LeapFromEdge(feet)) return;
    if (!Decide(lane, grounded) && grounded) SeekPickup(lane);
}

void Autopilot::Survey(const Vector3& feet, float dt) {
    slowest_ = kNone;
    for (int lane = -1; lane <= 1; ++lane) {
        SurveyLane(lane, feet, dt);
        SurveyPickups(lane, feet);
    }
    if (slowest_ < kNone) trackSpeed_ += (slowest_ - trackSpeed_) * kSpeedSmoothing;
}

void Autopilot::SurveyLane(int lane, const Vector3& feet, float dt) {
    Lane& l = lanes_[static_cast<size_t>(lane + 1)];
    float distance[std::size(kHeights)];
    Collider* front = CastAhead(static_cast<float>(lane) * laneWidth, feet, distance);
    if (!front) {
        l.kind = Kind::clear;
        l.nearest = nullptr;
        return;
    }
    const float nearest = *std::min_element(distance, distance + kTopRay);
    Classify(l, distance, nearest);
    MeasureSpeed(l, front, nearest, dt);
}

// Fills the distance each ray travels before it meets something solid; the nearest collider met by
// a ray that could touch the hero. The top ray only tells a tall front: what it alone meets, such as
// the underside of a ramp's high end, passes over the hero and must not hide what stands behind it.
Collider* Autopilot::CastAhead(float x, const Vector3& feet, float* distance) const {
    float nearest = kNone;
    Collider* front = nullptr;
    for (size_t i = 0; i < std::size(kHeights); ++i) {
        RaycastHit hit;
        const Vector3 origin{x, feet.y + kHeights[i], feet.z + kRayStart};
        const bool seen = Physics::Raycast(origin, {0, 0, 1}, &hit, lookAhead, kBarriers, false);
        distance[i] = seen ? hit.distance : kNone;
        if (seen && i < kTopRay && hit.distance < nearest) {
            nearest = hit.distance;
            front = hit.collider;
        }
    }
    return front;
}

void Autopilot::Classify(Lane& l, const float* distance, float nearest) const {
    auto near = [&](size_t i) { return distance[i] <= nearest + kBarrierDepth; };
    const bool low = near(0) || near(1);
    const bool body = near(kBodyRay) || near(kHeadRay);
    // What ends below the overhead ray (a crate of a body's height) is still jumped.
    const bool jumpable = low && !near(kOverheadRay) && !near(kTopRay);
    l.kind = Sloped(distance)                       ? Kind::ramp
             : jumpable                             ? Kind::low
             : !low && (body || near(kOverheadRay)) ? Kind::overhead
             : low                                  ? Kind::wall
                                                    : Kind::clear;
    l.tall = near(kTopRay);
    l.distance = nearest;
}

// A ramp is run up, not jumped: each ray higher up meets its face further on, until the rays pass
// over its high end; a barrier's front is upright, so its rays meet it together.
bool Autopilot::Sloped(const float* distance) {
    if (!std::isfinite(distance[1])) return false;
    for (size_t i = 1; i <= kOverheadRay; ++i) {
        if (!std::isfinite(distance[i])) return true;
        if (distance[i] - distance[i - 1] < kMinRecede * (kHeights[i] - kHeights[i - 1])) return false;
    }
    return true;
}

// Each barrier closes at its own speed (an oncoming train far faster than the track), measured from
// one frame to the next; the track's own speed is the slowest of them.
void Autopilot::MeasureSpeed(Lane& l, Collider* front, float nearest, float dt) {
    if (l.nearest.get() != front) {
        l.speed = 0.0f;
    } else if (l.lastDistance > nearest) {
        // A train's own motion does not advance every frame: rises are taken at once, falls slowly.
        const float measured = (l.lastDistance - nearest) / dt;
        l.speed = std::max(measured, l.speed + (measured - l.speed) * kSpeedSmoothing);
        slowest_ = std::min(slowest_, measured);
    }
    l.nearest = front;
    l.lastDistance = nearest;
}

void Autopilot::SurveyPickups(int lane, const Vector3& feet) {
    Lane& l = lanes_[static_cast<size_t>(lane + 1)];
    l.pickup = 0.0f;
    const float x = static_cast<float>(lane) * laneWidth;
    for (float ahead : kPickupSteps) {
        const int n = Physics::OverlapSphere({x, feet.y + 1.0f, feet.z + ahead}, kPickupRadius, &overlaps_, kPickups, true);
        for (int i = 0; i < n; ++i)
            if (overlaps_[static_cast<size_t>(i)]->isTrigger()) {
                l.pickup = ahead;
                return;
            }
    }
}

// A barrier seen for the first time is taken to close at the track's speed until measured.
float Autopilot::ClosingSpeed(const Lane& lane) const {
    return std::max(kMinSpeed, lane.speed > 0.0f ? lane.speed : trackSpeed_);
}

float Autopilot::TimeTo(const Lane& lane) const {
    return lane.kind == Kind::clear || lane.kind == Kind::ramp ? kNone : lane.distance / ClosingSpeed(lane);
}

// On a train's roof the rays pass over the roof of the next train in the lane, and the gap between
// them is only seen as the feet drop into it, in front of that train's face: a player jumps at the
// roof's end, and so does the bot, when the roof ends within a jump's lead.
bool Autopilot::LeapFromEdge(const Vector3& feet) {
    if (feet.y < kRaisedFeet) return false;
    const float lead = std::max(kMinSpeed, trackSpeed_) * jumpLead;
    const Vector3 ahead{feet.x, feet.y + 0.5f, feet.z + lead};
    if (Physics::Raycast(ahead, {0, -1, 0}, nullptr, kEdgeDrop, kSolid, false)) return false;
    Swipe(Gesture::SwipeUp);
    return true;
}

bool Autopilot::Grounded(const Vector3& feet) const {
    RaycastHit hit;
    return Physics::Raycast(feet + Vector3(0, 0.5f, 0), {0, -1, 0}, &hit, 0.8f, kSolid, false);
}

// ---- choosing -----------------------------------------------------------------------------------

// Nothing may stand beside the hero in the lane, and what comes must leave time to deal with it.
bool Autopilot::SafeToEnter(int lane) const {
    if (lane < -1 || lane > 1) return false;
    if (BlockedAlongside(lane)) return false;
    const Lane& l = lanes_[static_cast<size_t>(lane + 1)];
    const float need = l.kind == Kind::wall ? changeClearance : changeClearance * 0.5f;
    return TimeTo(l) > need;
}

// A train is hollow to the queries but for its front, roof and sides: looking sideways from the hero
// finds the side of one standing in the lane beside it, which looking ahead cannot.
bool Autopilot::BlockedAlongside(int lane) const {
    const Vector3 feet = Modules::mainCharacter->transform()->position();
    const float x = static_cast<float>(lane) * laneWidth;
    const Vector3 toward{x > feet.x ? 1.0f : -1.0f, 0.0f, 0.0f};
    const float reach = std::fabs(x - feet.x);
    for (float ahead = kSideFrom; ahead <= kSideTo; ahead += kSideStep)
        for (float up : {kHeights[0], kHeights[1], kHeights[kBodyRay]})
            if (Physics::Raycast({feet.x, feet.y + up, feet.z + ahead}, toward, nullptr, reach, Layers::Mask(Layers::Barrier), false))
                return true;
    return false;
}

// How long the hero may stay in a lane before it must leave it: what can be jumped or rolled under
// never forces it out, and sooner is worse.
float Autopilot::Stay(const Lane& lane) const {
    const float t = TimeTo(lane);
    return lane.kind == Kind::wall ? t : kPassable + t;
}

// The side lane that lets the hero stay longest, and only one that buys time over staying put: a lane
// whose own wall comes no later is no way out.
int Autopilot::BestEscape(int from) const {
    int best = from;
    float bestStay = Stay(lanes_[static_cast<size_t>(from + 1)]) + kEscapeGain;
    for (int lane : {from - 1, from + 1}) {
        if (!SafeToEnter(lane)) continue;
        const float stay = Stay(lanes_[static_cast<size_t>(lane + 1)]);
        if (stay > bestStay) {
            bestStay = stay;
            best = lane;
        }
    }
    return best;
}

bool Autopilot::Decide(int lane, bool grounded) {
    const Lane& l = lanes_[static_cast<size_t>(lane + 1)];
    const float t = TimeTo(l);
    switch (l.kind) {
        case Kind::wall:
            if (t > dodgeHorizon) return false;
            if (const int to = BestEscape(lane); to != lane) {
                Swipe(to < lane ? Gesture::SwipeLeft : Gesture::SwipeRight);
                return true;
            }
            // Boxed in: up and over is the last way out, but no jump clears a train's front.
            if (!l.tall && t < jumpLead && grounded) Swipe(Gesture::SwipeUp);
            return true;
        case Kind::low:
            if (t > jumpLead) return false;
            if (grounded) Swipe(Gesture::SwipeUp);
            return true;
        case Kind::overhead:
            if (t > rollLead) return false;
            Swipe(Gesture::SwipeDown);
            return true;
        case Kind::clear:
        case Kind::ramp: return false;
    }
    return false;
}

bool Autopilot::SeekPickup(int lane) {
    if (lanes_[static_cast<size_t>(lane + 1)].pickup > 0.0f) return false;
    for (int to : {lane - 1, lane + 1}) {
        if (to < -1 || to > 1 || lanes_[static_cast<size_t>(to + 1)].pickup <= 0.0f) continue;
        const Lane& l = lanes_[static_cast<size_t>(to + 1)];
        if (!SafeToEnter(to) || TimeTo(l) < dodgeHorizon * 1.5f) continue;
        Swipe(to < lane ? Gesture::SwipeLeft : Gesture::SwipeRight);
        return true;
    }
    return false;
}

// The first run is the tutorial: the bot does what each hint on the screen asks, in turn.
void Autopilot::FollowGuide() {
    if (cooldown_ > 0.0f) return;
    static constexpr Gesture kSteps[] = {Gesture::SwipeLeft, Gesture::SwipeRight, Gesture::SwipeUp,
                                         Gesture::SwipeDown, Gesture::DoubleTap};
    const int step = Modules::stepGuide;
    if (step >= 0 && step < static_cast<int>(std::size(kSteps))) {
        Swipe(kSteps[step]);
        cooldown_ = guideCooldown;
        return;
    }
    cooldown_ = guideCooldown;
    for (GameObject* root : Engine::Current().Roots())
        for (ButtonItemBuy* item : root->GetComponentsInChildren<ButtonItemBuy>())
            if (item->CodeItem() == "headStart")
                if (Button* button = item->gameObject()->GetComponent<Button>()) {
                    button->Click();
                    return;
                }
}

void Autopilot::Swipe(Gesture gesture) {
    Input::InjectGesture(gesture);
    cooldown_ = swipeCooldown;
}

}  // namespace kv
