#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace kv {

class GameObject;
class Mesh;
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
    // The board's body as one mesh (colours in its vertex tints), placed by `placed`.
    static std::shared_ptr<Mesh> DeckMesh(const BoardLook& look, const Matrix4& placed = Matrix4(1.0f));
};

}  // namespace kv
