#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "state/RunHooks.h"

namespace kv {

// How a contact with the obstacle is classified.
enum class TypeBarrier : int32_t { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

// How the hero goes down when a head-on crash with the obstacle ends the run.
enum class TypeFalling : int32_t { front = 0, back = 1, backScene = 2, policeCatch = 3 };

// On each obstacle collision volume: what kind of obstacle the hero touched.
class BarrierInformation final : public Component, public RebornClearable {
    KV_COMPONENT(BarrierInformation)
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    Ref<GameObject> parentBarrier;  // the barrier owning this volume; itself when left empty

    void Awake() override;
    // A continue clears the barrier this volume belongs to, unless it must stay.
    void ClearForReborn() override;
};

}  // namespace kv
