#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/track/TrackTextures.h"
#include "platform/core/Math.h"
#include "run/BarrierInformation.h"
#include "state/Modules.h"

namespace kv {

// The authored track as read from content/data/track: looks, barrier and pickup kinds, scenes.

struct TrackBox {
    Vector3 size{1.0f};
    Vector3 center{0.0f};
    float pitch = 0.0f;  // degrees about x, for ramps
    bool trim = false;   // drawn in the kind's trim colour
    TrackTextures::Surface surface = TrackTextures::Surface::plain;  // what its faces are painted with
};

struct TrackCollider {
    TrackBox box;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false, isWallRight = false, supportSkis = false, neverDestroy = false;
};

struct BarrierKind {
    float length = 0.0f;
    float speedMove = 0.0f;
    float farMoreHide = 0.0f;
    bool horn = false;
    bool sinks = false;  // a bonus-road platform
    Color color{1.0f}, trim{1.0f};
    std::vector<TrackBox> parts;
    std::vector<TrackCollider> colliders;
};

struct ItemKind {
    TypeItems type = TypeItems::coin;
    Color color{1.0f};
    std::string shape;
    float radius = 1.0f;
};

struct TrackLook {
    Color ground{0.5f}, rail{0.7f}, sleeper{0.4f}, side{0.6f}, sideTop{0.5f};
    std::string decor;
};

// One barrier, coin line or pickup placed on a segment.
struct TrackObject {
    enum class Kind { barrier, coins, item };
    Kind kind = Kind::barrier;
    std::string name;  // barrier kind, coin shape or item kind
    int lane = 0;
    std::optional<float> x;  // overrides the lane
    float y = 0.0f;
    float z = 0.0f;
    int count = 8;
    float height = 0.0f;  // coins on a roof or arc
    int percentShow = 100;
    std::shared_ptr<TrackObject> other;
};

struct TrackSegment {
    std::string code;
    float length = 40.0f;
    std::vector<std::string> alternatives;
    int percentRan = 0;
    bool supportMenu = true;
    std::string look;
    std::vector<TrackObject> objects;
};

struct TrackScene {
    std::string file;
    bool bonus = false;
    std::vector<std::string> codes;
    std::vector<TrackSegment> segments;
};

// The stream's tuning for this track (segment lengths set how fast it must run).
struct StreamTuning {
    float numEditSpeed = 0.75f;
    float pointBySpeed = 1.0f;
    float destanShowMore = 15.0f;
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4;
    // The speed ramp: one step every timeChangeSpeed seconds of play. track.json takes a step of
    // 0.003 each second, so a run climbs from its start speed 0.78 to the top 1.5 in 240 s: about
    // four minutes, in steps too small (under half a percent) to feel as a jolt.
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
    // Barriers by distance (RunDifficulty): a run opens with a share of them and no oncoming
    // trains, and reaches the authored density at fullDistance.
    float startShare = 1.0f;
    float fullDistance = 0.0f;
    float movingFrom = 0.0f;
};

struct TrackData {
    StreamTuning stream;
    std::map<std::string, TrackLook> looks;
    std::map<std::string, BarrierKind> barriers;
    std::map<std::string, ItemKind> items;
    std::vector<TrackScene> scenes;
};

}  // namespace kv
