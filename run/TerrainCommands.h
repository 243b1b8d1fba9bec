#pragma once

namespace kv {

class GameObject;

// What the main page asks of the terrain stream on the main camera.
class TerrainCommands {
public:
    virtual ~TerrainCommands() = default;
    virtual void ResetTerrain() = 0;
    // The first segment on show, where the police car is parked; null before the track exists.
    virtual GameObject* FirstShownSegment() const = 0;
};

}  // namespace kv
