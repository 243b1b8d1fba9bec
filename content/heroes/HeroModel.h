#pragma once
#include <string>

#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Transform;

// How one hero looks: colours of its parts, its hair or headgear and its build.
struct HeroLook {
    enum class Head { Cap, Ponytail, Spiky, Puff, Robot, Alien, Beanie };
    Color skin, shirt, pants, shoes, hair, accent;
    Head head = Head::Cap;
    float bulk = 1.0f;    // width of the body
    float height = 1.0f;  // overall scale
};

// A low-poly character assembled from named parts. The clips animate "Model" and the bones under
// "Model/Hips"; worn items attach to "FootLeft", "FootRight", "Back", "HandLeft" and "HandRight".
class HeroModel {
public:
    // Builds the rig under `parent` and returns its "Model" object.
    static GameObject* Build(const HeroLook& look, Transform* parent);
};

}  // namespace kv
