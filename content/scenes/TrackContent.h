#pragma once

namespace kv {

class GameObject;
class TerrainController;
class Transform;

// The authored track for the whole process: read once, its segment templates handed to the
// terrain pool and its air pools to the object pool, both kept across scene loads.
class TrackContent {
public:
    // Gives the pools their content the first time; later calls find them filled already.
    static void FillPools(GameObject* poolTerrains, GameObject* poolOthers);
    // The stream's scene lists and tuning; left at its defaults when the track could not be read.
    static void SetUpStream(TerrainController* stream);
    // The first scene's segments laid end to end from z = `fromZ` to beyond the fog, standing
    // still: the world behind the screens before a run. Nothing when the track could not be read.
    static void BuildBackdrop(Transform* parent, float fromZ);
};

}  // namespace kv
