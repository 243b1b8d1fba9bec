/*
 * Plays a pooled effect made of two child particle systems and a sound, and watches when it counts
 * as busy. The fixture registers one audio source with Modules, and Play is expected to put the
 * effect's clip and pitch on that source. The effect's argument selects between the coin pitch
 * streak and normal pitch.
 */
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "run/PlayParticle.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    // 2205 equal samples last a tenth of a second at a rate of 22050.
    return AudioClip::Create(name, 1, 22050, std::vector<int16_t>(2205, 500));
}

// Neither starts by itself nor loops, so it plays only after Play and ends on its own once its
// duration and the last 0.2 second particles are over.
ParticleSystem* Effect(GameObject* go, float duration) {
    auto* effect = go->AddComponent<ParticleSystem>();
    effect->playOnAwake = false;
    effect->looping = false;
    effect->duration = duration;
    effect->startLifetime = 0.2f;
    return effect;
}

// The game's sound players, so a test can see which clip played at which pitch.
class EffectSounds : public FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        GameObject* go = GameObject::Create("Sounds");
        player = go->AddComponent<AudioSource>();
        player->playOnAwake = false;
        Modules::audioSource.push_back(Ref<AudioSource>(player));
        Modules::oldTimePlayCoin = -1.0f;  // no coin sound just before the first frames
    }
    AudioSource* player = nullptr;
};

using PooledEffect = EffectSounds;

TEST_F(PooledEffect, PlaysEveryChildAndIsBusyUntilTheFirstOneEnds) {
    GameObject* root = GameObject::Create("EatCoinEffect");
    auto* pooled = root->AddComponent<PlayParticle>();
    pooled->audioPlay = Clip("EatCoin");
    // Asking before there are children must give false rather than reach for a first child.
    EXPECT_FALSE(pooled->IsPlay()) << "no children, nothing plays";
    ParticleSystem* first = Effect(GameObject::Create("Sparks", root->transform()), 0.1f);
    ParticleSystem* second = Effect(GameObject::Create("Ring", root->transform()), 1.0f);
    Frames(1);
    EXPECT_FALSE(pooled->IsPlay());

    pooled->Play(true);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(pooled->IsPlay());
    EXPECT_EQ(player->clip, pooled->audioPlay);
    EXPECT_FLOAT_EQ(player->pitch, Modules::minPitchCoin) << "a coin pick-up starts the coin pitch streak";

    // About a second passes. The first child needs at most 0.1 + 0.2 = 0.3 seconds and has ended,
    // while the second can last 1.0 + 0.2 = 1.2 seconds and is still going.
    Frames(60);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(pooled->IsPlay()) << "only the first child decides";

    pooled->Play(false);
    EXPECT_FLOAT_EQ(player->pitch, 1.0f) << "an item pick-up plays at normal pitch";
}

}  // namespace
}  // namespace kv::test
