#pragma once
#include <cstdint>

namespace kv {

class GameObject;
class Transform;
enum class TypeItems : int32_t;

// What each pickup looks like on the track: a model centred on its pickup point with a soft halo,
// made to spin about y (ItemInformation::meshShow). Gates and tunnel markers have none.
class PickupModels {
public:
    // The model as a child "Model" of `parent`; null for kinds that show nothing.
    static GameObject* Build(TypeItems type, Transform* parent);
};

}  // namespace kv
