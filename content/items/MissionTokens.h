#pragma once
#include <memory>
#include <string>

namespace kv {

class GameObject;
class Sprite;
class Transform;

// The mission token kinds: a coloured picture and a 3D model for each, handed to
// Modules::listMissions in kind order (the service's records name a kind by its index).
class MissionTokens {
public:
    enum Kind { star, gem, heart, bolt, crown, clover, count };

    // Builds the templates once into a root that survives scene loads.
    static void Register();

    static std::shared_ptr<Sprite> Icon(Kind kind);
    static GameObject* BuildModel(Kind kind, Transform* parent);
    static const char* Name(Kind kind);
};

}  // namespace kv
