#pragma once
#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Transform;

// How one hoverboard looks.
struct BoardLook {
    enum class Shape { Classic, Wide, Arrow, Twin, Finned, Swallow, Disc, Long, Wing, Jet };
    Shape shape = Shape::Classic;
    Color deck, stripe, glow;
};

// A low-poly hoverboard, nose along +z, deck top at y = 0.
class BoardModel {
public:
    static GameObject* Build(const BoardLook& look, Transform* parent);
};

}  // namespace kv
