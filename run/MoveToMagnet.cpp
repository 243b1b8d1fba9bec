/*
 * Flies one coin to its target and pays it on arrival. Start detaches the coin, FixedUpdate moves
 * it step by step, and Capture books it before DestroyMe returns it to its old parent.
 */
#include "run/MoveToMagnet.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

namespace kv {

void MoveToMagnet::Start() {
    oldParent = transform()->parent();
    // Detached with its world position kept, so the old parent's movement no longer carries the
    // coin during the flight.
    transform()->SetParent(nullptr, true);
    SetColliderEnabled(false);
}

void MoveToMagnet::SetColliderEnabled(bool enabled) {
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(enabled);
}

void MoveToMagnet::FixedUpdate() {
    // A lost target or the end of the run sends the coin back unpaid.
    if (!myMagnet || Modules::statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    const Vector3 target = myMagnet->transform()->position();
    if (glm::distance(transform()->position(), target) > radiusEnd) {
        transform()->LookAt(target);
        transform()->Translate({0.0f, 0.0f, speedMove}, Space::Self);
        return;
    }
    Capture();
}

void MoveToMagnet::Capture() {
    if (Modules::poolOthers)
        if (auto* effects = Modules::poolOthers->GetComponent<HighItemsController>())
            effects->PlayEffectEatCoins(transform()->position());
    Modules::coinPlayer += 1;
    if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    transform()->SetParent(oldParent.get(), true);
    SetColliderEnabled(true);
    if (auto* item = GetComponent<ItemInformation>()) item->ResetItem();
    gameObject()->SetActive(false);
    // Once this component is gone, MagnetController can pick the coin again on a later pass.
    Destroy(this);
}

}  // namespace kv
