#pragma once

namespace kv {

// Which pairs of layers may touch. Shared by the world's pair filter and the Physics settings.
class LayerMatrix {
public:
    static bool Collide(int layer1, int layer2);
    static void Set(int layer1, int layer2, bool collide);
    static void Reset();
};

}  // namespace kv
