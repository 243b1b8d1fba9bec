/*
 * Holds one bit mask per layer, where bit b of row a says that the two may touch. Set writes both
 * rows, so the matrix stays symmetric and Collide needs to read just one. Every pair is allowed at
 * the start.
 */
#include "platform/physics/LayerMatrix.h"

#include "platform/core/Layers.h"

namespace kv {
namespace {
unsigned g_rows[Layers::Count] = {
#define KV_ALL 0xffffffffu
    KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL,
    KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL,
    KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL, KV_ALL,
#undef KV_ALL
};
bool Valid(int layer) { return layer >= 0 && layer < Layers::Count; }
}  // namespace

bool LayerMatrix::Collide(int layer1, int layer2) {
    // Layers out of range are treated as colliding, while Set ignores them.
    if (!Valid(layer1) || !Valid(layer2)) return true;
    return (g_rows[layer1] & Layers::Mask(layer2)) != 0;
}

void LayerMatrix::Set(int layer1, int layer2, bool collide) {
    if (!Valid(layer1) || !Valid(layer2)) return;
    if (collide) {
        g_rows[layer1] |= Layers::Mask(layer2);
        g_rows[layer2] |= Layers::Mask(layer1);
    } else {
        g_rows[layer1] &= ~Layers::Mask(layer2);
        g_rows[layer2] &= ~Layers::Mask(layer1);
    }
}

void LayerMatrix::Reset() {
    for (unsigned& row : g_rows) row = Layers::Everything;
}

}  // namespace kv
