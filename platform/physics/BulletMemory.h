#pragma once
#include <cstddef>

namespace kv {

// Bullet's heap. Blocks up to 1 KiB are kept on free lists by size and handed out again, so a
// pooled collider that is enabled again (its collision object, shape, broadphase proxy and tree
// nodes) costs no trip to the system heap once the world has warmed up. Larger blocks and the
// first block of each size come from operator new.
class BulletMemory {
public:
    // Routes Bullet's allocations here; done once, before the first world is made.
    static void Install();
    // Blocks taken from operator new so far (small and large).
    static size_t HeapBlocks();
};

}  // namespace kv
