/*
 * Cycles a lamp's material on a self-renewing timer. Two flags hold the current light, with both
 * false meaning green, and each ChangeLight moves one step on and books the next.
 */
#include "meta/ChangeLightFence.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace kv {

void ChangeLightFence::Start() {
    if (!myMesh) myMesh = GetComponent<MeshRenderer>();
    lightRedNow = true;
    lightYellowNow = false;
    Show(lightRed);
    Schedule();
}

void ChangeLightFence::ChangeLight() {
    // As (red, yellow) the flags run (1,0), (0,0), (0,1), (1,0); without a yellow material (0,0)
    // goes straight back to (1,0).
    if (lightRedNow) {
        lightRedNow = false;
        Show(lightGreen);
    } else if (!lightYellowNow && lightYellow) {
        lightYellowNow = true;
        Show(lightYellow);
    } else {
        lightRedNow = true;
        lightYellowNow = false;
        Show(lightRed);
    }
    Schedule();
}

void ChangeLightFence::Show(const std::shared_ptr<Material>& light) {
    // A missing material leaves the previous light showing, though the flags still move on.
    if (myMesh && light) myMesh->material = light;
}

void ChangeLightFence::Schedule() { Invoke("ChangeLight", Random::CosmeticRange(timeChange.x, timeChange.y)); }

const MethodTable* ChangeLightFence::Methods() const {
    static const MethodTable t = MethodTable::Of<ChangeLightFence>().Add("ChangeLight", &ChangeLightFence::ChangeLight);
    return &t;
}

}  // namespace kv
