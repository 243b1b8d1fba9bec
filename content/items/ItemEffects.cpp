/*
 * Builds particle emitters in code, each with its own count, speed, size and colour. Emitter is
 * the common base: it hands out a system that is stopped and has no emission, and the builders
 * then switch on either a burst or a steady rate. The two pick-up effects wrap their emitter in a
 * root object that starts it, the speed lines hang theirs under an object that turns it, and the
 * board sparks are handed to a component on the board.
 */
#include "content/items/ItemEffects.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "run/PlayParticle.h"
#include "run/PlaySparksSkis.h"
#include "run/RotateParticleSpeed.h"

namespace kv {

namespace {

constexpr int kReferenceWidth = 480;
constexpr int kReferenceHeight = 800;

// With the rate left at zero, a builder that sets just burstCount gets one puff and no trickle.
// The layer is copied from the parent, or is 0 without one.
ParticleSystem* Emitter(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(parent ? parent->gameObject()->layer() : 0);
    auto* p = go->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->emissionRate = 0.0f;
    return p;
}

// 60 per second over 0.6 seconds makes 36 sparks, within the cap of 40. Raise maxParticles along
// with the rate or duration.
GameObject* Sparks(const char* name, Transform* parent, const Vector3& at) {
    ParticleSystem* p = Emitter(name, parent);
    p->transform()->SetLocalPosition(at);
    p->maxParticles = 40;
    p->duration = 0.6f;
    p->emissionRate = 60.0f;
    p->startLifetime = 0.35f;
    p->startSpeed = 3.5f;
    p->startSize = 0.08f;
    p->spread = 0.8f;
    p->gravity = {0.0f, -9.0f, 0.0f};
    p->startColor = Rgba(255, 230, 150);
    p->endColor = Rgba(255, 90, 20, 0);
    return p->gameObject();
}

// A pooled pick-up effect: the root carries the sound and plays the burst under it.
ParticleSystem* PooledBurst(const char* name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->SetLayer(parent ? parent->gameObject()->layer() : 0);
    root->AddComponent<PlayParticle>();
    // Returns the emitter for tuning, not the root, so callers climb back with parent() before
    // handing the effect out.
    return Emitter("Burst", root->transform());
}

}  // namespace

GameObject* ItemEffects::BuildEatCoin(Transform* parent) {
    ParticleSystem* p = PooledBurst("ParEatCoin", parent);
    p->maxParticles = 16;
    p->duration = 0.1f;
    p->burstCount = 12;
    p->startLifetime = 0.4f;
    p->startSpeed = 3.0f;
    p->startSize = 0.18f;
    p->endSizeFactor = 0.1f;
    p->gravity = Vector3(0.0f);
    p->startColor = Rgba(255, 236, 120);
    p->endColor = Rgba(255, 180, 20, 0);
    return p->transform()->parent()->gameObject();
}

GameObject* ItemEffects::BuildEatItem(Transform* parent) {
    ParticleSystem* p = PooledBurst("ParEatItem", parent);
    p->maxParticles = 32;
    p->duration = 0.1f;
    p->burstCount = 28;
    p->startLifetime = 0.6f;
    p->startSpeed = 5.0f;
    p->startSize = 0.3f;
    p->endSizeFactor = 0.2f;
    p->emitRadius = 0.4f;
    p->gravity = {0.0f, -2.0f, 0.0f};
    p->startColor = Rgba(140, 240, 255);
    p->endColor = Rgba(255, 120, 240, 0);
    return p->transform()->parent()->gameObject();
}

GameObject* ItemEffects::BuildSpeedLines(Transform* parent) {
    // The aim turns the lines for the screen's shape; on the reference screen they stream straight.
    GameObject* aim = GameObject::Create("ParSpeedFlyAim", parent);
    aim->SetLayer(parent ? parent->gameObject()->layer() : 0);
    auto* turn = aim->AddComponent<RotateParticleSpeed>();
    const float reference = turn->AngleFor(kReferenceWidth, kReferenceHeight);
    ParticleSystem* p = Emitter("ParSpeedFly", aim->transform());
    // Emitted ahead of the hero and streaming back past it.
    p->transform()->SetLocalPosition({0.0f, 1.0f, 12.0f});
    // The right-hand factor acts first: -90 degrees about x turns the emitter's +y to -z, back
    // towards the hero. The yaw by -reference then cancels the aim's own turn at the reference
    // size, so just the difference remains on other screens.
    p->transform()->SetLocalRotation(EulerToQuaternion({0.0f, -reference, 0.0f}) * EulerToQuaternion({-90.0f, 0.0f, 0.0f}));
    p->looping = true;
    p->maxParticles = 90;
    p->emissionRate = 70.0f;
    p->startLifetime = 0.6f;
    // A line lives 0.6 seconds at 38 units per second and so covers 22.8 units, from 12 ahead to
    // about 11 behind.
    p->startSpeed = 38.0f;
    p->startSize = 0.07f;
    p->endSizeFactor = 1.0f;
    p->spread = 0.0f;
    p->emitRadius = 4.5f;
    p->gravity = Vector3(0.0f);
    p->startColor = Rgba(255, 255, 255, 200);
    p->endColor = Rgba(200, 230, 255, 0);
    // Hands out the emitter and not the aim. The emitter has to stay under the aim for the turn to
    // reach it.
    return p->gameObject();
}

GameObject* ItemEffects::BuildBoardCrash(Transform* parent) {
    ParticleSystem* p = Emitter("ParSkisCollider", parent);
    p->transform()->SetLocalPosition({0.0f, 0.6f, 0.4f});
    p->maxParticles = 60;
    p->duration = 0.1f;
    p->burstCount = 50;
    p->startLifetime = 0.7f;
    p->startSpeed = 7.0f;
    p->startSize = 0.25f;
    p->endSizeFactor = 0.05f;
    p->emitRadius = 0.3f;
    p->gravity = {0.0f, -6.0f, 0.0f};
    p->startColor = Rgba(120, 220, 255);
    p->endColor = Rgba(255, 255, 255, 0);
    return p->gameObject();
}

GameObject* ItemEffects::BuildCrashBurst(Transform* parent) {
    ParticleSystem* p = Emitter("ParCrash", parent);
    p->transform()->SetLocalPosition({0.0f, 1.0f, 0.6f});
    p->maxParticles = 48;
    p->duration = 0.1f;
    p->burstCount = 40;
    p->startLifetime = 0.6f;
    p->startSpeed = 6.0f;
    p->startSize = 0.4f;
    // A factor above 1 makes the puffs grow as they fade, where the other bursts shrink.
    p->endSizeFactor = 1.8f;
    p->emitRadius = 0.5f;
    p->gravity = {0.0f, -3.0f, 0.0f};
    p->startColor = Rgba(255, 244, 200);
    p->endColor = Rgba(160, 150, 140, 0);
    return p->gameObject();
}

// A null board is ignored. Each call adds another component and another pair of emitters, so call
// it once per board.
void ItemEffects::AddBoardSparks(GameObject* board) {
    if (!board) return;
    auto* sparks = board->AddComponent<PlaySparksSkis>();
    sparks->parLeft = Sparks("SparksLeft", board->transform(), {-0.3f, 0.0f, -0.4f});
    sparks->parRight = Sparks("SparksRight", board->transform(), {0.3f, 0.0f, -0.4f});
}

}  // namespace kv
