/*
 * Runs particles on the CPU in a pool whose live entries are packed at the front, so aliveCount_
 * alone says which slots count. Play opens a cycle with a burst; Update then ages and moves the
 * living before it emits new ones at a steady rate. Stopping ends emission, while Update still
 * carries living particles to their end unless they were cleared. The colour and size getters
 * blend by the share of life already spent.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace kv {

// Effects draw from their own sequence so they never shift the game's seeded random draws.
float ParticleSystem::Roll(float low, float high) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the fraction runs from 0 to just under 1.
    return low + (high - low) * static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::EnsurePool() {
    const size_t n = static_cast<size_t>(std::max(1, maxParticles));
    if (pool_.size() != n) {
        pool_.resize(n);
        // Shrinking the pool drops the particles at its tail, so the count must follow.
        aliveCount_ = std::min(aliveCount_, static_cast<int>(n));
    }
}

void ParticleSystem::Play() {
    EnsurePool();
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) aliveCount_ = 0;
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (aliveCount_ >= static_cast<int>(pool_.size())) return;
    Particle& p = pool_[static_cast<size_t>(aliveCount_++)];
    const Transform* t = transform();
    const float angle = Roll(0.0f, 6.2831853f);
    const float tilt = Roll(0.0f, 1.5707963f * std::clamp(spread, 0.0f, 1.0f));
    const Vector3 local(std::sin(tilt) * std::cos(angle), std::cos(tilt), std::sin(tilt) * std::sin(angle));
    // Offset and direction share one angle, so particles flare outwards from the centre.
    const Vector3 offset(std::cos(angle) * emitRadius, 0.0f, std::sin(angle) * emitRadius);
    p.position = t->TransformPoint(offset * Roll(0.0f, 1.0f));
    p.velocity = t->TransformDirection(local) * startSpeed * Roll(0.6f, 1.0f);
    p.age = 0.0f;
    p.lifetime = startLifetime * Roll(0.7f, 1.0f);
    p.size = startSize * Roll(0.7f, 1.0f);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (int i = 0; i < aliveCount_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one is still aged
            // in this step.
            p = pool_[static_cast<size_t>(--aliveCount_)];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    // The fraction carries over: at 20 per second and steps of 0.02 s the debt grows by 0.4, so
    // the third step emits one and keeps 0.2. A full pool still pays the debt, so no backlog
    // builds up.
    emitDebt_ += emissionRate * dt;
    while (emitDebt_ >= 1.0f) {
        EmitOne();
        emitDebt_ -= 1.0f;
    }
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        // Keeping the overshoot stops long frames from stretching the cycles.
        cycleTime_ -= duration;
        if (looping)
            Emit(burstCount);
        else
            emitting_ = false;
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return p.size * glm::mix(1.0f, endSizeFactor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace kv
