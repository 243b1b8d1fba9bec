#pragma once

namespace kv {

class GameObject;
class Transform;

// The power-up models a hero wears: sneakers, the coin magnet, the jetpack and the hoverbike,
// each fitted to the bones of every hero body.
class ItemModels {
public:
    // Builds the worn templates once into a root that survives scene loads and hands them to
    // Modules (itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable).
    static void Register();

    static GameObject* BuildShoe(bool left, Transform* parent);
    static GameObject* BuildMagnet(Transform* parent);
    static GameObject* BuildJetpack(Transform* parent);
    static GameObject* BuildHoverbike(Transform* parent);
};

}  // namespace kv
