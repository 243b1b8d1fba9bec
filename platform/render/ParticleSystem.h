#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ComponentList.h"
#include "platform/render/Material.h"

namespace kv {

// Camera-facing billboards emitted from the object's position, simulated in world space each
// frame (headless too). The pool is sized by maxParticles once; nothing is allocated after that.
class ParticleSystem final : public Component {
    KV_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };

    int maxParticles = 64;
    float duration = 1.0f;      // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;    // plays from the object's first frame
    float emissionRate = 20.0f;  // particles per second while playing
    int burstCount = 0;          // emitted at once when a cycle starts
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.3f;
    float endSizeFactor = 0.2f;  // size at the end of life, as a fraction of the start size
    float spread = 1.0f;         // 0: straight along the object's up axis, 1: any direction above it
    float emitRadius = 0.0f;
    Vector3 gravity{0.0f, -4.0f, 0.0f};
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::shared_ptr<Material> material;  // texture and blending; a soft round dot when null

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || aliveCount_ > 0; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return aliveCount_; }
    const Particle* particles() const { return pool_.data(); }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Start() override;
    void Update() override;
    void OnEnable() override { ComponentList<ParticleSystem>::Add(this); }
    void OnDisable() override { ComponentList<ParticleSystem>::Remove(this); }
    void OnDestroy() override { ComponentList<ParticleSystem>::Remove(this); }
    static const std::vector<ParticleSystem*>& all() { return ComponentList<ParticleSystem>::items(); }
    ListSlot listSlot;

private:
    void Simulate(float dt);
    void EmitOne();
    void EnsurePool();
    float Roll(float low, float high);

    std::vector<Particle> pool_;  // the first aliveCount_ are alive
    int aliveCount_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace kv
