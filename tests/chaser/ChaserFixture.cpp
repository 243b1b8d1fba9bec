/*
 * Builds a small running world with a floorless scene, a hero that a test moves by hand, and a
 * chaser assembled from named clips and depth points. Each physics step the puppet counts the step
 * and places the hero along heroPath if one is set, so the chaser records a position the test can
 * compute. SetUp configures the chaser while it is inactive and then runs one frame, and the
 * remaining methods step frames or read back where the chaser is, whether it shows and what it
 * plays.
 */
#include "tests/chaser/ChaserFixture.h"

#include "platform/anim/Animation.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/store/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace kv::test {

namespace {

// Moves the puppet hero at each physics step; created before the chaser, so it steps first.
class HeroPuppet final : public Component {
    KV_COMPONENT(HeroPuppet)
public:
    std::function<void()> step;
    void FixedUpdate() override {
        if (step) step();
    }
};

// The keys target the "Model" child that SetUp creates, and the last key sets the clip's length.
std::shared_ptr<AnimationClip> Clip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Position("Model", 0.0f, {0, 1, 0}).Position("Model", length, {0, 1.1f, 0});
    return clip;
}

}  // namespace

void ChaserFixture::SetUp() {
    Debug::SetEcho(false);
    Time::Reset();
    Modules::ResetToDefaults();
    SaveLoadData::ResetKey();
    PreferenceStore::OpenShared(folder.path());
    engine = std::make_unique<Engine>(EngineConfig{true, 5});
    physics = std::make_unique<PhysicsWorld>();
    animation = std::make_unique<AnimationSystem>();

    GameObject* heroObject = GameObject::Create("Hero");
    hero = heroObject->AddComponent<HeroController>();
    hero->SetEnabled(false);
    heroObject->AddComponent<HeroPuppet>()->step = [this] {
        // Counted before the path is asked, so the first step after a reset calls heroPath(1);
        // steps are counted even when no path is set.
        ++physicsSteps;
        if (heroPath) hero->transform()->SetPosition(heroPath(physicsSteps));
    };
    Modules::mainCharacter = heroObject;

    GameObject* root = GameObject::Create("Chaser");
    // Inactive until every field is filled, so the controller finds its clips and points when it
    // is activated.
    root->SetActive(false);
    root->transform()->SetPosition({-1.2f, 0.0f, -6.0f});
    GameObject::Create("Model", root->transform());
    GameObject::Create("Shadow", root->transform());
    auto* anim = root->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    for (const char* name : {"run", "jump", "fall", "stan", "attack", "idle"}) anim->AddClip(Clip(name, 0.5f));
    chaser = root->AddComponent<EnemyController>();
    chaser->aniEnemy = anim;
    chaser->aniRun = "run";
    chaser->aniJump = "jump";
    chaser->aniFall = "fall";
    chaser->aniStan = "stan";
    chaser->aniAttack = "attack";
    chaser->aniIdleStart = "idle";
    chaser->pointX = 0.0f;
    // Near and far lie 15 units apart, the distance that the near/far tests turn into a frame
    // count.
    chaser->pointZNear = -3.0f;
    chaser->pointZFar = -18.0f;
    chaser->playAudio = false;
    root->SetActive(true);
    Frames(1);
}

// Released in the opposite order to SetUp, with the engine last.
void ChaserFixture::TearDown() {
    animation.reset();
    physics.reset();
    engine.reset();
    Modules::ResetToDefaults();
}

int ChaserFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame and once more after the last: with maxFrames 2 the result is 0,
        // 1, 2 or -1.
        if (done()) return i;
        engine->Frame(kFrame);
    }
    return done() ? maxFrames : -1;
}

Vector3 ChaserFixture::ChaserAt() const { return chaser->transform()->position(); }

bool ChaserFixture::Shown() const {
    // One inactive direct child is enough to count as hidden; the root's own flag is not looked
    // at.
    for (Transform* child : chaser->transform()->children())
        if (!child->gameObject()->activeSelf()) return false;
    return true;
}

bool ChaserFixture::Playing(const char* clip) const { return chaser->aniEnemy->IsPlaying(clip); }

void ChaserFixture::PlaceHero(const Vector3& p) { hero->transform()->SetPosition(p); }

}  // namespace kv::test
