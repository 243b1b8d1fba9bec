/*
 * Keeps one shadow clone on the ground below the hero. Each LateUpdate casts a ray downwards: a
 * hit moves the clone there, creating it on first use, and a miss or the bonusEffect state hides
 * it. While neither page shows, the shadow is left as it is.
 */
#include "run/ShadowFixed.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "state/Modules.h"

namespace kv {

namespace {

constexpr float kProbeLength = 50.0f;
// Keeps the shadow just above the surface it lies on.
constexpr float kLift = 0.1f;

bool PageShown(const Ref<GameObject>& page) { return page && page->activeInHierarchy(); }

}  // namespace

void ShadowFixed::LateUpdate() {
    if (!PageShown(Modules::containMainGame) && !PageShown(Modules::containHighScore)) return;
    if (Modules::statusGame == StatusGame::bonusEffect) {
        SetActiveShadow(false);
        return;
    }
    const Vector3 origin = pointRaycast ? pointRaycast->transform()->position() : transform()->position();
    RaycastHit probe;
    hit = Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, &probe, kProbeLength, colliderAllow, false);
    if (hit)
        PlaceShadow(probe.point);
    else
        SetActiveShadow(false);
}

void ShadowFixed::PlaceShadow(const Vector3& point) {
    // Cloned only when there is none, so the parent picked by ShadowParent stays until
    // RemoveShadow clears the reference and the next hit makes a new clone.
    if (!shadowShow && fakeShadow) {
        shadowShow = Instantiate(fakeShadow.get(), ShadowParent());
        shadowShow->SetActive(true);
    }
    if (!shadowShow) return;
    SetActiveShadow(true);
    shadowShow->transform()->SetPosition(point + Vector3(0.0f, kLift, 0.0f));
}

Transform* ShadowFixed::ShadowParent() const {
    if (PageShown(Modules::containHighScore)) return Modules::containHighScore->transform();
    return Modules::containMainGame ? Modules::containMainGame->transform() : nullptr;
}

void ShadowFixed::RemoveShadow() {
    if (shadowShow) Destroy(shadowShow.get());
    shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (shadowShow && shadowShow->activeSelf() != value) shadowShow->SetActive(value);
}

}  // namespace kv
