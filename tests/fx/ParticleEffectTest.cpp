#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "run/DestroyParticle.h"
#include "run/PlayParticle.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::Create(name, 1, 22050, std::vector<int16_t>(2205, 500));
}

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

    Frames(60);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(pooled->IsPlay()) << "only the first child decides";

    pooled->Play(false);
    EXPECT_FLOAT_EQ(player->pitch, 1.0f) << "an item pick-up plays at normal pitch";
}

struct OneShotCase {
    const char* name;
    float timeMore;
    float duration;  // of its own effect; negative: it has none
    int framesAlive;  // still there after this many frames; -1: never removed
};

class OneShotEffect : public EffectSounds, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotEffect, RemovesItselfAfterTheExtraTimeAndItsEffect) {
    const OneShotCase& c = GetParam();
    GameObject* go = GameObject::Create("Explosion");
    go->SetActive(false);
    auto* once = go->AddComponent<DestroyParticle>();
    once->timeMore = c.timeMore;
    if (c.duration >= 0.0f) Effect(go, c.duration);
    Ref<GameObject> ref(go);
    go->SetActive(true);
    if (c.framesAlive < 0) {
        Frames(600);
        EXPECT_TRUE(ref);
        return;
    }
    Frames(c.framesAlive);
    EXPECT_TRUE(ref) << "removed too early";
    Frames(5);
    EXPECT_FALSE(ref) << "not removed on time";
}

INSTANTIATE_TEST_SUITE_P(Cases, OneShotEffect,
                         ::testing::Values(OneShotCase{"ExtraTimeAndEffect", 0.5f, 1.0f, 88},
                                           OneShotCase{"EffectOnly", 0.0f, 0.5f, 28},
                                           OneShotCase{"NoEffect", 0.25f, -1.0f, 13},
                                           OneShotCase{"NegativeKeepsIt", -1.0f, 1.0f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectSounds, OneShotDrawsItsSoundFromTheListAndGivesCoinsTheCoinPitch) {
    const std::vector<std::shared_ptr<AudioClip>> list{Clip("EatCoin"), Clip("Crash")};
    std::vector<int> picked(list.size(), 0);
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Hit");
        go->SetActive(false);
        auto* once = go->AddComponent<DestroyParticle>();
        once->sound = Clip("Unused");
        once->listSound = list;
        once->timeMore = 0.0f;
        go->SetActive(true);
        Modules::oldTimePlayCoin = -1.0f;  // let every coin sound through the coin rate limit
        Frames(1);
        const size_t index = player->clip == list[0] ? 0 : 1;
        ASSERT_EQ(player->clip, list[index]) << "a listed sound plays, never the single one";
        EXPECT_FLOAT_EQ(player->pitch, index == 0 ? Modules::pitchCoin : 1.0f) << player->clip->name();
        ++picked[index];
    }
    EXPECT_GT(picked[0], 5);
    EXPECT_GT(picked[1], 5);

    GameObject* go = GameObject::Create("Single");
    go->AddComponent<DestroyParticle>()->sound = Clip("Whoosh");
    Frames(1);
    EXPECT_EQ(player->clip->name(), "Whoosh") << "with no list the single sound plays";
}

}  // namespace
}  // namespace kv::test
