#pragma once
#include <vector>

#include "content/track/TrackData.h"

namespace kv {

class CreatePoolTerrains;
class GameObject;
class HighItemsController;
class TerrainController;
class Transform;

// Scene indices the terrain stream draws from, in the order of track.json.
struct TrackScenes {
    std::vector<int> normal;
    std::vector<int> bonus;
};

// Turns the authored track into inactive segment templates made of low-poly meshes and colliders
// on the track layers, and hands them with each scene's codes to the segment pool.
class TrackBuilder {
public:
    static TrackScenes Build(const TrackData& data, CreatePoolTerrains* pool, Transform* templatesRoot);
    // The fixed pools of air coins and air power-ups used while the hero flies.
    static void BuildAirPools(const TrackData& data, HighItemsController* high, int coins);
    // Both pools of a run: the segment templates on a pool filler added to `poolTerrains`, and the
    // air lines on a controller added to `poolOthers`.
    static TrackScenes BuildPools(const TrackData& data, GameObject* poolTerrains, GameObject* poolOthers,
                                  Transform* templatesRoot, int airCoins);
    // The track's stream tuning, given before the stream runs.
    static void ApplyStreamTuning(const TrackData& data, TerrainController* stream);
    static GameObject* BuildSegment(const TrackData& data, const TrackSegment& segment, Transform* parent);
};

}  // namespace kv
