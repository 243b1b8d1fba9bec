// What an animator track writes beyond the transform: a rect's anchored position, a group's alpha
// and a graphic's colour. The interface fills the table in, so animation needs none of its headers.
#pragma once

#include "platform/core/Math.h"

namespace kv {

class GameObject;

struct AnimatedProperties {
    // Each answers false when the object has nothing of that kind to write.
    bool (*setAnchoredPosition)(GameObject*, const Vector2&) = nullptr;
    bool (*setAlpha)(GameObject*, float) = nullptr;
    bool (*setColor)(GameObject*, const Vector4&) = nullptr;
    // Gives the object what an alpha track writes to when it has none yet.
    void (*ensureAlpha)(GameObject*) = nullptr;

    static AnimatedProperties& Table();
};

}  // namespace kv
